/*
 * Fills tables through their own key lookup and binary loader.
 */
#include "tests/support/config/table_rows.h"

#include <algorithm>
#include <string>

#include "core/table/tab_bin_writer.h"

namespace Brask {

void* PutRowLike(Table& table, const void* row) {
  std::vector<TableKey> keys;
  for (size_t i = 0; i < table.Type().keyColumns.size(); ++i) keys.push_back(table.GetKey(row, i));
  return table.PutRow(keys);
}

std::vector<uint8_t> TableFile(const Table& table, std::string_view text) {
  std::string withTypes(text);
  // The file format has a second heading line, so "id\n7" becomes "id\ntypes\n7". Text without a
  // line break gets the line at its end.
  withTypes.insert(std::min(text.find('\n'), text.size()), "\ntypes");
  return TableFileFromText(table.Type().layout, table.FileName(), withTypes);
}

bool LoadRows(Table& table, std::string_view text) { return table.InitBin(table.FileName(), TableFile(table, text)); }

}  // namespace Brask
