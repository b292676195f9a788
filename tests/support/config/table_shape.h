// Holds the declarations of tables against the shape of their files.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string_view>

namespace Brask {

// The shape of a table's file, written down independently of the row's declaration.
struct ExpectedColumns {
  std::string_view table;
  size_t count;
  std::string_view firstTitle;
  std::string_view lastTitle;
};

void ExpectColumns(std::initializer_list<ExpectedColumns> tables);

// Loads two rows into a table whose cell in column n (from 1) holds n, except that the first column of the second
// row holds 2.
void LoadColumnNumbers(std::string_view table);

}  // namespace Brask
