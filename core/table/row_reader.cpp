#include "core/table/row_reader.h"

#include <string>

#include "core/base/error.h"
#include "core/base/format.h"
#include "core/table/config_parse.h"
#include "core/table/tab_bin_file.h"
#include "core/table/tab_text_file.h"

namespace Brask {

bool ColumnsFit(const TabBinFile& file, std::span<const RowColumn> columns) {
  const std::span<const CellType> types = file.ColTypes();
  if (types.size() < columns.size()) return false;
  size_t width = 0;
  for (size_t i = 0; i < columns.size(); ++i) {
    if (CellWidth(types[i]) != CellWidth(columns[i].type)) return false;
    width += CellWidth(types[i]);
  }
  return file.LineCount() == 0 || width <= static_cast<size_t>(file.LineLength());
}

void ReadItemBin(const TabBinFile& file, std::span<const RowColumn> columns, void* row) {
  const std::span<const uint8_t> bytes = file.GetLength();
  const std::span<const size_t> positions = file.ColPosList();
  if (positions.size() < columns.size()) throw DataError(Format("Table file {0} lacks columns", file.FileName()));

  for (size_t i = 0; i < columns.size(); ++i) {
    const size_t offset = columns[i].offset;
    switch (columns[i].type) {
      case CellType::Int: CellAt<int32_t>(row, offset) = ConfigParse::GetInt(bytes, positions[i]); break;
      case CellType::UInt: CellAt<uint32_t>(row, offset) = ConfigParse::GetUint(bytes, positions[i]); break;
      case CellType::Long: CellAt<int64_t>(row, offset) = ConfigParse::GetLong(bytes, positions[i]); break;
      case CellType::Text:
        CellAt<std::string>(row, offset) = ConfigParse::GetString(bytes, positions[i], file.StringBlock());
        break;
    }
  }
}

bool ReadItemInIL(const TabBinFile& file, std::span<const RowColumn> columns, void* row) {
  if (file.GetLength().empty()) return false;
  ReadItemBin(file, columns, row);
  return true;
}

void ReadItem(const TabTextFile& file, std::span<const RowColumn> columns, void* row) {
  for (const RowColumn& column : columns) {
    VisitCell(row, column, [&]<class T>(T& cell) { cell = file.Get<T>(column.title); });
  }
}

}  // namespace Brask
