/*
 * Compares the declared columns of tables with counts and titles written down by hand, and loads
 * tables with cells that tell their own column number. The numbered rows pass through the binary
 * writer and the table's own loader, as a real file would.
 */
#include "tests/support/config/table_shape.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>

#include "config/table/table.h"
#include "core/table/tab_bin_writer.h"

namespace Brask {

void ExpectColumns(std::initializer_list<ExpectedColumns> tables) {
  for (const ExpectedColumns& expected : tables) {
    const std::vector<RowColumn>& columns = TableNamed(expected.table).Type().layout.columns;
    EXPECT_EQ(columns.size(), expected.count) << expected.table;
    EXPECT_EQ(columns.front().title, expected.firstTitle) << expected.table;
    EXPECT_EQ(columns.back().title, expected.lastTitle) << expected.table;
  }
}

void LoadColumnNumbers(std::string_view name) {
  Table& table = TableNamed(name);
  const RowType& type = table.Type();
  const std::vector<RowColumn>& columns = type.layout.columns;
  const OwnedRow row(type.create(), type.destroy);
  const auto set = [&](size_t column, size_t number) {
    VisitCell(row.get(), columns[column], [number]<class T>(T& cell) {
      if constexpr (std::is_same_v<T, std::string>) {
        cell = std::to_string(number);
      } else {
        // A cast to bool gives true for each column number, since they start at 1.
        cell = static_cast<T>(number);
      }
    });
  };

  TabBinWriter writer(columns);
  for (size_t column = 0; column < columns.size(); ++column) set(column, column + 1);
  writer.AddRow(row.get());
  set(0, 2);
  // The same row is added again with one cell changed: three columns give 1, 2, 3 and then 2, 2,
  // 3.
  writer.AddRow(row.get());
  // A failed assertion leaves only this function; the calling test goes on.
  ASSERT_TRUE(table.InitBin(table.FileName(), writer.Bytes())) << name;
}

}  // namespace Brask
