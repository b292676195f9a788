/*
 * Checks what scripts see of the configuration tables: loading, look-ups by key, groups, arrays
 * and the errors for misuse. Offer turns tab-separated text, with column titles in its first line,
 * into a table file and leaves it beside the table's manager in Lua globals. The scripts must then
 * call InitBin before they can find any rows. Depending on the table, rows are reached by one key,
 * by two keys, or as lists of rows that share a key.
 */
#include "config/catalogue.h"
#include "tests/support/client/client_test.h"
#include "tests/support/config/table_rows.h"

namespace Brask {
namespace {

class TableBindingTest : public ClientTest {
 protected:
  TableBindingTest() { StartClient(); }

  // Sets the globals `manager` and `file`.
  void Offer(const std::string& table, std::string_view rows) const {
    SetGlobal("file", TableFile(TableNamed(table), rows));
    RunLua("manager = Brask." + table + "Mgr.Instance");
  }

  void OfferGiftBags() const {
    // The rows are chosen for their edges: a price beyond the signed 32-bit range, a negative
    // second key listed after a larger one, and a column that fills only element 4 of the array
    // giveItem.
    Offer("GiftBagSystemDesc",
          "giftBagType\tgiftBagId\titemName\toriginalPrice\tgiveItem_4_count\n"
          "1\t30\tchest\t4000000000\t7\n1\t-5\tpouch\t10\t0\n2\t1\tcrate\t20\t0");
  }
};

TEST_F(TableBindingTest, ScriptsLoadATableAndReadRowsArraysAndGroups) {
  OfferGiftBags();
  EXPECT_EQ(RunLua("return manager:InitBin('bags', file), manager:GetErrorCount()"), "true 0");

  EXPECT_EQ(RunLua(R"(
    row = manager:GetConfig(1, 30)
    return row.itemName, row.originalPrice, row.giveItem[4].count, row.giveItem.Length, row:GetKey2(), row.unknown)"),
            "chest 4000000000 7 5 30 nil");
  // Groups are walked in key order and not in file order, so -5 comes before 30.
  EXPECT_EQ(RunLua(R"(
    local seen = {}
    for id, bag in pairs(manager:GetGroup(1)) do seen[#seen + 1] = id .. bag.itemName end
    return table.unpack(seen))"),
            "-5pouch 30chest");
  EXPECT_EQ(RunLua(R"(
    local all = manager.ItemTable
    return all.Count, all[1][30] == row, all[3], all:ContainsKey(2), manager:GetCountKey1(1), manager:Has(2, 2),
           manager:GetConfig(9, 9), manager:GetGroup(9), all:TryGetValue(7))"),
            "2 true nil true 2 false nil nil false nil");
  // The script filled its own manager; the table behind TableNamed still has no rows.
  EXPECT_FALSE(TableNamed("GiftBagSystemDesc").HasRows({}));
}

TEST_F(TableBindingTest, MisuseIsAnErrorAndARowOutlivesItsLoad) {
  OfferGiftBags();
  RunLua("manager:InitBin('bags', file) row, group = manager:GetConfig(1, 30), manager:GetGroup(2)");
  // Array elements count from 0 to 4, rows are read-only, and the number and type of keys must fit
  // the table. The failing load has to come last, because it empties the manager that the other
  // calls use.
  for (const char* misuse :
       {"return row.giveItem[5]", "return row.giveItem[-1]", "row.itemName = 'x'", "row:GetKey3()",
        "row.giveItem[0]:GetKey1()", "manager:GetConfig(1)", "manager:GetConfig(1, 'a')", "manager:GetConfig(1, 2, 3)",
        "manager:GetGroup(1, 30)", "manager:InitBin('bags', 'junk')"}) {
    EXPECT_THROW(RunLua(misuse), Lua::ScriptError) << misuse;
  }
  // The collection shows that a row and a group held by a script stay readable after the manager
  // has dropped them.
  EXPECT_EQ(RunLua("collectgarbage() return manager.ItemTable.Count, row.itemName, group[1].itemName"),
            "0 chest crate");
}

TEST_F(TableBindingTest, TextKeysAreExactAndNilIsRefusedWhereAGroupWouldBeSearched) {
  // The empty itemId is a key like any other. The walk below gives "", gem, Gem, which is neither
  // file order nor byte order, where Gem would precede gem.
  Offer("PayGroupDesc", "id\titemId\n1\tgem\n1\tGem\n1\t");
  RunLua("manager:InitBin('groups', file)");
  EXPECT_EQ(RunLua(R"(
    local seen = {}
    for itemId in pairs(manager:GetGroup(1)) do seen[#seen + 1] = '[' .. itemId .. ']' end
    return table.concat(seen), manager:GetConfig(1, '').itemId == '', manager:Has(1, 'GEM'))"),
            "[][gem][Gem] true false");
  // Group 2 does not exist, so the nil is never compared with a key. Group 1 does exist, and there
  // the same nil is an error.
  EXPECT_EQ(RunLua("return manager:GetConfig(2, nil), manager:Has(2, nil)"), "nil false");
  for (const char* misuse : {"manager:GetConfig(1, nil)", "manager:Has(1, nil)"}) {
    EXPECT_THROW(RunLua(misuse), Lua::ScriptError) << misuse;
  }

  Offer("PayItemStockCfgDesc", "itemId\tinitStock\ngem\t4");
  RunLua("manager:InitBin('stock', file)");
  EXPECT_EQ(RunLua("return manager:GetConfig('gem').initStock, manager:GetConfig('')"), "4 nil");
  for (const char* misuse : {"manager:GetConfig(nil)", "manager:Has('gem')"}) {
    EXPECT_THROW(RunLua(misuse), Lua::ScriptError) << misuse;
  }
}

TEST_F(TableBindingTest, TheTextsOfAPendingRowAreNil) {
  Offer("MonsterBaseDesc", "monsterBaseId\tname\n1\twolf\n2\tbear");
  // With key-only loading set before InitBin, a row taken from ItemTable has its number but no
  // texts yet.
  RunLua("manager:SetReadKeyOnlyInit(true) manager:InitBin('monsters', file) bear = manager.ItemTable[2]");

  EXPECT_EQ(RunLua("return bear.monsterBaseId, bear.name, manager:GetConfig(1).name"), "2 nil wolf");
  // GetConfig(1) has already completed the wolf, so one row is left to read; the bear fetched
  // earlier is completed in place.
  EXPECT_EQ(RunLua("return manager:AsynReadBin(10), manager:IsAllRead(), bear.name"), "1 true bear");
}

TEST_F(TableBindingTest, ListsCountFromZeroInFileOrder) {
  Offer("MainlandEnergyDesc", "id\n8\n3\n8");
  // Count is the number of distinct ids, 8 and 3. The two rows with id 8 remain separate, at 0 and
  // 1, and index 2 raises an error.
  EXPECT_EQ(RunLua(R"(
    manager:InitBin('energy', file)
    local rows = manager:GetGroup(8)
    return manager.ItemTable.Count, #rows, rows[1].id, rows[0] == rows[1], pcall(function() return rows[2] end) or 'error')"),
            "2 2 8 false error");
  for (const char* missing : {"manager:Has(8)", "manager:GetCountKey1(8)", "manager:GetConfig(8)"}) {
    EXPECT_THROW(RunLua(missing), Lua::ScriptError) << missing;
  }
}

TEST_F(TableBindingTest, EveryMemberOfEveryTableCanBeRead) {
  for (const auto& table : TableCatalogue::Instance().Tables()) {
    const RowLayout& layout = table->Type().layout;
    // Only the first column is supplied, so the other members must come back with a default value
    // other than nil.
    Offer(std::string(table->Name()), layout.columns[0].title + "\n1");
    // Descends through the first entry of each group until it reaches a row, however many keys the
    // table has. The iterator is called without arguments, so it has to keep its own position.
    RunLua(R"(
      manager:InitBin('table', file)
      row = manager.ItemTable
      while tostring(row) == 'Tables.Group' do row = select(2, pairs(row)()) end)");
    for (const RowMember& member : layout.members) {
      EXPECT_EQ(RunLua("return row['" + member.name + "'] ~= nil"), "true") << table->Name() << "." << member.name;
    }
  }
}

}  // namespace
}  // namespace Brask
