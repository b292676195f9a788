// Fills a row from the current row of a table file. `columns` are those of the row's layout, or the leading ones for
// a read of the keys only.
#pragma once

#include <span>

#include "core/table/row_layout.h"

namespace Brask {

class TabBinFile;
class TabTextFile;

// Whether the file has these columns, by position and width. It may have more, and titles are not compared.
bool ColumnsFit(const TabBinFile& file, std::span<const RowColumn> columns);

// By position, from the first column. Raises a DataError where the file has too few columns or bytes.
void ReadItemBin(const TabBinFile& file, std::span<const RowColumn> columns, void* row);

// As ReadItemBin, but gives false for a row of no bytes.
bool ReadItemInIL(const TabBinFile& file, std::span<const RowColumn> columns, void* row);

// By title. A missing or malformed cell is logged and leaves 0 or the empty text.
void ReadItem(const TabTextFile& file, std::span<const RowColumn> columns, void* row);

}  // namespace Brask
