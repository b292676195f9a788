// The reader of tab-separated text tables; docs/formats.md has the layout.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/table/columns.h"

namespace Brask {

// Hands out the cells of a text table by column index or title. A cell that is missing or does not convert is logged
// and gives 0 or no text; a text without its two header lines and a cursor outside the rows raise an Error.
class TabTextFile {
 public:
  using Line = std::vector<std::string>;

  TabTextFile(std::string_view fileName, std::string_view content);

  const std::string& FileName() const { return fileName_; }
  const Line& Titles() const { return titles_; }
  const Line& Types() const { return types_; }
  const std::vector<Line>& Body() const { return body_; }
  int32_t TotalLine() const { return static_cast<int32_t>(body_.size()); }

  void Begin() { currentLine_ = -1; }
  bool Next() { return ++currentLine_ < TotalLine(); }
  int32_t CurrentLine() const { return currentLine_; }
  void SetCurrentLine(int32_t line) { currentLine_ = line; }

  // The cell's text, with a line break for each backslash and n.
  std::optional<std::string> getValueString(int32_t column) const;
  std::optional<std::string> GetString(std::string_view title) const { return getValueString(ColumnOf(title)); }

  int32_t GetInt32(int32_t column) const;
  uint32_t GetUInt32(int32_t column) const;
  double GetDouble(int32_t column) const;
  float GetFloat(int32_t column) const { return static_cast<float>(GetDouble(column)); }
  int32_t GetInt32(std::string_view title) const { return GetInt32(ColumnOf(title)); }
  uint32_t GetUInt32(std::string_view title) const { return GetUInt32(ColumnOf(title)); }
  double GetDouble(std::string_view title) const { return GetDouble(ColumnOf(title)); }
  float GetFloat(std::string_view title) const { return GetFloat(ColumnOf(title)); }

  // What rows are read with. A missing text comes as the empty one.
  template <CellValue T>
  T Get(int32_t column) const;
  template <CellValue T>
  T Get(std::string_view title) const;

 private:
  // The first column with this title, or -1.
  int32_t ColumnOf(std::string_view title) const;
  template <class T>
  T GetNumber(int32_t column) const;

  std::string fileName_;
  Line titles_;
  Line types_;
  std::vector<Line> body_;
  int32_t currentLine_ = -1;
};

}  // namespace Brask
