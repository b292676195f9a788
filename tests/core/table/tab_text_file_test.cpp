/*
 * Checks how table text is cut into titles, types and body rows, and how cells convert to typed
 * values. Body works without a cursor, while the typed getters read the current row and need Next
 * first. Captured logs tell a real zero from a failed read. List splitting and JSON settings are
 * covered as well.
 */
#include "core/table/tab_text_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "core/base/error.h"
#include "core/record/fields.h"
#include "core/table/json_config.h"
#include "core/table/string_utils.h"
#include "tests/support/log_capture.h"

namespace Brask {
namespace {

using testing::ElementsAre;

TEST(TabTextFileTest, CutsLinesAndCells) {
  LogCapture log;
  // Lines end in CRLF here, so the lone line feed stays inside its cell. Blank lines are dropped,
  // but a line with just a tab is a row of two empty cells.
  const TabTextFile file("t", "a\tb\r\n\r\nint\tint\r\n1\n2\r\n\r\n\t\r\n");

  EXPECT_THAT(file.Body(), ElementsAre(ElementsAre("1\n2"), ElementsAre("", "")));
  EXPECT_THAT(log.Lines(), ElementsAre("TabTextFile Body ArrayList count 2"));
  // A carriage return at the very start does not make it the line ending.
  EXPECT_THAT(TabTextFile("t", "\r\na\n").Titles(), ElementsAre("\r"));
  EXPECT_THROW(TabTextFile("t", "a\n\n"), DataError);
}

TEST(TabTextFileTest, ConvertsCells) {
  LogCapture log;
  // Title i occurs twice and the first column wins, giving 7 and not 9.
  TabTextFile file("t", "i\tu\tl\td\ts\ti\ntypes\n +7 \t4294967295\t-4294967296\t1.5\ta\\nb\t9");
  EXPECT_THROW(file.GetInt32(0), Error);
  ASSERT_TRUE(file.Next());

  EXPECT_EQ(file.GetInt32("i"), 7);
  EXPECT_EQ(file.GetUInt32("u"), 4294967295u);
  EXPECT_EQ(file.Get<int64_t>("l"), -4294967296);
  EXPECT_EQ(file.GetFloat("d"), 1.5f);
  EXPECT_EQ(file.GetString("s"), "a\nb");
  EXPECT_THAT(log.Errors(), ElementsAre());
}

TEST(TabTextFileTest, BadCellsAreLoggedAndReadAsZero) {
  LogCapture log;
  TabTextFile file("t", "a\tb\ntypes\n1x");
  file.Next();

  EXPECT_EQ(file.GetInt32("a"), 0);
  EXPECT_EQ(file.GetInt32("c"), 0);
  // The row has one cell, so b has a title but no cell, and this one read logs two errors: the
  // index, then the format.
  EXPECT_EQ(file.Get<int32_t>("b"), 0);
  EXPECT_EQ(file.Get<int32_t>("c"), 0);

  EXPECT_THAT(log.Errors(), ElementsAre("TabFile: tWrong Format: 0 : 0", "TabFile:t Wrong ColIndex: -1 At Line: 0",
                                        "TabFile:t Wrong ColIndex: 1 At Line: 0", "TabFile: t Wrong Format: 1:0",
                                        "TabFile: read data error, file:t, colName:c"));
}

TEST(StringUtilsTest, SplittingDropsWhatDoesNotCount) {
  // 2147483648 is one above the int32_t maximum, so it is dropped like the malformed items.
  EXPECT_THAT(StringUtils::SplitToInt("1,,x,-3,+-4,2147483648", ','), ElementsAre(1, -3));
  EXPECT_THAT(StringUtils::SplitToNonEmptyString(",a,,b,", ','), ElementsAre("a", "b"));
}

struct Settings {
  int32_t level = 0;

  BRASK_FIELDS(level)
};

TEST(JsonConfigTest, ReadsWhatItWritesFromAFileWithAByteOrderMark) {
  const std::string path = testing::TempDir() + "brask_json_config_test.json";
  // The temporary stream closes the file at the end of this statement, before it is parsed.
  std::ofstream(path) << "\xEF\xBB\xBF" << JsonConfig::stringify(Settings{3});

  EXPECT_EQ(JsonConfig::parseFile<Settings>(path).value().level, 3);
  EXPECT_FALSE(JsonConfig::parse<Settings>(" null\n"));
  std::remove(path.c_str());
  EXPECT_THROW(JsonConfig::parseFile<Settings>(path), DataError);
}

}  // namespace
}  // namespace Brask
