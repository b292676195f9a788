// Fills a row from the current row of a table file. `columns` are those of the row's layout, or the leading ones for
// a read of the keys only.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "core/table/row_layout.h"

namespace Brask {

class TabBinFile;
class TabTextFile;

// Whether the file has these columns, by position and width. It may have more, and titles are not compared.
bool ColumnsFit(const TabBinFile& file, std::span<const RowColumn> columns);

// Reads rows of a binary file by position, from the first column. It borrows the file.
class RowBinder {
 public:
  RowBinder(const TabBinFile& file, std::span<const RowColumn> columns);

  // Raises a DataError where the file has too few columns or bytes.
  void ReadItemBin(void* row) const;
  // As ReadItemBin, but gives false for a row of no bytes.
  bool ReadItemInIL(void* row) const;

 private:
  // Cells that lie together both in the file and in the row.
  struct Run {
    size_t position = 0;
    size_t offset = 0;
    size_t size = 0;
  };

  const TabBinFile& file_;
  bool lacksColumns_ = false;
  std::vector<Run> numbers_;
  std::vector<Run> texts_;  // One cell each.
};

// By title. A missing or malformed cell is logged and leaves 0 or the empty text.
void ReadItem(const TabTextFile& file, std::span<const RowColumn> columns, void* row);

}  // namespace Brask
