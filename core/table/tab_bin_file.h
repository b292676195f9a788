// The reader of binary table files; docs/formats.md has the layout.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/table/columns.h"

namespace Brask {

// Owns a copy of one file's cells and hands them out by cursor or by title. A header that cannot be parsed, a cursor
// outside the rows and a cell that the file is too short for raise a DataError.
class TabBinFile {
 public:
  // Joins titles and type names. Reading cuts at each of its characters.
  static constexpr std::string_view m_splitFlag = "*$*";

  TabBinFile(std::string_view fileName, std::span<const uint8_t> content);

  const std::string& FileName() const { return fileName_; }
  const std::vector<std::string>& Titles() const { return titles_; }
  const std::vector<std::string>& Types() const { return types_; }
  int32_t LineLength() const { return lineLength_; }
  int32_t LineCount() const { return lineCount_; }
  int32_t ColCount() const { return static_cast<int32_t>(titles_.size()); }
  // Where each titled column starts within a row.
  std::span<const size_t> ColPosList() const { return colPosList_; }
  // The types of the columns; shorter than the titles when some of them have no known type name.
  std::span<const CellType> ColTypes() const { return colTypes_; }
  std::span<const uint8_t> StringBlock() const { return stringBlock_; }
  // The positions of the columns whose titles look like slots of an array, by the array's name.
  std::map<std::string, std::vector<size_t>> listPosList() const;

  void Begin() { currentLine_ = -1; }
  bool Next() { return ++currentLine_ < lineCount_; }
  int32_t CurrentLine() const { return currentLine_; }
  void SetCurrentLine(int32_t line) { currentLine_ = line; }
  int32_t CurrentColIndex() const { return currentCol_; }
  void SetCurrentCol(int32_t column) { currentCol_ = column; }

  // The cell under the cursor, which then moves on, from the last column back to the first.
  int32_t GetintByIndex();
  uint32_t GetuintByIndex();
  int64_t GetlongByIndex();
  std::string GetstringByIndex();

  // The cell of the first column with this title. An unknown title is logged and gives 0 or the empty text.
  int32_t Getint(std::string_view title) const;
  uint32_t Getuint(std::string_view title) const;
  int64_t Getlong(std::string_view title) const;
  std::string Getstring(std::string_view title) const;

  // The bytes of the current row, as far as the file has them.
  std::span<const uint8_t> GetLength() const;
  std::string GetParseStringPos(int32_t length, int32_t offset) const;

 private:
  // Gives what follows the header.
  std::span<const uint8_t> GetHeader(std::span<const uint8_t> content);
  void SetPos();
  size_t TakeCursorPosition();
  std::optional<size_t> PositionOf(std::string_view title) const;
  [[noreturn]] void Fail(std::string_view reason) const;

  std::string fileName_;
  std::vector<std::string> titles_;
  std::vector<std::string> types_;
  int32_t lineLength_ = 0;
  int32_t lineCount_ = 0;
  std::vector<size_t> colPosList_;
  std::vector<CellType> colTypes_;
  std::vector<uint8_t> bodyBlock_;
  std::vector<uint8_t> stringBlock_;
  int32_t currentLine_ = -1;
  int32_t currentCol_ = 0;
};

}  // namespace Brask
