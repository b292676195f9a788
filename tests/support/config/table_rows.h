// Fills tables from memory. ResetTables (config/catalogue.h) empties them again.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "config/catalogue.h"
#include "config/table/table.h"

namespace Brask {

// The table's own row for the keys of `row`.
void* PutRowLike(Table& table, const void* row);

// AddRow(SpellDesc{.id = 7, .level = 1, .cd = 500}) adds the row, or overwrites the one with its keys; a list table
// appends it. The result is the table's own row, of which everything but the keys may still be changed.
template <class Row>
Row& AddRow(const Row& row) {
  return *static_cast<Row*>(PutRowLike(TableNamed(Row::kTableName), &row)) = row;
}

// A binary file for a table. The first line of the text names any of the table's columns, the others are rows, and
// cells are separated by tabs.
std::vector<uint8_t> TableFile(const Table& table, std::string_view text);

// Replaces the rows of a table by those of such a file.
bool LoadRows(Table& table, std::string_view text);

}  // namespace Brask
