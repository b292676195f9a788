/*
 * Maps world positions to cells and height samples, and fills a matrix from file data or through
 * the baker. The constructor fixes the minimum corner and the sample spacing, on which the later
 * look-ups rest. Loading puts the heights in first and then makes the cells, whose centres are
 * placed on those heights. Cells and samples are two separate grids over the same ground, each
 * with its own spacing.
 */
#include "battle/world/grid/cell_matrix.h"

#include "battle/world/grid/cell_matrix_data.h"
#include "battle/world/map/game_map_services.h"
#include "battle/world/unit/height_strategy.h"
#include "core/math/fixed_math.h"

namespace Brask {
namespace {

constexpr Fixed64 kEdgeEpsilon = Fixed64::FromRaw(0xA7C5);  // 0.00001

// Read from the shared strategy, which must be set before a matrix is made: the constructor takes
// both its spacing and its sample counts from here and keeps them.
Fixed64 SampleGranularity() { return GameMapServices::heightStrategy.sampleGranularity; }

}  // namespace

CellMatrix::_Populate CellMatrix::exCall;

CellMatrix::CellMatrix(const GridBuilder& cfg)
    : Matrix(cfg.sizeX, cfg.sizeZ),
      _settings(cfg),
      _start(cfg.origin),
      _granularity(SampleGranularity()),
      _heightMapSize(HeightMapSizeOf(cfg)) {
  // The origin is the middle of the grid: 10 columns of size 2 around x = 0 start at -10.
  _start.x -= (Fixed64(columns()) * Fixed64::Half) * cellSize();
  _start.z -= (Fixed64(rows()) * Fixed64::Half) * cellSize();
  _settings.bounds = Fixed64Bounds(cfg.bounds.center(), cfg.bounds.size());
  // Needs `_heightMapSize`, which the initialisers have set by now.
  CreateHeightLookup(0);
}

CellMatrix::~CellMatrix() { HeightMapManager::instance().Forget(*this); }

std::unique_ptr<CellMatrix> CellMatrix::Create(const GridBuilder& cfg) {
  auto matrix = std::make_unique<CellMatrix>(cfg);
  // With no baker set, the matrix is returned without cells.
  if (exCall) exCall(*matrix);
  return matrix;
}

std::unique_ptr<CellMatrix> CellMatrix::Create(const GridBuilder& cfg, const CellMatrixData& data) {
  auto matrix = std::make_unique<CellMatrix>(cfg);
  matrix->Populate(data);
  return matrix;
}

std::unique_ptr<CellMatrix> CellMatrix::CreateForEditor(const GridBuilder& cfg, Ptr<const CellMatrixData> data) {
  auto matrix = std::make_unique<CellMatrix>(cfg);
  if (data) matrix->InitHeightMapForEditor(*data);
  return matrix;
}

VectorXZ CellMatrix::HeightMapSizeOf(const GridBuilder& cfg) {
  if (!cfg.generateHeightmap) return {};
  const auto samples = [&](int32_t cells) {
    // The extra one is the sample on the far edge: 10 cells of size 2 with samples every 0.5 have
    // 40 intervals and 41 samples.
    return FixedMath::RoundToInt(Fixed64(cells) * cfg.cellSize / SampleGranularity()) + 1;
  };
  return {samples(cfg.sizeX), samples(cfg.sizeZ)};
}

Ptr<Cell> CellMatrix::GetCell(const Fixed64Vector3& position, bool adjustToBounds) const {
  // Rounding down, not towards zero, keeps a position just before the start out of column 0.
  const int32_t column = FixedMath::FloorToInt((position.x - _start.x) / cellSize());
  const int32_t row = FixedMath::FloorToInt((position.z - _start.z) / cellSize());
  // An index out of bounds at a position that the bounds contain means a far edge. With a start of
  // -10 and 10 columns of size 2, x = 10 gives column 10, which is adjusted to 9.
  if (!adjustToBounds && (InBounds(column, row) || !Contains(position))) return (*this)(column, row);
  return (*this)(AdjustColumnToBounds(column), AdjustRowToBounds(row));
}

MatrixBounds CellMatrix::GetMatrixBounds(const Fixed64Vector3& position, Fixed64 radiusX, Fixed64 radiusZ,
                                         Fixed64 minOverlapToInclude, bool adjustToBounds) const {
  // Reaching the overlap exactly counts; merely touching a cell does not.
  const bool anyOverlap = minOverlapToInclude == Fixed64::Zero;
  // Each end of the box is pulled inwards by the required overlap, and the epsilon settles exact
  // hits on a cell edge. For cells of size 2 and a box from 1 to 6, an overlap of 0 gives indices
  // 0 to 2. An overlap of 1.5 gives 2.49999 and 4.5, so 1 to 2: the box covers only 1 of cell 0.
  const Fixed64 lowShift = anyOverlap ? Fixed64::Zero : minOverlapToInclude - kEdgeEpsilon;
  const Fixed64 highShift = anyOverlap ? kEdgeEpsilon : minOverlapToInclude;
  const auto index = [&](Fixed64 offset) { return FixedMath::FloorToInt(offset / cellSize()); };

  const Fixed64 x = position.x - _start.x;
  const Fixed64 z = position.z - _start.z;
  const MatrixBounds covered{index(x - radiusX + lowShift), index(z - radiusZ + lowShift),
                             index(x + radiusX - highShift), index(z + radiusZ - highShift)};
  return adjustToBounds ? AdjustToBounds(covered) : covered;
}

MatrixBounds CellMatrix::GetMatrixBounds(const Fixed64Bounds& b, Fixed64 minOverlapToInclude,
                                         bool adjustToBounds) const {
  // The extents are half sizes, which is what the radii mean.
  return GetMatrixBounds(b.center(), b.extents().x, b.extents().z, minOverlapToInclude, adjustToBounds);
}

Fixed64Vector3 CellMatrix::CellCenter(int32_t column, int32_t row) const {
  const Fixed64 half = cellSize() / Fixed64(2);
  return {_start.x + Fixed64(column) * cellSize() + half, origin().y, _start.z + Fixed64(row) * cellSize() + half};
}

Fixed64Vector3 CellMatrix::CellCenterOnGround(int32_t column, int32_t row) const {
  Fixed64Vector3 center = CellCenter(column, row);
  // Ground beyond a boundary puts the centre on that boundary, so a deep pit cannot pull a cell
  // below `origin().y - lowerBoundary()`.
  center.y = FixedMath::Clamp(SampleHeight(center, this), origin().y - lowerBoundary(), origin().y + upperBoundary());
  return center;
}

Cell& CellMatrix::CreateCell(const Fixed64Vector3& position, int32_t matrixPosX, int32_t matrixPosZ, bool blocked) {
  // The matrix keeps plain pointers to the cells. A deque leaves its elements in place when it
  // grows at the end, so those pointers stay valid.
  Cell& cell = _cells.emplace_back(*this, position, matrixPosX, matrixPosZ, blocked);
  Set(matrixPosX, matrixPosZ, &cell);
  return cell;
}

HeightDictionary& CellMatrix::CreateHeightLookup(int32_t heightEntries) {
  return _heightLookup = HeightDictionary(_heightMapSize.x, _heightMapSize.z, heightEntries, origin().y);
}

void CellMatrix::InitHeightMapForEditor(const CellMatrixData& data) {
  CellMatrixData::DataAccessor accessor = data.GetAccessor();
  HeightDictionary& heights = CreateHeightLookup(accessor.heightEntries());
  for (int32_t x = 0; x < _heightMapSize.x; ++x) {
    // The samples must be asked for in rising order, z fastest, because `GetHeight` only moves
    // forward and `RecordHeights` numbers them this way.
    for (int32_t z = 0; z < _heightMapSize.z; ++z) heights.Add(x, z, accessor.GetHeight(x * _heightMapSize.z + z));
  }
}

void CellMatrix::Populate(const CellMatrixData& data) {
  // Has to come first, because `CellCenterOnGround` reads the samples.
  InitHeightMapForEditor(data);
  const CellMatrixData::DataAccessor accessor = data.GetAccessor();
  for (int32_t x = 0; x < columns(); ++x) {
    for (int32_t z = 0; z < rows(); ++z) {
      // Cells are numbered with x fastest, unlike the samples; `RecordCells` uses the same
      // formula.
      const int32_t cellIdx = x + z * columns();
      Cell& cell = CreateCell(CellCenterOnGround(x, z), x, z, accessor.IsPermaBlocked(cellIdx));
      accessor.InjectData(cell, cellIdx);
    }
  }
}

Fixed64 CellMatrix::SampleHeight(const Fixed64Vector3& position) const {
  return Contains(position) ? SampleHeight(position, this) : Consts::InfiniteDrop;
}

bool CellMatrix::TrySampleHeight(const Fixed64Vector3& position, Fixed64& height) const {
  // The height is written even when the result is false; it is then `Consts::InfiniteDrop`.
  height = SampleHeight(position);
  return Contains(position);
}

Fixed64 CellMatrix::SampleHeight(const Fixed64Vector3& position, Ptr<const CellMatrix> /*matrix*/) const {
  return SampleHeight(FixedMath::RoundToInt((position.x - _start.x) / _granularity),
                      FixedMath::RoundToInt((position.z - _start.z) / _granularity));
}

Fixed64 CellMatrix::SampleHeight(int32_t x, int32_t z) const {
  Fixed64 height;
  // A place without a sample counts as flat ground at the origin's height.
  return _heightLookup.TryGetHeight(x, z, height) ? height : origin().y;
}

void CellMatrix::RenderHeightOverlay(const _RenderHeightOverlay& render) const {
  if (render) render(_heightLookup, _start, _granularity);
}

}  // namespace Brask
