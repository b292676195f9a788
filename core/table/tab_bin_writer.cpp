/*
 * Builds a binary table in memory from row objects, from text tables or from both. Cells go to
 * body_ in column order, the characters of texts gather in strings_, and lineCount_ counts the
 * finished rows. Bytes puts the header in front and the strings last, which is the order in which
 * TabBinFile takes a file apart. It changes nothing, so more rows can be added after it and the
 * file be asked for again.
 */
#include "core/table/tab_bin_writer.h"

#include <algorithm>
#include <type_traits>

#include "core/base/checked.h"
#include "core/base/error.h"
#include "core/base/format.h"
#include "core/table/config_parse.h"
#include "core/table/string_utils.h"
#include "core/table/tab_bin_file.h"
#include "core/table/tab_text_file.h"

namespace Brask {
namespace {

constexpr int32_t kNotInText = -1;

template <class T>
void AppendLittleEndian(std::vector<uint8_t>& bytes, T value) {
  // Shifting gives the lowest byte first whatever the machine's own order: an int32_t of 258
  // becomes 2, 1, 0, 0.
  for (size_t i = 0; i < sizeof(T); ++i) bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void AppendCounted(std::vector<uint8_t>& bytes, std::string_view text) {
  AppendLittleEndian(bytes, Count(text));
  bytes.insert(bytes.end(), text.begin(), text.end());
}

std::string_view TypeName(CellType type) {
  switch (type) {
    case CellType::Int: return "int";
    case CellType::UInt: return "uint";
    case CellType::Long: return "long";
    case CellType::Text: break;
  }
  return "string";
}

// For each column, its place in the text.
std::vector<int32_t> MatchTitles(std::span<const RowColumn> columns, const TabTextFile& file) {
  std::vector<int32_t> places(columns.size(), kNotInText);
  // Going through the file's titles, not the columns, is what finds unknown ones. For columns id,
  // name and hp and the titles hp and id, the places are 1, -1 and 0.
  for (int32_t place = 0; place < Count(file.Titles()); ++place) {
    const std::string& title = file.Titles()[place];
    const auto column = std::find_if(columns.begin(), columns.end(), [&](const auto& c) { return c.title == title; });
    if (column == columns.end()) throw DataError(Format("{0}: there is no column \"{1}\"", file.FileName(), title));
    int32_t& known = places[column - columns.begin()];
    if (known != kNotInText) throw DataError(Format("{0}: column \"{1}\" is named twice", file.FileName(), title));
    known = place;
  }
  return places;
}

}  // namespace

template <CellValue T>
void TabBinWriter::AddCell(const T& value) {
  if constexpr (std::is_same_v<T, std::string>) {
    AppendLittleEndian(body_, Count(value));
    // The offset is the size of strings_ before the text is appended, so this line must come
    // before the append. "ab" and then "cde" are stored as length 2 at 0 and length 3 at 2. Equal
    // texts are stored again each time.
    AppendLittleEndian(body_, Count(strings_));
    strings_ += value;
  } else {
    AppendLittleEndian(body_, value);
  }
}

void TabBinWriter::AddRow(const void* row) {
  for (const RowColumn& column : columns_) VisitCell(row, column, [this](const auto& cell) { this->AddCell(cell); });
  ++lineCount_;
}

bool TabBinWriter::AddParsedCell(CellType type, const std::string& text) {
  const auto addNumber = [&]<class T>(T zero) {
    // ParseNumber refuses an empty text, so the 0 for an empty cell is chosen here. A cell of
    // blanks is not empty and is refused. The argument also tells the lambda its T.
    const auto number = text.empty() ? zero : StringUtils::ParseNumber<T>(text);
    if (number) AddCell(*number);
    return number.has_value();
  };
  switch (type) {
    case CellType::Int: return addNumber(int32_t{0});
    case CellType::UInt: return addNumber(uint32_t{0});
    case CellType::Long: return addNumber(int64_t{0});
    case CellType::Text: break;
  }
  AddCell(text);
  return true;
}

void TabBinWriter::AddText(std::string_view fileName, std::string_view text) {
  TabTextFile file(fileName, text);
  const std::vector<int32_t> places = MatchTitles(columns_, file);
  while (file.Next()) {
    const int32_t line = file.CurrentLine();
    const int32_t cellCount = Count(file.Body()[line]);
    // A row may have fewer cells than there are titles, but a surplus cell has no column to go to.
    if (cellCount > Count(file.Titles())) throw DataError(Format("{0}: row {1} has too many cells", fileName, line));
    for (size_t i = 0; i < columns_.size(); ++i) {
      // The check against cellCount keeps a short row from being logged as an error by Get.
      const bool present = places[i] != kNotInText && places[i] < cellCount;
      // Get also turns each backslash and n into a line break, so the binary file holds real line
      // breaks.
      const std::string cell = present ? file.Get<std::string>(places[i]) : std::string();
      if (AddParsedCell(columns_[i].type, cell)) continue;
      throw DataError(Format("{0}: \"{1}\" in row {2} does not fit {3}", fileName, cell, line, columns_[i].title));
    }
    // A row counts only once all its cells are in. When an error is raised, the cells before it
    // stay in body_ uncounted, so the writer must be discarded then.
    ++lineCount_;
  }
}

std::vector<uint8_t> TabBinWriter::Bytes() const {
  std::string titles;
  std::string types;
  size_t lineLength = 0;
  for (const RowColumn& column : columns_) {
    const std::string_view separator = titles.empty() ? "" : TabBinFile::m_splitFlag;
    titles.append(separator).append(column.title);
    types.append(separator).append(TypeName(column.type));
    // The sum must equal the bytes that AddCell appends for one row, because the reader finds each
    // row by multiplying with it.
    lineLength += CellWidth(column.type);
  }

  std::vector<uint8_t> bytes;
  AppendCounted(bytes, titles);
  AppendCounted(bytes, types);
  AppendLittleEndian(bytes, static_cast<int32_t>(lineLength));
  AppendLittleEndian(bytes, lineCount_);
  bytes.insert(bytes.end(), body_.begin(), body_.end());
  bytes.insert(bytes.end(), strings_.begin(), strings_.end());
  return bytes;
}

std::vector<uint8_t> TableFileFromText(const RowLayout& layout, std::string_view fileName, std::string_view text) {
  TabBinWriter writer(layout.columns);
  writer.AddText(fileName, text);
  return writer.Bytes();
}

}  // namespace Brask
