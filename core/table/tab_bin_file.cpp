/*
 * Takes a binary table apart into header, row bytes and string bytes, and decodes cells on
 * request. The header comes first, because its line length and line count tell where the rows end
 * and the strings begin; SetPos then turns the type names into column positions. Cell reads go
 * through GetLength, which checks the row cursor and cuts out the current row, and find their
 * place in it by the column cursor or by title. The row cursor starts before the first row, so
 * Next or SetCurrentLine must come before a read.
 */
#include "core/table/tab_bin_file.h"

#include <algorithm>

#include "core/base/error.h"
#include "core/base/format.h"
#include "core/log/trace_log.h"
#include "core/table/config_parse.h"
#include "core/table/string_utils.h"

namespace Brask {
namespace {

// The suffixed names are stored just as their plain type is. For any other name the result is
// empty, and SetPos passes over it.
std::optional<CellType> CellTypeNamed(std::string_view name) {
  if (name == "int" || name == "int_key" || name == "int_group") return CellType::Int;
  if (name == "uint" || name == "uint_key") return CellType::UInt;
  if (name == "long") return CellType::Long;
  if (name == "string" || name == "string_lan" || name == "string_key") return CellType::Text;
  return std::nullopt;
}

std::vector<std::string> SplitNames(std::span<const uint8_t> bytes) {
  std::string text(bytes.begin(), bytes.end());
  // With one separator character left, "id*$*name" becomes "id***name", and dropping the empty
  // pieces gives "id" and "name". An empty name therefore does not keep its place in the list.
  std::replace(text.begin(), text.end(), '$', '*');
  return StringUtils::SplitToNonEmptyString(text, '*');
}

// "hit_4_0" and "Hit_0_rate" give "hit", "Team_0_wave_2_0" gives "team_0", and "max_hp" gives nothing.
std::optional<std::string> ListKeyOf(std::string_view title) {
  const std::vector<std::string_view> pieces = StringUtils::Split(title, "_");
  if (pieces.size() < 3 || pieces[0].empty()) return std::nullopt;
  std::string key(pieces[0]);
  // Only the first letter is lowered, so "Hit" and "hit" share a list, while the second piece
  // keeps its case.
  key[0] = StringUtils::ToLowerAscii(key[0]);
  if (pieces.size() > 3) key.append("_").append(pieces[1]);
  return key;
}

}  // namespace

TabBinFile::TabBinFile(std::string_view fileName, std::span<const uint8_t> content) : fileName_(fileName) {
  const std::span<const uint8_t> blocks = GetHeader(content);
  // The product is taken in 64 bits, as two large counts overflow 32. If the file is cut short,
  // say 30 bytes for 5 rows of 12, all 30 go to the rows and the string block is empty.
  const size_t bodySize = std::min<uint64_t>(int64_t{lineLength_} * lineCount_, blocks.size());
  bodyBlock_.assign(blocks.begin(), blocks.begin() + bodySize);
  stringBlock_.assign(blocks.begin() + bodySize, blocks.end());
  SetPos();
}

std::span<const uint8_t> TabBinFile::GetHeader(std::span<const uint8_t> content) {
  std::span<const uint8_t> rest = content;
  const auto takeBytes = [&](size_t count) {
    if (count > rest.size()) Fail("the header is cut off");
    const auto bytes = rest.first(count);
    rest = rest.subspan(count);
    return bytes;
  };
  const auto takeCount = [&] {
    const int32_t count = ConfigParse::GetInt(takeBytes(sizeof(int32_t)), 0);
    // Later code uses these counts as sizes, where a negative one would turn into a huge number.
    if (count < 0) Fail("the header holds a negative count");
    return count;
  };

  // Each call moves `rest` on, so these four lines must stay in the order of the file.
  titles_ = SplitNames(takeBytes(takeCount()));
  types_ = SplitNames(takeBytes(takeCount()));
  lineLength_ = takeCount();
  lineCount_ = takeCount();
  // Rows of no bytes never run out of file, so only this bounds the work that such a header can cause.
  if (lineLength_ == 0 && static_cast<size_t>(lineCount_) > content.size()) Fail("the header counts too many rows");
  return rest;
}

void TabBinFile::SetPos() {
  size_t position = 0;
  for (const std::string& name : types_) {
    const auto type = CellTypeNamed(name);
    if (!type) continue;
    // This keeps colTypes_ no longer than titles_, which listPosList relies on when it indexes the
    // titles by column.
    if (colTypes_.size() == titles_.size()) Fail("the header has more types than titles");
    colTypes_.push_back(*type);
    // A column starts where the widths before it end, so int, uint and int lie at 0, 4 and 8.
    colPosList_.push_back(position);
    position += CellWidth(*type);
  }
  // Gives one position per title, so that the cursor and PositionOf can index by title; added
  // entries are 0.
  colPosList_.resize(titles_.size());
}

std::map<std::string, std::vector<size_t>> TabBinFile::listPosList() const {
  std::map<std::string, std::vector<size_t>> lists;
  for (size_t column = 0; column < colTypes_.size(); ++column) {
    if (const auto key = ListKeyOf(titles_[column])) lists[*key].push_back(colPosList_[column]);
  }
  return lists;
}

int32_t TabBinFile::GetintByIndex() { return static_cast<int32_t>(GetuintByIndex()); }

uint32_t TabBinFile::GetuintByIndex() {
  // The row is fetched before the position is taken, so a bad row cursor raises its error while
  // the column cursor still stands on the same cell. The other cursor reads keep this order too.
  const auto row = GetLength();
  return ConfigParse::GetUint(row, TakeCursorPosition());
}

int64_t TabBinFile::GetlongByIndex() {
  const auto row = GetLength();
  return ConfigParse::GetLong(row, TakeCursorPosition());
}

std::string TabBinFile::GetstringByIndex() {
  const auto row = GetLength();
  return std::string(ConfigParse::GetString(row, TakeCursorPosition(), stringBlock_));
}

int32_t TabBinFile::Getint(std::string_view title) const { return static_cast<int32_t>(Getuint(title)); }

uint32_t TabBinFile::Getuint(std::string_view title) const {
  const auto position = PositionOf(title);
  // An unknown title gives 0 before GetLength is reached, so the row cursor is not checked in that
  // case.
  return position ? ConfigParse::GetUint(GetLength(), *position) : 0;
}

int64_t TabBinFile::Getlong(std::string_view title) const {
  const auto position = PositionOf(title);
  return position ? ConfigParse::GetLong(GetLength(), *position) : 0;
}

std::string TabBinFile::Getstring(std::string_view title) const {
  const auto position = PositionOf(title);
  return position ? std::string(ConfigParse::GetString(GetLength(), *position, stringBlock_)) : std::string();
}

std::span<const uint8_t> TabBinFile::GetLength() const {
  if (currentLine_ < 0 || currentLine_ >= lineCount_) Fail(Format("there is no row {0}", currentLine_));
  const uint64_t start = int64_t{currentLine_} * lineLength_;
  // A row is given if at least its first byte is there. With 5 rows of 12 bytes and a body of 30,
  // row 2 starts at 24 and gives 6 bytes, while row 3 would start at 36 and fails. Rows of no
  // bytes start at 0 and give an empty span.
  if (lineLength_ > 0 && start >= bodyBlock_.size()) Fail(Format("the file ends before row {0}", currentLine_));
  const auto rest = std::span(bodyBlock_).subspan(start);
  return rest.first(std::min<size_t>(lineLength_, rest.size()));
}

std::string TabBinFile::GetParseStringPos(int32_t length, int32_t offset) const {
  return std::string(ConfigParse::TextAt(stringBlock_, length, offset));
}

size_t TabBinFile::TakeCursorPosition() {
  if (currentCol_ < 0 || currentCol_ >= ColCount()) Fail(Format("there is no column {0}", currentCol_));
  const size_t position = colPosList_[currentCol_];
  // Reading every column brings the cursor back to 0 for the next row. Next does not reset it, so
  // after a partly read row the caller must call SetCurrentCol.
  if (++currentCol_ == ColCount()) currentCol_ = 0;
  return position;
}

std::optional<size_t> TabBinFile::PositionOf(std::string_view title) const {
  const auto found = std::find(titles_.begin(), titles_.end(), title);
  if (found != titles_.end()) return colPosList_[found - titles_.begin()];
  TraceLog::Error("TabBinFile: read data error, file:{0}, colName:{1}", fileName_, title);
  return std::nullopt;
}

void TabBinFile::Fail(std::string_view reason) const {
  throw DataError(Format("Cannot read table file {0}: {1}", fileName_, reason));
}

}  // namespace Brask
