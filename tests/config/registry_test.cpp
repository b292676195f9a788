/*
 * Exercises the path from handed-in file bytes through the registry into the table managers. A
 * test first gives the registry its own rows, then fills the remaining tables with empty files,
 * and finally reads everything or a single file. Results are judged by the rows in the managers,
 * by LoadedConfig and by the exact log lines. Registry, managers and log level are shared by the
 * whole process, so the fixture resets them around a test.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include "config/battle/monster_base_desc.h"
#include "config/catalogue.h"
#include "config/game_config_mgr.h"
#include "config/hero/hero_desc.h"
#include "core/base/error.h"
#include "core/table/tab_bin_writer.h"
#include "tests/support/config/table_rows.h"
#include "tests/support/log_capture.h"

namespace Brask {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::StartsWith;

// Sets make repeats visible: a member listed twice in one row type shares an offset and shrinks
// that set below the number of columns. A table listed twice would leave the count of names alone
// but raise the column total.
TEST(CatalogueTest, HoldsEveryTableOnceWithEveryMemberListedOnce) {
  std::set<std::string_view> names;
  size_t columnCount = 0;
  for (const auto& table : TableCatalogue::Instance().Tables()) {
    names.insert(table->Name());
    std::set<size_t> offsets;
    for (const RowColumn& column : table->Type().layout.columns) offsets.insert(column.offset);
    EXPECT_EQ(offsets.size(), table->Type().layout.columns.size()) << table->Name();
    columnCount += offsets.size();
  }

  EXPECT_EQ(names.size(), 198u);
  EXPECT_EQ(columnCount, 5252u);
  // Catalogue names are those of the row types, without the Mgr suffix.
  EXPECT_THROW(TableNamed("SpellDescMgr"), ArgumentError);
}

class RegistryTest : public testing::Test {
 protected:
  RegistryTest() { ResetTables(); }
  // The destructor body runs while the members are still alive, so the log level saved at
  // construction can be put back here.
  ~RegistryTest() override {
    ResetTables();
    TraceLog::SetLogLevel(logLevel);
  }

  static GameConfigMgr& Registry() { return GameConfigMgr::Instance(); }

  void HandInMonsters(std::string_view text) {
    Registry().SetFileContentByte("MonsterBaseDesc.bin", TableFile(monsters, text));
  }

  // Files without rows for the tables that have none yet.
  static void HandInTheRest(std::string_view except = {}) {
    for (const auto& table : TableCatalogue::Instance().Tables()) {
      if (table->Name() == except) continue;
      // Bytes handed in earlier for the same file win over these empty ones, so a test has to hand
      // in its own rows before it calls this function.
      Registry().SetFileContentByte(table->FileName(), TabBinWriter(table->Type().layout.columns).Bytes());
    }
  }

  LogCapture log;
  const int32_t logLevel = TraceLog::GetLogLevel();
  MonsterBaseDescMgr& monsters = MonsterBaseDescMgr::Instance();
};

TEST_F(RegistryTest, ListsTheBattlesFilesAndPassesOnTheKeyOnlySwitch) {
  GameConfigRegisterSvc::m_readKeyOnly = true;

  const std::vector<std::string> files = Registry().GetFileList();

  EXPECT_EQ(std::set(files.begin(), files.end()).size(), 100u);
  EXPECT_EQ(files.front(), "HeroDesc.bin");
  EXPECT_EQ(files[46], "SpellDesc.bin");
  EXPECT_EQ(files.back(), "ArenaExplorationDailyRuleDesc.bin");
  int keyOnly = 0;
  // The switch does not reach the whole list: 21 managers take it over, the others go on reading
  // full rows.
  for (const ConfigRegistration& entry : Registry().allConfigMgr()) keyOnly += entry.manager.get().IsReadKeyOnly();
  EXPECT_EQ(keyOnly, 21);
}

TEST_F(RegistryTest, KeyOnlyRowsArePendingInItemTableExceptInHeroAndEquipmentTables) {
  GameConfigRegisterSvc::m_readKeyOnly = true;
  HandInMonsters("monsterBaseId\tname\n4\twolf");
  Registry().SetFileContentByte("HeroDesc.bin", TableFile(TableNamed("HeroDesc"), "id\tname\n7\tknight"));
  HandInTheRest();

  Registry().ReadAllConfig();

  EXPECT_TRUE(monsters.IsReadKeyOnly());
  const auto wolf = monsters.ItemTable().at(4);
  // This has to be looked at before GetConfig, which fills the very row that wolf points to.
  EXPECT_EQ(wolf->name, "");
  EXPECT_EQ(HeroDescMgr::Instance().ItemTable().at(7)->name, "knight");
  EXPECT_EQ(monsters.GetConfig(4), wolf);
  EXPECT_EQ(wolf->name, "wolf");
}

TEST_F(RegistryTest, MissingFileIsReportedAndThePassGoesOn) {
  TraceLog::SetLogLevel(LogLevel::Debug);
  HandInMonsters("monsterBaseId\tname\n4\twolf");
  HandInTheRest("HeroDesc");

  Registry().ReadAllConfig();

  EXPECT_TRUE(Registry().LoadedConfig);
  EXPECT_EQ(monsters.Require(4).name, "wolf");
  // One missing file gives two errors, one from the byte reader and one from the pass that called
  // it. Neither keeps LoadedConfig from becoming true.
  EXPECT_THAT(log.Errors(),
              ElementsAre("GameConfigMgr.ReadConfigByte desc file HeroDesc.bin no content",
                          "GameConfigMgr.ReadAllConfig.ReadConfig Byte desc file HeroDesc.bin read failed"));
  EXPECT_THAT(log.Lines(LogLevel::Debug), ElementsAre(StartsWith("GameConfigMgr.ReadAllConfig desc file use  ms ")));
  // Success lines are written at Trace level and so do not appear at Debug.
  EXPECT_THAT(log.Lines(), testing::Not(Contains(testing::EndsWith("read success"))));
}

TEST_F(RegistryTest, UnparsableFileStopsThePass) {
  // Three bytes are too few for a header, which throws instead of returning a failure.
  // SpellDesc.bin comes before the monsters in the file list, so their row is never read.
  Registry().SetFileContentByte("SpellDesc.bin", {1, 2, 3});
  HandInMonsters("monsterBaseId\n4");
  HandInTheRest();

  EXPECT_THROW(Registry().ReadAllConfig(), DataError);

  EXPECT_FALSE(Registry().LoadedConfig);
  EXPECT_THAT(monsters.ItemTable(), IsEmpty());
}

TEST_F(RegistryTest, BytesAreDroppedOnlyAfterAFaultlessRead) {
  TraceLog::SetLogLevel(LogLevel::Trace);
  HandInMonsters("monsterBaseId\n4");
  log.Clear();
  Registry().ReadOneConfig("MonsterBaseDesc.bin");
  // The successful read has already dropped the bytes, so a reload finds no content until the file
  // is handed in again.
  Registry().ReloadConfig(monsters);
  Registry().ReadOneConfig("Other.bin");
  EXPECT_THAT(log.Lines(), ElementsAre("GameConfigMgr.ReadConfig desc file MonsterBaseDesc.bin read success",
                                       "GameConfigMgr.ReloadConfig desc file MonsterBaseDesc.bin reload begin",
                                       "GameConfigMgr.ReadConfigByte desc file MonsterBaseDesc.bin no content",
                                       "GameConfigMgr.ReadConfig desc file Other.bin not in config file list "));

  HandInMonsters("monsterBaseId\n5\n5");
  // A repeated key is an error even though a table with one key finishes loading. The second
  // attempt meets the same fault instead of "no content", which shows that the bytes were kept.
  for (int attempt = 0; attempt < 2; ++attempt) {
    log.Clear();
    EXPECT_EQ(Registry().ReadConfigByte(monsters, "MonsterBaseDesc.bin"), -1);
    EXPECT_THAT(log.Errors(), ElementsAre(StartsWith("Failed to InitBin")));
  }

  // The file is well formed but has another table's columns, so it is the fit to the monster rows
  // that fails.
  Registry().SetFileContentByte("Tips.bin", TableFile(TableNamed("PropTipTypeDesc"), "PropID"));
  EXPECT_EQ(Registry().ReadConfigByte(monsters, "Tips.bin"), -1);
  EXPECT_EQ(log.Errors().back(), "GameConfigMgr.ReadConfigByte desc file Tips.bin read failed, content.length: 41");
}

}  // namespace
}  // namespace Brask
