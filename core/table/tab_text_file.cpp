/*
 * Cuts a whole text table into cells at construction and converts a cell only when it is asked
 * for. The first two lines that are not empty become titles and types, and the rest become the
 * rows that Next walks through. Cell reads end in getValueString, which takes the row under the
 * cursor, so Next or SetCurrentLine must come first. The type that the caller asks for decides the
 * conversion; the line of types is only kept for callers.
 */
#include "core/table/tab_text_file.h"

#include <algorithm>
#include <type_traits>

#include "core/base/checked.h"
#include "core/base/error.h"
#include "core/base/format.h"
#include "core/log/trace_log.h"
#include "core/table/string_utils.h"

namespace Brask {
namespace {

constexpr size_t kHeaderLines = 2;

TabTextFile::Line CellsOf(std::string_view line) {
  const std::vector<std::string_view> cells = StringUtils::Split(line, "\t");
  // Copies the pieces into strings, since the views point into the caller's content.
  return {cells.begin(), cells.end()};
}

std::string WithLineBreaks(std::string text) {
  constexpr std::string_view kEscape = "\\n";
  // The search goes on behind the line break just put in, which is one character long.
  for (size_t at = text.find(kEscape); at != std::string::npos; at = text.find(kEscape, at + 1)) {
    text.replace(at, kEscape.size(), "\n");
  }
  return text;
}

}  // namespace

TabTextFile::TabTextFile(std::string_view fileName, std::string_view content) : fileName_(fileName) {
  // One such pair after the first character sets the line end for the whole content, and a lone
  // "\n" then stays inside its cell.
  const bool hasCarriageReturns = content.find("\r\n", 1) != std::string_view::npos;
  std::vector<std::string_view> lines = StringUtils::Split(content, hasCarriageReturns ? "\r\n" : "\n");
  // Empty lines go before the header is taken, so they may stand anywhere and are not counted in
  // row numbers. A line of tabs alone is not empty and stays as a row of empty cells.
  std::erase(lines, std::string_view());
  if (lines.size() < kHeaderLines) {
    throw DataError(Format("Cannot read text table {0}: it needs a line of titles and a line of types", fileName));
  }

  titles_ = CellsOf(lines[0]);
  types_ = CellsOf(lines[1]);
  for (size_t i = kHeaderLines; i < lines.size(); ++i) body_.push_back(CellsOf(lines[i]));
  BRASK_TRACE("TabTextFile Body ArrayList count {0}", body_.size());
}

std::optional<std::string> TabTextFile::getValueString(int32_t column) const {
  const Line& cells = At(body_, currentLine_);
  // Rows can differ in length, so the limit is this row's own cell count. The -1 that ColumnOf
  // gives for an unknown title ends in the error below.
  if (column >= 0 && column < Count(cells)) return WithLineBreaks(cells[column]);
  TraceLog::Error("TabFile:{0} Wrong ColIndex: {1} At Line: {2}", fileName_, column, currentLine_);
  return std::nullopt;
}

template <class T>
T TabTextFile::GetNumber(int32_t column) const {
  const auto text = getValueString(column);
  // getValueString has already logged the missing cell, so it is not reported as malformed as
  // well.
  if (!text) return 0;
  const auto number = StringUtils::ParseNumber<T>(*text);
  if (!number) TraceLog::Error("TabFile: {0}Wrong Format: {1} : {2}", fileName_, column, currentLine_);
  return number.value_or(0);
}

int32_t TabTextFile::GetInt32(int32_t column) const { return GetNumber<int32_t>(column); }

uint32_t TabTextFile::GetUInt32(int32_t column) const { return GetNumber<uint32_t>(column); }

double TabTextFile::GetDouble(int32_t column) const { return GetNumber<double>(column); }

template <CellValue T>
T TabTextFile::Get(int32_t column) const {
  const std::string text = getValueString(column).value_or("");
  if constexpr (std::is_same_v<T, std::string>) {
    return text;
  } else {
    // An empty cell is no number either, so it is logged and gives 0, whereas TabBinWriter takes
    // it as 0 without a message.
    const auto number = StringUtils::ParseNumber<T>(text);
    if (!number) TraceLog::Error("TabFile: {0} Wrong Format: {1}:{2}", fileName_, column, currentLine_);
    return number.value_or(0);
  }
}

template <CellValue T>
T TabTextFile::Get(std::string_view title) const {
  const int32_t column = ColumnOf(title);
  // Stopping an unknown title here lets the log name the title, where the overload by index could
  // only report -1.
  if (column >= 0) return Get<T>(column);
  TraceLog::Error("TabFile: read data error, file:{0}, colName:{1}", fileName_, title);
  return T{};
}

// Other files see only the declaration of Get, so both overloads are instantiated here for each
// cell type, and a new cell type needs its two lines.
template int32_t TabTextFile::Get(int32_t) const;
template uint32_t TabTextFile::Get(int32_t) const;
template int64_t TabTextFile::Get(int32_t) const;
template std::string TabTextFile::Get(int32_t) const;
template int32_t TabTextFile::Get(std::string_view) const;
template uint32_t TabTextFile::Get(std::string_view) const;
template int64_t TabTextFile::Get(std::string_view) const;
template std::string TabTextFile::Get(std::string_view) const;

int32_t TabTextFile::ColumnOf(std::string_view title) const {
  // Titles are searched from the front on each call, so the first of two equal titles wins.
  const auto found = std::find(titles_.begin(), titles_.end(), title);
  return found == titles_.end() ? -1 : static_cast<int32_t>(found - titles_.begin());
}

}  // namespace Brask
