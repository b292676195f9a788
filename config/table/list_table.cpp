/*
 * Loads plain and grouped lists from text or binary content. Each entry point clears the table,
 * then reads every row in full before Append indexes it, so nothing stays pending and the file can
 * be a local object.
 */
#include "config/table/list_table.h"

#include <utility>

#include "config/table/table_generation.h"
#include "core/table/row_reader.h"
#include "core/table/tab_bin_file.h"
#include "core/table/tab_text_file.h"

namespace Brask {

bool ListTableBase::Init(std::string_view fileName, std::string_view fileContent) {
  Clear();
  TabTextFile file(fileName, fileContent);
  while (file.Next()) {
    OwnedRow row = NewRow();
    ReadItem(file, Type().layout.columns, row.get());
    Append(std::move(row), file.CurrentLine());
  }
  return true;
}

bool ListTableBase::InitBin(std::string_view fileName, std::span<const uint8_t> fileContent) {
  Clear();
  TabBinFile file(fileName, fileContent);
  return CheckColumns(file) && ReadRows(file);
}

bool ListTableBase::InitBinByIL(std::string_view fileName, std::span<const uint8_t> fileContent) {
  Clear();
  TabBinFile file(fileName, fileContent);
  // A line length of 0 passes without the column check, leaving ReadRows to report the rows as
  // empty.
  return (file.LineLength() == 0 || CheckColumns(file)) && ReadRows(file);
}

bool ListTableBase::ReadRows(TabBinFile& file) {
  const RowBinder binder(file, Type().layout.columns);
  while (file.Next()) {
    OwnedRow row = NewRow();
    if (binder.ReadItemInIL(row.get())) {
      Append(std::move(row), file.CurrentLine());
      continue;
    }
    ReportEmptyRow(file);
    if (Shape() == TableShape::GroupedList) return false;
  }
  return true;
}

// KeysOf adds the current row count as last key, so a skipped row leaves no gap in the positions,
// while `line` still follows the file.
void ListTableBase::Append(OwnedRow row, int32_t line) { Rows().Add(KeysOf(row.get()), row, line, true); }

}  // namespace Brask
