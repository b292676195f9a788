// Fills tables from memory. ResetTables (config/catalogue.h) empties them again.
#pragma once

#include <string_view>
#include <type_traits>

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

// Replaces the rows of a table by way of a binary file. The first line of the text names any of the table's columns,
// the others are rows, and cells are separated by tabs.
bool LoadRows(Table& table, std::string_view text);

}  // namespace Brask
