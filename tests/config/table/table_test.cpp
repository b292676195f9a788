/*
 * Runs keyed and list tables through their loading paths: binary by InitBin and InitBinByIL, text
 * by Init, and key-only loading with later completion. Small files are built in memory from Plain
 * rows or from hand-made headers, then loaded into tables that belong to the fixture. The tests
 * pin down which faults stop a load, which are merely counted and logged, and what remains in the
 * table afterwards. They also fix the order of rows and how long pointers to rows and groups stay
 * valid.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>

#include "config/table/table_lease.h"
#include "core/base/error.h"
#include "core/table/tab_bin_writer.h"
#include "tests/config/table/example_tables.h"
#include "tests/support/config/table_rows.h"
#include "tests/support/log_capture.h"

namespace Brask {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Key;
using testing::StrEq;
using testing::ThrowsMessage;

// Four 32-bit members of Plain, packed without gaps in the file.
constexpr size_t kPlainRowBytes = 16;

// Rows keep the order of the list, repeats included. Members left out of a braces list are zero,
// so {4} is a row with a = 4.
std::vector<uint8_t> FileOf(std::initializer_list<Plain> rows) {
  TabBinWriter writer(RowTypeOf<Plain>().layout.columns);
  for (const Plain& row : rows) writer.AddRow(&row);
  return writer.Bytes();
}

// A header without a body that claims the given row length and count.
std::vector<uint8_t> HeaderOnly(int32_t lineLength, int32_t lineCount) {
  std::vector<uint8_t> bytes = FileOf({});
  // An empty file ends with the row length and the row count. Both are cut off here and written
  // anew, lowest byte first: 16 becomes the bytes 16, 0, 0, 0.
  bytes.resize(bytes.size() - 2 * sizeof(int32_t));
  for (const int32_t value : {lineLength, lineCount}) {
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<uint8_t>(value >> shift));
  }
  return bytes;
}

// Two rows of Plain's values under other columns.
std::vector<uint8_t> FileWith(const std::vector<CellType>& types) {
  std::vector<RowColumn> columns;
  for (const CellType type : types) columns.push_back({"c" + std::to_string(columns.size()), type});
  TabBinWriter writer(columns);
  // The text names c0 and c2 alone; other columns stay at their defaults. By position these two
  // land in Plain's a and c.
  writer.AddText("t", "c0\tc2\ntypes\n1\t10\n2\t20");
  return writer.Bytes();
}

std::vector<int32_t> Values(const std::vector<Ptr<const Plain>>& rows) {
  std::vector<int32_t> values;
  for (const auto row : rows) values.push_back(row->value);
  return values;
}

// The tables are members rather than singletons, so a test starts with empty ones and nothing has
// to be reset.
class TableTest : public testing::Test {
 protected:
  LogCapture log;
  OneKey one;
  TwoKeys two;
  ThreeKeys three;
  PlainList list;
  GroupedList grouped;
};

TEST_F(TableTest, DeclarationGivesTitlesInFileOrderAndMembersByName) {
  ExampleDescMgr table;
  const RowLayout& layout = table.Type().layout;
  std::string titles;
  for (const RowColumn& column : layout.columns) titles += column.title + " ";
  std::string members;
  for (const RowMember& member : layout.members) members += member.name + ":" + std::to_string(member.length) + " ";

  // FirstSlots shortens the file but not the title's length part: growth has two columns, both
  // marked _3_. The member list below still reports three slots, and zero for members that are no
  // arrays.
  EXPECT_EQ(titles,
            "id name mask note_1_0 x_2_0 y_2_0 x_2_1 y_2_1 Band_0_wave_2_0 Band_0_wave_2_1 Band_0_rate Band_1_wave_2_0 "
            "Band_1_wave_2_1 Band_1_rate growth_3_0 growth_3_1 cost_type_2_0 cost_num_2_0 Effect_0_type Effect_0_param "
            "Effect_1_type ");
  EXPECT_EQ(members, "id:0 name:0 mask:0 note:1 x:2 y:2 band:2 growth:3 cost_type:2 cost_num:2 effect:2 ");

  const auto file =
      TableFile(table, "id\tnote_1_0\ty_2_1\tBand_1_wave_2_1\tgrowth_3_1\tEffect_1_type\n4\tn\t5\t8589934592\t6\t7");
  for (const auto load : {&IConfigManager::InitBin, &IConfigManager::InitBinByIL}) {
    ASSERT_TRUE((table.*load)("f", file));
    const ExampleDesc& row = table.Require(4);
    EXPECT_THAT(row.note, ElementsAre("n"));
    EXPECT_THAT(row.y, ElementsAre(0, 5));
    // The value is 2 to the power of 33, which would be lost if wave were read as 32 bits.
    EXPECT_THAT(row.band[1].wave, ElementsAre(0, 8589934592));
    EXPECT_THAT(row.growth, ElementsAre(0, 6, 0));
    EXPECT_EQ(row.effect[1].type, 7);
  }
}

TEST_F(TableTest, OneKeyKeepsTheFirstOfARepeatedKeyAndGoesOn) {
  const auto file = FileOf({{7, 0, 0, 1}, {-2}, {7, 0, 0, 2}, {3}});

  EXPECT_TRUE(one.InitBin("f", file));
  EXPECT_EQ(one.GetConfig(7)->value, 1);
  EXPECT_THAT(one.ItemTable(), ElementsAre(Key(-2), Key(3), Key(7)));
  EXPECT_TRUE(one.InitBinByIL("f", file));

  // Two loads with one repeat each still give a count of 1, because a load starts counting afresh.
  EXPECT_EQ(one.GetErrorCount(), 1);
  EXPECT_THAT(log.Errors(), ElementsAre("Failed to InitBin TabManager:PlainMgr, multi key:7, line: 2",
                                        "Failed to init TabManager:PlainMgr, multi key:7, line: 2"));
}

TEST_F(TableTest, SeveralKeysStopAtARepeatAndKeepTheRowsBefore) {
  const auto file = FileOf({{5, 1, 3}, {5, 2, 3}, {5, 1, 3}, {6, 1, 1}});

  EXPECT_FALSE(two.InitBin("f", file));
  EXPECT_FALSE(three.InitBin("f", file));

  EXPECT_TRUE(two.Has(5, 2));
  EXPECT_FALSE(two.Has(6, 1));
  EXPECT_EQ(three.GetErrorCount(), 1);
  EXPECT_THAT(log.Errors(), ElementsAre("Failed to init TabManager:PlainMgr, multi key1:5, key2: 1, line: 2",
                                        "Failed to init TabManager:PlainMgr, multi key1:5, key2: 1,key3:3 , line: 2"));
}

TEST_F(TableTest, GroupsAreSortedAndCachedByTheirFirstKey) {
  three.InitBin("f", FileOf({{2, 1, 1}, {1, 2, 1}, {3, 1, 1}, {1, 1, 2}, {1, 1, 1}}));

  const auto group = three.GetGroup(1);
  EXPECT_THAT(*group, ElementsAre(Key(1), Key(2)));
  EXPECT_EQ(group->at(1).at(2), three.GetConfig(1, 1, 2));
  EXPECT_THAT(three.ItemTable(), ElementsAre(Key(1), Key(2), Key(3)));
  // The group of a first key is cached and comes back as the same object. A group by two keys is
  // built anew at each call, so its address must not be used as an identity.
  EXPECT_EQ(three.GetGroup(1), group);
  EXPECT_THAT(*three.GetGroup(1, 1), ElementsAre(Key(1), Key(2)));
  EXPECT_NE(three.GetGroup(1, 1), three.GetGroup(1, 1));
  // Counts distinct second keys, not rows: key 1 has three rows but only the second keys 1 and 2.
  EXPECT_EQ(three.GetCountKey1(1), 2);
  EXPECT_TRUE(three.Has(1, 2));

  EXPECT_FALSE(three.Has(1, 2, 2));
  EXPECT_FALSE(three.GetGroup(4));
  EXPECT_FALSE(three.GetGroup(1, 3));
  EXPECT_EQ(three.GetCountKey1(4), 0);
  EXPECT_THAT([&] { three.Require(1, 2, 9); }, ThrowsMessage<IndexError>(StrEq("Plain has no row 1 2 9")));

  // A table with three keys refuses InitBinByIL without logging anything and keeps the rows it
  // had.
  EXPECT_FALSE(three.InitBinByIL("f", FileOf({{9, 9, 9}})));
  EXPECT_TRUE(three.Has(2, 1, 1));
  EXPECT_THAT(log.Errors(), IsEmpty());
}

TEST_F(TableTest, TextAndUnsignedKeysHaveTheirOwnOrder) {
  KeyedTable<ExampleDesc, &ExampleDesc::name> byName;
  KeyedTable<ExampleDesc, &ExampleDesc::mask> byMask;
  const char* rows = "name\tmask\nb\t4294967295\nAb\t1\n\t2\nab\t3\nA\t4";
  LoadRows(byName, rows);
  LoadRows(byMask, rows);

  // Case matters only between otherwise equal texts, where lower case comes first, so "ab"
  // precedes "Ab" and both precede "b". Lookup is still exact: "AB" finds nothing.
  EXPECT_THAT(byName.ItemTable(), ElementsAre(Key(""), Key("A"), Key("ab"), Key("Ab"), Key("b")));
  EXPECT_EQ(byName.GetConfig("Ab")->mask, 1u);
  EXPECT_FALSE(byName.GetConfig("AB"));
  // As a signed number 4294967295 would be -1 and come first. Unsigned it comes last, and
  // NumberKey turns -1 into that same key.
  EXPECT_EQ(byMask.ItemTable().rbegin()->second->name, "b");
  const TableKey negative[] = {byMask.NumberKey(0, -1)};
  EXPECT_TRUE(byMask.FindRow(negative));
}

TEST_F(TableTest, KeyOnlyLoadReadsUpToTheLastKeyAndFillsRowsInPlace) {
  const auto file = FileOf({{1, 2, 3, 4}, {5, 6, 7, 8}});
  one.SetReadKeyOnlyInit(true);
  one.InitBin("f", file);

  const auto row = one.ItemTable().at(5);
  // Reading stops after the last key column, here a, so b is still zero. GetConfig later fills the
  // same object, and pointers taken earlier see the values.
  EXPECT_EQ(row->b, 0);
  EXPECT_EQ(one.GetConfig(5), row);
  EXPECT_EQ(row->value, 8);

  // With this switch ItemTable itself completes the pending rows, so no GetConfig is needed first.
  one.SetItemTableReadsPending(true);
  one.InitBin("f", file);
  EXPECT_EQ(one.ItemTable().at(1)->value, 4);

  // The keys a and c have b between them, so the key-only pass runs through c and leaves only
  // value pending.
  KeyedTable<Plain, &Plain::a, &Plain::c> gapped;
  gapped.SetReadKeyOnlyInit(true);
  gapped.InitBin("f", file);
  EXPECT_EQ(gapped.GetGroup(5)->at(7)->value, 8);
}

TEST_F(TableTest, BudgetEndingOnTheLastRowCompletesAtOnceOnlyWithOneKey) {
  const auto file = FileOf({{5, 0, 0, 50}, {4}, {3}, {2}, {1, 0, 0, 10}});
  for (Table* table : std::initializer_list<Table*>{&one, &two, &three}) {
    table->InitBin("f", file);
    // Without key-only loading there is nothing pending, so the call returns 0 and the table does
    // not count as completely read.
    EXPECT_EQ(table->AsynReadBin(9), 0);
    EXPECT_FALSE(table->IsAllRead());

    table->SetReadKeyOnlyInit(true);
    table->InitBin("f", file);
    const TableKey alreadyRead[] = {TableKey(2)};
    // Fetching the group of key 2 completes that row ahead of time, which leaves four of the five
    // pending.
    table->Group(alreadyRead);
    EXPECT_EQ(table->AsynReadBin(0), 0);
    // Pending rows are completed in key order, and rows already read cost no budget: this call
    // takes 1 and 3, the next takes 4 and 5. That is why row 1, last in the file, is filled while
    // row 5 is not.
    EXPECT_EQ(table->AsynReadBin(2), 2);
    if (table == &one) {
      EXPECT_EQ(one.ItemTable().at(1)->value, 10);
      EXPECT_EQ(one.ItemTable().at(5)->value, 0);
    }
    EXPECT_EQ(table->AsynReadBin(2), 2);
    // The last budget was used up exactly. One key notices the end at once; several keys need a
    // further call, which reads 0 rows.
    EXPECT_EQ(table->IsAllRead(), table == &one);
    EXPECT_EQ(table->AsynReadBin(1), 0);
    EXPECT_TRUE(table->IsAllRead());

    table->InitBin("f", FileOf({}));
    // Even an empty table needs one call before it counts as read, and a budget of zero is enough.
    EXPECT_FALSE(table->IsAllRead());
    EXPECT_EQ(table->AsynReadBin(0), 0);
    EXPECT_TRUE(table->IsAllRead());
  }
}

TEST_F(TableTest, ReloadReplacesViewsAndALeaseKeepsTheOldRows) {
  two.InitBin("f", FileOf({{1, 1, 0, 10}}));
  // Taken before the reload, the lease keeps the replaced generation alive. Group pointers do not
  // own their rows: oldGroup is still in scope when the generation expires, so it must not be used
  // after the lease ends.
  std::optional<TableLease> lease(std::in_place);
  const auto oldGroup = two.GetGroup(1);
  const std::weak_ptr oldRows = two.Generation();

  two.InitBinByIL("f", FileOf({{1, 1, 0, 20}}));

  EXPECT_EQ(two.GetGroup(1)->at(1)->value, 20);
  ASSERT_FALSE(oldRows.expired());
  EXPECT_EQ(oldGroup->at(1)->value, 10);
  lease.reset();
  EXPECT_TRUE(oldRows.expired());
}

TEST_F(TableTest, ListsKeepFileOrderFromBinaryAndText) {
  const auto file = FileOf({{7, 0, 0, 4}, {3, 0, 0, 3}, {7, 0, 0, 2}, {7, 0, 0, 2}});
  // A list has no keys to stop at, so the switch has no effect and rows are read in full.
  list.SetReadKeyOnlyInit(true);
  EXPECT_THAT([&] { list.FirstRow(); }, ThrowsMessage<IndexError>(HasSubstr("Plain")));

  EXPECT_TRUE(list.InitBin("f", file));
  EXPECT_TRUE(grouped.InitBin("f", file));
  EXPECT_THAT(Values(list.ItemTable()), ElementsAre(4, 3, 2, 2));
  EXPECT_THAT(Values(*grouped.GetGroup(7)), ElementsAre(4, 2, 2));
  EXPECT_FALSE(grouped.GetGroup(5));
  EXPECT_THAT(log.Errors(), IsEmpty());

  // Text columns are matched by title, in whatever order they come. The missing c is logged but
  // does not fail the load, and the new rows replace those of the binary file.
  EXPECT_TRUE(grouped.Init("t", "value\tb\ta\ntypes\n9\t0\t5\n"));
  EXPECT_THAT(grouped.ItemTable(), ElementsAre(Key(5)));
  EXPECT_THAT(Values(*grouped.GetGroup(5)), ElementsAre(9));
  EXPECT_THAT(log.Errors(), ElementsAre("TabFile: read data error, file:t, colName:c"));
}

TEST_F(TableTest, ColumnsMustFitButExtraOnesAndTitlesDoNotMatter) {
  using enum CellType;
  // Columns are matched by position and type: UInt fits a signed member of the same size, and the
  // fifth column is passed over.
  EXPECT_TRUE(one.InitBin("f", FileWith({Int, Int, UInt, Int, Text})));
  EXPECT_EQ(one.GetConfig(2)->c, 20);

  // In turn: a column too few, a 64-bit column where 32 bits are expected, and a row length one
  // byte short.
  for (const auto& file :
       {FileWith({Int, Int, Int}), FileWith({Int, Long, Int, Int}), HeaderOnly(kPlainRowBytes - 1, 1)}) {
    for (Table* table : std::initializer_list<Table*>{&one, &list}) {
      for (const auto load : {&IConfigManager::InitBin, &IConfigManager::InitBinByIL}) {
        log.Clear();
        EXPECT_FALSE((table->*load)("f", file));
        EXPECT_EQ(table->GetErrorCount(), 1);
        // The table with one key held two rows from the load above, so a file that does not fit
        // also clears the old rows.
        EXPECT_THAT(table->AllRows().children, IsEmpty());
        EXPECT_THAT(log.Errors(), ElementsAre(HasSubstr("PlainMgr")));
      }
    }
  }
  // The claimed body would take 16 * 2147483647 = 34359738352 bytes, more than 32 bits can count.
  // This ends in an exception, not in a false result.
  EXPECT_THROW(one.InitBin("f", HeaderOnly(kPlainRowBytes, std::numeric_limits<int32_t>::max())), DataError);
}

TEST_F(TableTest, RowsOfNoBytesStopOnlyAGroupedList) {
  const auto file = HeaderOnly(0, 2);

  EXPECT_FALSE(grouped.InitBinByIL("f", file));
  EXPECT_THAT(log.Errors(), ElementsAre("Failed to init TabManager:PlainMgr, read line error, line: 0"));
  for (Table* table : std::initializer_list<Table*>{&one, &two, &list}) {
    EXPECT_TRUE(table->InitBinByIL("f", file));
    EXPECT_EQ(table->GetErrorCount(), 2);
    EXPECT_FALSE(table->InitBin("f", file));
  }
}

}  // namespace
}  // namespace Brask
