/*
 * Tests the binary table: a header of titles, types, row length and row count, then rows of fixed
 * length, then one block of text that string cells point into. The reader is tried on bytes built
 * by hand, so an error shared with the writer cannot hide, and the writer must then produce those
 * same bytes. Cells can be reached with a moving cursor, by title or through a RowBinder. Damaged
 * input must raise a DataError or be clamped.
 */
#include "core/table/tab_bin_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <random>

#include "core/base/error.h"
#include "core/table/row_reader.h"
#include "core/table/tab_bin_writer.h"
#include "tests/support/log_capture.h"

namespace Brask {
namespace {

using testing::ElementsAre;
using testing::Pair;

// Puts a file together byte by byte, without the writer.
struct HandBuilt {
  // Writes the header in file order, each text after its length. The length and count are taken as
  // given, so a test can make them contradict the data.
  HandBuilt(std::string_view titles, std::string_view types, int32_t lineLength, int32_t lineCount) {
    Ints({static_cast<int32_t>(titles.size())}).Text(titles);
    Ints({static_cast<int32_t>(types.size())}).Text(types);
    Ints({lineLength, lineCount});
  }

  HandBuilt& Ints(std::initializer_list<int32_t> values) {
    for (const int32_t value : values) {
      // Lowest byte first, on any machine.
      for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<uint8_t>(value >> shift));
    }
    return *this;
  }

  HandBuilt& Text(std::string_view text) {
    bytes.insert(bytes.end(), text.begin(), text.end());
    return *this;
  }

  std::vector<uint8_t> bytes;
};

struct Mixed {
  uint32_t id = 0;
  int64_t big = 0;
  std::string name;
  std::array<int32_t, 2> x{};
  std::array<int32_t, 2> y{};

  // The order is that of the columns in the file; Interleaved alternates x and y by index, giving
  // x_2_0, y_2_0, x_2_1, y_2_1.
  BRASK_COLUMNS(id, big, name, Interleaved(x, y))
};

// A row is 36 bytes: 4 for id, 8 for big, 8 for name and 4 for each of the four numbers. big has
// its low half first, so 0, 1 is 2^32. name is a length and then an offset: 3, 0 is "fox" and 2, 3
// is "es" in "foxes".
std::vector<uint8_t> MixedFile() {
  return HandBuilt("id*$*big*$*name*$*x_2_0*$*y_2_0*$*x_2_1*$*y_2_1", "uint*$*long*$*string*$*int*$*int*$*int*$*int",
                   36, 2)
      .Ints({-1, 0, 1, 3, 0, 10, 20, 11, -21})
      .Ints({8, -2, -1, 2, 3, 0, 0, 0, 0})
      .Text("foxes")
      .bytes;
}

TEST(TabBinFileTest, CursorTitlesAndRowReaderAgree) {
  TabBinFile file("mixed", MixedFile());
  ASSERT_TRUE(file.Next());

  EXPECT_EQ(file.GetuintByIndex(), 0xFFFFFFFFu);
  EXPECT_EQ(file.GetlongByIndex(), 4294967296);
  // Reading by title leaves the cursor alone, so the next call still gets the name.
  EXPECT_EQ(file.Getint("y_2_1"), -21);
  EXPECT_EQ(file.GetstringByIndex(), "fox");
  for (const int32_t expected : {10, 20, 11, -21}) EXPECT_EQ(file.GetintByIndex(), expected);
  // After the last column the cursor is back at the first, but still in the same row until Next()
  // is called.
  EXPECT_EQ(file.CurrentColIndex(), 0);

  Mixed row;
  RowBinder(file, RowLayout::Of(row).columns).ReadItemBin(&row);
  EXPECT_EQ(std::tie(row.id, row.big, row.name), std::make_tuple(0xFFFFFFFFu, 4294967296, "fox"));
  EXPECT_THAT(row.x, ElementsAre(10, 11));
  EXPECT_THAT(row.y, ElementsAre(20, -21));

  ASSERT_TRUE(file.Next());
  EXPECT_EQ(file.Getlong("big"), -2);
  EXPECT_EQ(file.Getstring("name"), "es");
  EXPECT_FALSE(file.Next());
  EXPECT_THROW(file.GetintByIndex(), DataError);
}

TEST(TabBinFileTest, UnknownTitleIsLoggedAndReadsAsNothing) {
  LogCapture log;
  TabBinFile file("mixed", MixedFile());
  file.Next();

  EXPECT_EQ(file.Getint("Id"), 0);
  EXPECT_THAT(log.Errors(), ElementsAre("TabBinFile: read data error, file:mixed, colName:Id"));
}

TEST(TabBinFileTest, TextReferencesAreClampedToTheBlock) {
  const TabBinFile file("mixed", MixedFile());

  // The arguments are length and offset. A negative offset counts as 0, a negative length gives
  // nothing, and a length past the end stops there.
  EXPECT_EQ(file.GetParseStringPos(2, -7), "fo");
  EXPECT_EQ(file.GetParseStringPos(-1, 0), "");
  EXPECT_EQ(file.GetParseStringPos(std::numeric_limits<int32_t>::max(), 3), "es");
  EXPECT_EQ(file.GetParseStringPos(1, 6), "");
}

TEST(TabBinFileTest, HeaderGivesPositionsAndListColumns) {
  // Runs of * and $ separate titles. The type odd yields no column, so the five others start at 0,
  // 4, 12, 20 and 24. List names are lowercased, which brings Hit and hit together.
  const TabBinFile file("f", HandBuilt("max_hp*Team_0_wave_2_0$$_a_b*$*Hit_0_x*hit_1_x",
                                       "int_key*odd*long*string_lan*int_group*uint_key", 28, 0)
                                 .bytes);

  EXPECT_THAT(file.Titles(), ElementsAre("max_hp", "Team_0_wave_2_0", "_a_b", "Hit_0_x", "hit_1_x"));
  EXPECT_THAT(file.listPosList(), ElementsAre(Pair("hit", ElementsAre(20, 24)), Pair("team_0", ElementsAre(4))));
}

TEST(TabBinFileTest, DamagedHeadersRaise) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  // In turn: a negative row length, a negative row count, two types for one title, and rows
  // without length.
  for (const HandBuilt& file : {HandBuilt("a", "int", -4, 1), HandBuilt("a", "int", 4, -1),
                                HandBuilt("a", "int*int", 8, 0), HandBuilt("a", "int", 0, kMax)}) {
    EXPECT_THROW(TabBinFile("f", file.bytes), DataError);
  }

  // The header alone is accepted, since its numbers are not negative. The last row would start at
  // about 4.6e18, so the position needs 64 bits to be found out of range instead of wrapping
  // round.
  TabBinFile huge("f", HandBuilt("a", "int", kMax, kMax).bytes);
  huge.SetCurrentLine(kMax - 1);
  EXPECT_THROW(huge.GetintByIndex(), DataError);
}

TEST(TabBinFileTest, EveryCutBeforeTheStringBlockRaises) {
  const std::vector<uint8_t> whole = MixedFile();
  const RowLayout layout = RowLayout::Of(Mixed{});
  const auto readAll = [&](size_t size) {
    TabBinFile file("f", std::vector(whole.begin(), whole.begin() + size));
    for (Mixed row; file.Next();) RowBinder(file, layout.columns).ReadItemBin(&row);
  };

  // The last 5 bytes are "foxes". Losing them only shortens the strings, because references are
  // clamped, whereas any earlier cut removes part of the header or of a row.
  const size_t stringBlock = whole.size() - 5;
  for (size_t size = 0; size < stringBlock; ++size) EXPECT_THROW(readAll(size), DataError) << size;
  EXPECT_NO_THROW(readAll(stringBlock));
}

// Whatever a damaged file holds, every way of reading it either gives cells or raises a DataError; the sanitizers
// watch that nothing outside the bytes is touched.
TEST(TabBinFileTest, CorruptedBytesAreReadOrRefused) {
  LogCapture log;
  const std::vector<uint8_t> whole = MixedFile();
  const RowLayout layout = RowLayout::Of(Mixed{});
  std::mt19937 random(5);
  int refused = 0;
  int rowsRead = 0;
  for (int round = 0; round < 3000; ++round) {
    std::vector<uint8_t> bytes = whole;
    // Changes one to three bytes, depending on the round.
    for (int change = 0; change < 1 + round % 3; ++change) {
      bytes[random() % bytes.size()] = static_cast<uint8_t>(random());
    }
    try {
      TabBinFile file("f", bytes);
      const RowBinder binder(file, layout.columns);
      while (file.Next()) {
        Mixed row;
        binder.ReadItemBin(&row);
        file.SetCurrentCol(0);
        // Reads the cells as int whatever their type, so the cursor meets types it was not asked
        // for.
        for (int32_t column = 0; column < file.ColCount(); ++column) file.GetintByIndex();
        file.Getstring("name");
        ++rowsRead;
      }
    } catch (const DataError&) {
      ++refused;
    }
  }
  // Both outcomes have to occur, or the loop would have tested only one of them.
  EXPECT_GT(refused, 0);
  EXPECT_GT(rowsRead, 0);
}

TEST(TabBinWriterTest, RowsAndPartialTextGiveTheSameBytesAsTheHandBuiltFile) {
  LogCapture log;
  const RowLayout layout = RowLayout::Of(Mixed{});
  TabBinWriter writer(layout.columns);
  const Mixed first{0xFFFFFFFF, 4294967296, "fox", {10, 11}, {20, -21}};

  writer.AddRow(&first);
  // Columns may come in any order. x_2_1 is empty, y_2_0 is cut off at the end of the row, and
  // x_2_0 and y_2_1 have no title; all four become 0, as in the second row built by hand.
  writer.AddText("t", "name\tx_2_1\tbig\tid\ty_2_0\ntypes\nes\t\t-2\t8\n");

  EXPECT_EQ(writer.Bytes(), MixedFile());
  EXPECT_THAT(log.Errors(), ElementsAre());
}

TEST(TabBinWriterTest, RefusesTextThatWouldLoseData) {
  LogCapture log;
  // In turn: an unknown title, a title given twice, a negative number for an unsigned column, more
  // cells than titles, and a number one above the int32_t limit.
  for (const char* text : {"nam\nt\na", "id\tid\nt\n1\t2", "id\nt\n-1", "id\nt\n1\t2", "x_2_0\nt\n2147483648"}) {
    EXPECT_THROW(TableFileFromText(RowLayout::Of(Mixed{}), "t", text), DataError) << text;
  }
}

}  // namespace
}  // namespace Brask
