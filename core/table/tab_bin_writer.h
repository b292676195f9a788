// Writes binary table files, for fixtures, samples and tools.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/table/row_layout.h"

namespace Brask {

// Collects rows and gives the file that holds them. It borrows the columns.
class TabBinWriter {
 public:
  explicit TabBinWriter(std::span<const RowColumn> columns) : columns_(columns) {}

  // `row` is of the type whose layout gave the columns.
  void AddRow(const void* row);

  // Adds the rows of a text table that names any of the columns, in any order. The other columns and empty cells
  // are 0 or the empty text. Raises a DataError for an unknown or repeated title, a surplus cell or a bad number.
  void AddText(std::string_view fileName, std::string_view text);

  std::vector<uint8_t> Bytes() const;

 private:
  template <CellValue T>
  void AddCell(const T& value);
  bool AddParsedCell(CellType type, const std::string& text);

  std::span<const RowColumn> columns_;
  int32_t lineCount_ = 0;
  std::vector<uint8_t> body_;
  std::string strings_;
};

// The binary file for a text table, as TabBinWriter::AddText reads it.
std::vector<uint8_t> TableFileFromText(const RowLayout& layout, std::string_view fileName, std::string_view text);

}  // namespace Brask
