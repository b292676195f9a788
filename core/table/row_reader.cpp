/*
 * Moves the current row of a table file into a row object, at the offsets that a layout gives. For
 * a binary file, RowBinder works out a copy plan once from the column positions, and ReadItemBin
 * repeats it for whichever row the file's cursor is on, so the cursor must be on a row first. For
 * a text file, ReadItem looks up each column by title again on every call.
 */
#include "core/table/row_reader.h"

#include <bit>
#include <cstring>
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
    // Widths decide, not types, so an int column in the file fits an unsigned member.
    if (CellWidth(types[i]) != CellWidth(columns[i].type)) return false;
    width += CellWidth(types[i]);
  }
  // Without rows nothing will be read, so the line length does not matter then.
  return file.LineCount() == 0 || width <= static_cast<size_t>(file.LineLength());
}

RowBinder::RowBinder(const TabBinFile& file, std::span<const RowColumn> columns)
    : file_(file), lacksColumns_(file.ColPosList().size() < columns.size()) {
  if (lacksColumns_) return;
  // Two int cells at 0 and 4 in the file and at 8 and 12 in the row become one run of 8 bytes. A
  // gap on either side, such as padding in the row, starts a new run.
  const auto continues = [](const Run& run, const Run& cell) {
    return run.position + run.size == cell.position && run.offset + run.size == cell.offset;
  };
  for (size_t i = 0; i < columns.size(); ++i) {
    const Run cell{file.ColPosList()[i], columns[i].offset, CellWidth(columns[i].type)};
    if (columns[i].type == CellType::Text) {
      texts_.push_back(cell);
    } else if (!numbers_.empty() && continues(numbers_.back(), cell)) {
      numbers_.back().size += cell.size;
    } else {
      numbers_.push_back(cell);
    }
  }
}

void RowBinder::ReadItemBin(void* row) const {
  static_assert(std::endian::native == std::endian::little, "Numbers are copied as the file has them");
  // The constructor only notes the lack, so a binder can be made for such a file and the error
  // comes with the first read.
  if (lacksColumns_) throw DataError(Format("Table file {0} lacks columns", file_.FileName()));

  const std::span<const uint8_t> bytes = file_.GetLength();
  for (const Run& run : numbers_) {
    // The last row of a short file may have fewer bytes than the line length, so each run is
    // checked before it is copied.
    if (run.position + run.size > bytes.size()) ConfigParse::ThrowOutside(run.position + run.size - 1, bytes.size());
    std::memcpy(static_cast<std::byte*>(row) + run.offset, bytes.data() + run.position, run.size);
  }
  for (const Run& text : texts_) {
    CellAt<std::string>(row, text.offset) = ConfigParse::GetString(bytes, text.position, file_.StringBlock());
  }
}

bool RowBinder::ReadItemInIL(void* row) const {
  if (file_.GetLength().empty()) return false;
  ReadItemBin(row);
  return true;
}

void ReadItem(const TabTextFile& file, std::span<const RowColumn> columns, void* row) {
  for (const RowColumn& column : columns) {
    VisitCell(row, column, [&]<class T>(T& cell) { cell = file.Get<T>(column.title); });
  }
}

}  // namespace Brask
