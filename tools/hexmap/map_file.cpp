/*
 * Encodes a hexagon map as little-endian bytes, decodes it again, and moves such bytes to and from
 * disk. A version, nine map numbers and a record count come first, then one record per cell in
 * array order. Writer and reader walk the same list of header numbers, which keeps their order
 * equal. The loaders do not interpret the content; decoding is a separate step for their caller.
 */
#include "tools/hexmap/map_file.h"

#include <array>

#include "client/net/session/message.h"
#include "core/base/error.h"
#include "core/base/format.h"
#include "platform/files/files.h"
#include "platform/system/application.h"
#include "platform/system/log.h"

namespace Brask::HexagonMaps {
namespace {

// The version takes 2 bytes, the nine numbers 36 and the record count 4.
constexpr size_t kHeaderSize = 42;
// Three 16-bit coordinates and the flag byte; a cell's index and selection are not stored.
constexpr size_t kRecordSize = 7;

// In the order of the file.
constexpr std::array kHeaderNumbers{&HMapData::ID,         &HMapData::Width,        &HMapData::Height,
                                    &HMapData::WorldX,     &HMapData::WorldY,       &HMapData::WorldZ,
                                    &HMapData::CellRadius, &HMapData::CellInterval, &HMapData::CellAxisAngle};

// The type of each argument sets its size in the file, so changing the type of a stored field
// changes the format.
template <class... Numbers>
void Put(std::string& file, Numbers... numbers) {
  (NetWork::PackUtils::AppendLittleEndian(file, static_cast<uint32_t>(numbers), sizeof(numbers)), ...);
}

// Also advances the caller's view, so calls must follow the order of the file. The length has to
// be checked beforehand.
template <class Number>
Number Take(std::string_view& file) {
  const auto number = static_cast<Number>(NetWork::PackUtils::ReadLittleEndian(file, 0, sizeof(Number)));
  file.remove_prefix(sizeof(Number));
  return number;
}

void CheckRecordCount(int32_t records, int32_t cells, size_t bytesLeft) {
  if (records < 0 || records > cells) {
    throw DataError(Format("The hexagon map file claims {0} records for {1} cells", records, cells));
  }
  // Dividing counts the complete records: 20 bytes hold 2, so a claim of 3 is refused. Bytes
  // beyond the claimed records are ignored.
  if (bytesLeft / kRecordSize < static_cast<size_t>(records)) {
    throw DataError(Format("The hexagon map file ends after {0} of {1} records", bytesLeft / kRecordSize, records));
  }
}

void ReadIfPresent(const std::string& path, std::optional<std::string>& content) {
  if (!Engine::FileExists(path)) return Engine::LogWarning(Format("file {0} is not exist", path));
  content = Engine::ReadFile(path);
}

}  // namespace

std::string HMapDataSerializer::SerializeHMapData(const HMapData& data) {
  std::string file;
  Put(file, Version);
  for (const auto number : kHeaderNumbers) Put(file, data.*number);
  Put(file, data.CellCount());
  for (const HCellData& cell : data.CellArray) Put(file, cell.x, cell.y, cell.z, cell.flag);
  return file;
}

void HMapDataSerializer::DesirializeHMapData(std::string_view file, HMapData& data) {
  if (file.size() < kHeaderSize) throw DataError("The hexagon map file ends inside its header");
  const auto version = Take<int16_t>(file);
  // The header is decoded into a scratch map, so that a failed check leaves the caller's data
  // untouched.
  HMapData header;
  for (const auto number : kHeaderNumbers) header.*number = Take<int32_t>(file);
  const auto records = Take<int32_t>(file);
  CheckRecordCount(records, CheckedCellCount(header.Width, header.Height), file.size());

  mapVersion = version;
  for (const auto number : kHeaderNumbers) data.*number = header.*number;
  // Has to follow the copying of Width and Height. It also sets each cell's index, and cells
  // without a record stay walkable.
  data.BuildCellArray();
  for (int32_t index = 0; index < records; ++index) {
    HCellData& cell = data.CellArray[index];
    cell.x = Take<int16_t>(file);
    cell.y = Take<int16_t>(file);
    cell.z = Take<int16_t>(file);
    cell.flag = Take<uint8_t>(file);
  }
}

std::string MapFileLoader::GetFullPath() const { return Engine::Application().dataPath + "/" + filePath; }
void MapFileLoader::ReadFile() { ReadIfPresent(GetFullPath(), bytes); }
void MapFileLoader::SaveFile(std::string_view newBytes) const { Engine::WriteFile(GetFullPath(), newBytes); }

void MapJsonFileLoader::ReadFile() { ReadIfPresent(GetFullPath(), content); }
void MapJsonFileLoader::SaveFile(std::string_view text) const { Engine::WriteFile(GetFullPath(), text); }

}  // namespace Brask::HexagonMaps
