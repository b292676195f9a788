/*
 * Turns a cell matrix into a compact grid file and back. Saving records the blocked cells, the
 * height flags and the heights, the latter as runs of equal samples, and writes them in one fixed
 * order. Loading reads the members in that same order and checks the header before a matrix is
 * built from it. A `DataAccessor` then hands the values to `CellMatrix::Populate`, unrolling the
 * height runs as it goes. Damage that is detected on the way ends in a `DataError`.
 */
#include "battle/world/grid/cell_matrix_data.h"

#include <algorithm>
#include <fstream>
#include <string_view>
#include <utility>

#include "battle/world/grid/cell_matrix.h"
#include "battle/world/grid/geometry_extensions.h"
#include "core/base/error.h"
#include "core/base/format.h"

namespace Brask {
namespace {

constexpr int kBitsPerByte = 8;

[[noreturn]] void ThrowDamaged(std::string_view fault) {
  throw DataError(std::string("Damaged grid file: ").append(fault));
}

// Appends values in the file's little-endian forms.
class GridFileWriter {
 public:
  void operator()(bool value) { Write(value ? 1 : 0, 1); }
  void operator()(int32_t value) { Write(value, sizeof value); }
  void operator()(NeighbourPosition value) { (*this)(static_cast<int32_t>(value)); }
  void operator()(Fixed64 value) { Write(value.RawValue(), sizeof(int64_t)); }
  void operator()(const Fixed64Vector3& value) {
    for (const Fixed64 component : {value.x, value.y, value.z}) (*this)(component);
  }
  void operator()(const Fixed64Bounds& value) {
    (*this)(value.center());
    (*this)(value.extents());
  }
  template <class T>
  void operator()(const std::vector<T>& values) {
    (*this)(Count(values));
    // The count comes first, so the reader knows how many entries follow.
    for (const T& value : values) (*this)(value);
  }

  std::vector<uint8_t> bytes;

 private:
  void Write(int64_t value, size_t size) {
    // Shifting instead of copying memory gives the same bytes on every platform, lowest first: an
    // `int32_t` of 258 becomes 2, 1, 0, 0.
    for (size_t i = 0; i < size; ++i) bytes.push_back(static_cast<uint8_t>(value >> (kBitsPerByte * i)));
  }
};

// Reads them back, never past the end.
class GridFileReader {
 public:
  explicit GridFileReader(std::span<const uint8_t> bytes) : _rest(bytes) {}

  void operator()(bool& value) { value = Read(1) != 0; }
  // The cast brings the sign back: four bytes of 255 are read as 4294967295 and become -1.
  void operator()(int32_t& value) { value = static_cast<int32_t>(Read(sizeof value)); }
  void operator()(NeighbourPosition& value) { value = NeighbourPosition{Next<int32_t>()}; }
  void operator()(Fixed64& value) { value = Fixed64::FromRaw(static_cast<int64_t>(Read(sizeof(int64_t)))); }
  void operator()(Fixed64Vector3& value) {
    for (Fixed64* component : {&value.x, &value.y, &value.z}) (*this)(*component);
  }
  void operator()(Fixed64Bounds& value) {
    // Two separate statements fix the reading order, centre before extents, as the writer has it.
    value.SetCenter(Next<Fixed64Vector3>());
    value.SetExtents(Next<Fixed64Vector3>());
  }
  // A negative count is an absent list.
  template <class T>
  void operator()(std::vector<T>& values) {
    const auto count = static_cast<size_t>(std::max(Next<int32_t>(), 0));
    // Checked before the resize, so a damaged count cannot cause a huge allocation. With 100 bytes
    // left, a list of `int32_t` may have 25 entries at most.
    if (count > _rest.size() / sizeof(T)) ThrowDamaged(Format("a list of {0} entries runs past the end.", count));
    values.resize(count);
    for (T& value : values) (*this)(value);
  }

 private:
  template <class T>
  T Next() {
    T value{};
    (*this)(value);
    return value;
  }

  uint64_t Read(size_t size) {
    if (_rest.size() < size) ThrowDamaged("it ends too early.");
    uint64_t value = 0;
    // The byte is widened before the shift, since an `int` could not be shifted by 32 bits or
    // more.
    for (size_t i = 0; i < size; ++i) value |= uint64_t{_rest[i]} << (kBitsPerByte * i);
    _rest = _rest.subspan(size);
    return value;
  }

  std::span<const uint8_t> _rest;
};

void CheckArea(std::string_view what, int32_t x, int32_t z, int64_t limit) {
  // The product is taken in 64 bits: 65536 by 65536 would overflow 32 bits and could slip under
  // the limit.
  if (x <= 0 || z <= 0 || int64_t{x} * z > limit) ThrowDamaged(Format("it asks for {0} by {1} {2}.", x, z, what));
}

void CheckHeader(const GridBuilder& header) {
  CheckArea("cells", header.sizeX, header.sizeZ, CellMatrixData::kMaxCells);
  if (header.cellSize <= Fixed64::Zero) ThrowDamaged("its cell size is not positive.");
  // Section counts below 1 are taken as 1 here, so a grid without sections passes.
  CheckArea("sections", std::max(header.subSectionsX, 1), std::max(header.subSectionsZ, 1),
            CellMatrixData::kMaxSections);
  if (!header.generateHeightmap) return;
  // The file does not store the sample spacing. The strategy in force must have the one used when
  // saving, or the heights land in the wrong places.
  const VectorXZ samples = CellMatrix::HeightMapSizeOf(header);
  CheckArea("height samples", samples.x, samples.z, CellMatrixData::kMaxHeightSamples);
}

}  // namespace

template <class Data, class Visitor>
void CellMatrixData::VisitMembers(Data& data, Visitor& visit) {
  // One list serves reading and writing, and the comma fold visits it from left to right. Its
  // order is the file format, so moving, adding or dropping a member makes existing files
  // unreadable.
  const auto visitAll = [&](auto&... members) { (visit(members), ...); };
  auto& header = data._builder;
  visitAll(header.origin, header.sizeX, header.sizeZ, header.cellSize, header.obstacleSensitivityRange,
           header.generateHeightmap, header.upperBoundary, header.lowerBoundary, header.subSectionsX,
           header.subSectionsZ, header.subSectionsCellOverlap, header.bounds);
  visitAll(data._heights, data._heightIndices, data._heightEntries, data._blockedIndexes, data._heightBlockStatus);
}

CellMatrixData CellMatrixData::Deserialize(std::span<const uint8_t> bytes) {
  CellMatrixData data;
  GridFileReader reader(bytes);
  VisitMembers(data, reader);
  CheckHeader(data._builder);
  // `GetHeight` reads the run just behind its cursor, so the first run has to begin by sample 0.
  // An empty list passes, as a grid without a height map asks for no samples.
  if (!data._heightIndices.empty() && data._heightIndices.front() > 0)
    ThrowDamaged("its heights do not start at the first sample.");
  return data;
}

std::vector<uint8_t> CellMatrixData::Serialize() const {
  GridFileWriter writer;
  VisitMembers(*this, writer);
  // A member is not moved by a plain return, so without the explicit move the bytes would be
  // copied.
  return std::move(writer.bytes);
}

void CellMatrixData::SaveToFile(const std::string& path) const {
  const std::vector<uint8_t> bytes = Serialize();
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes what is still buffered, so the check below also catches a write that fails
  // only then.
  file.close();
  if (!file) throw Error("Could not write the grid file " + path);
}

CellMatrixData CellMatrixData::Create(const CellMatrix& matrix) {
  CellMatrixData data;
  data._builder = matrix.settings();
  data.RecordCells(matrix);
  data.RecordHeights(matrix);
  return data;
}

void CellMatrixData::RecordCells(const CellMatrix& matrix) {
  _heightBlockStatus.resize(matrix.rawMatrix().size());
  // Each entry is dereferenced, so the matrix must have all its cells; one made for the editor may
  // not.
  for (const Ptr<Cell> cell : matrix.rawMatrix()) {
    const int32_t cellIdx = cell->matrixPosX + cell->matrixPosZ * matrix.columns();
    if (!GeometryExtensions::IsWalkableToAny(*cell)) _blockedIndexes.push_back(cellIdx);
    _heightBlockStatus[cellIdx] = cell->heightBlockedFrom;
  }
}

void CellMatrixData::RecordHeights(const CellMatrix& matrix) {
  const auto startRun = [&](Fixed64 height, int32_t index) {
    _heights.push_back(height);
    _heightIndices.push_back(index);
  };
  const VectorXZ samples = matrix.heightMapSize();
  for (int32_t x = 0; x < samples.x; ++x) {
    for (int32_t z = 0; z < samples.z; ++z) {
      const Fixed64 height = matrix.SampleHeight(x, z);
      // Only a change of height starts a run. Samples 1 1 3 3 3 1 give the heights 1, 3, 1 with
      // the indices 0, 2, 5.
      if (_heights.empty() || height != _heights.back()) startRun(height, x * samples.z + z);
    }
  }
  // The closing run starts one past the last sample, at 6 in that example. Its height is not used;
  // without its index, `GetHeight` would throw inside the last real run.
  startRun(Fixed64::Zero, samples.x * samples.z);
  _heightEntries = matrix.heightMapEntries();
}

void CellMatrixData::InjectCellData(Cell& c, int32_t cellIdx) const {
  // Without any recorded flags, the cell stays open on all sides.
  if (_heightBlockStatus.empty()) return;
  if (cellIdx >= Count(_heightBlockStatus)) ThrowDamaged("it has height flags for only some of its cells.");
  c.heightBlockedFrom = At(_heightBlockStatus, cellIdx);
}

CellMatrixData::DataAccessor::DataAccessor(const CellMatrixData& data)
    : _data(data), _blockedLookup(data._blockedIndexes.begin(), data._blockedIndexes.end()) {}

Fixed64 CellMatrixData::DataAccessor::GetHeight(int32_t idx) {
  constexpr std::string_view kTooFewHeights = "its heights do not cover every sample.";
  if (_heightIdx >= Count(_data._heightIndices)) ThrowDamaged(kTooFewHeights);
  // The cursor moves by one run per call at most, so the samples must be asked for one after
  // another from 0. With indices 0, 2, 5, 6, sample 1 stays in the first run and sample 2 enters
  // the second.
  if (idx >= _data._heightIndices[_heightIdx]) ++_heightIdx;
  // The two lists come from the file separately, so there may be fewer heights than indices.
  if (_heightIdx > Count(_data._heights)) ThrowDamaged(kTooFewHeights);
  return At(_data._heights, _heightIdx - 1);
}

}  // namespace Brask
