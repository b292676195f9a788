/*
 * Checks the battle tables: their columns, how array columns reach their slots, and how rows are
 * grouped, shared, cloned and added. Some tests load a generated table in which a cell holds its
 * own column number, others add single rows by hand. Groups come from the manager and refer to its
 * rows, so the tests also follow what happens to a group when rows are added or the tables are
 * reset.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "config/battle/legacy_spell_effect_desc.h"
#include "config/battle/mainland_pos_group_desc.h"
#include "config/battle/monster_base_desc.h"
#include "config/battle/monster_group_desc.h"
#include "config/battle/monster_kill_score_desc.h"
#include "config/battle/spell_buff_desc.h"
#include "config/battle/spell_cast_sequence_desc.h"
#include "config/battle/spell_desc.h"
#include "config/battle/spell_effect_desc.h"
#include "core/base/error.h"
#include "tests/support/config/table_rows.h"
#include "tests/support/config/table_shape.h"

namespace Brask {
namespace {

using testing::ElementsAre;
using testing::Key;

class BattleTablesTest : public testing::Test {
 protected:
  // The body runs after each test, while the reference below is still usable, and clears the rows
  // for the next one.
  ~BattleTablesTest() override { ResetTables(); }

  NewSpellEffectDescMgr& effects = NewSpellEffectDescMgr::Instance();
};

TEST_F(BattleTablesTest, ColumnsMatchTheFiles) {
  // The count covers array columns one by one: MonsterGroupDesc has 12, of which the ten ids end
  // with monsterId_10_9.
  ExpectColumns({
      {"SpellDesc", 138, "id", "isCanSelectMoribund"},
      {"SpellEffectDesc", 363, "id", "effectDesc_9_hitIdxType"},
      {"NewSpellEffectDesc", 40, "id", "hitIdxType"},
      {"SpellEffectTargetCondition", 22, "id", "targetCond_4_Param3"},
      {"SpellCastSequenceDesc", 54, "sequenceId", "castSpellId_20_19"},
      {"SpellBuffDesc", 89, "id", "active_param2_10_9"},
      {"SpellBuffGroupDesc", 13, "groupId", "spellId_10_9"},
      {"SpellBuffLayerSpecialValueDesc", 3, "buffId", "value"},
      {"SpellBuffEffectDmgByAttackedDesc", 4, "buffId", "damage"},
      {"MonsterBaseDesc", 76, "monsterBaseId", "GemInfluencedRate"},
      {"MonsterPropDesc", 30, "monsterPropId", "baseMagDef"},
      {"MonsterFeatureDesc", 27, "monsterFeatureId", "coeffSpellRes"},
      {"MonsterGroupDesc", 12, "groupId", "monsterId_10_9"},
      {"MonsterDynRatioDesc", 30, "mainlandID", "npcPropId"},
      {"MonsterDynLevelDesc", 6, "id", "id2"},
      {"SummonSpellMapDesc", 3, "descId", "creatorSpellId"},
      {"HeroPhantomDesc", 4, "level", "featureId"},
      {"MonsterKillScoreDesc", 677, "mainlandId", "Team_60_bufflayer_4_3"},
      {"BattleSpecialStatisticsDesc", 10, "HeroId", "param6"},
      {"BattleParamDesc", 18, "version", "freezeOtherLimit"},
      {"CalPowerParamDesc", 20, "atk", "TotalHeal"},
      {"RaceDamageCounterDesc", 15, "race", "dstRace_6_cri"},
      {"CSPropIDTypeDesc", 6, "type", "ModuleIds_4_3"},
      {"PropTipTypeDesc", 2, "PropID", "TipType"},
      {"MainlandPosGroupDesc", 25, "id", "randomMaxRadius"},
  });
}

TEST_F(BattleTablesTest, ArraySlotsComeFromTheirColumns) {
  for (const char* table : {"SpellDesc", "SpellEffectDesc", "SpellCastSequenceDesc", "SpellBuffDesc", "MonsterBaseDesc",
                            "MonsterKillScoreDesc", "MainlandPosGroupDesc"}) {
    // Cells hold their column number counted from 1, so an expected value below says which column
    // a member was read from. The first key is different: it tells the two rows apart as 1 and 2.
    LoadColumnNumbers(table);
  }

  for (const int32_t id : {1, 2}) {
    // The second key is 2 because it is read from the second column.
    EXPECT_EQ(SpellDescMgr::Instance().Require(id, 2).dmgRevise[2].dmgRate, 101);
    EXPECT_EQ(SpellEffectDescMgr::Instance().Require(id, 2).effectDesc[3].hitIdx[2], 145);
    EXPECT_EQ(SpellCastSequenceDescMgr::Instance().Require(id, 2).targetStage[1], 8);
    EXPECT_EQ(SpellCastSequenceDescMgr::Instance().Require(id, 2).interval[1], 17);
    EXPECT_EQ(SpellBuffDescMgr::Instance().Require(id, 2).remove_layer[0], 40);
    EXPECT_EQ(SpellBuffDescMgr::Instance().Require(id, 2).active_event[9], 87);
    EXPECT_EQ(MonsterBaseDescMgr::Instance().Require(id).spellLv[0], 21);
    // Teams are numbered from 0 in the titles, so index 60 is the one whose columns end the table:
    // its first wave is column 667 of 677.
    EXPECT_EQ(MonsterKillScoreDescMgr::Instance().Require(id, 2).team[60].wave[0], 667);
    EXPECT_EQ(MainlandPosGroupDescMgr::Instance().Require(id, 2).posZ[0], 10);
  }
}

TEST_F(BattleTablesTest, UsedSlotsStayInsideTheArray) {
  // The row's own num is not trusted as a length: below 0 it counts as 0, and above the ten slots
  // it counts as 10.
  EXPECT_EQ((MonsterGroupDesc{.num = -1}.UsedMonsterIds().size()), 0u);
  EXPECT_EQ((MonsterGroupDesc{.num = 3}.UsedMonsterIds().size()), 3u);
  EXPECT_EQ((MonsterGroupDesc{.num = 11}.UsedMonsterIds().size()), 10u);
}

TEST_F(BattleTablesTest, EffectGroupsShareTheTablesRowsAndOutliveAReload) {
  AddRow(NewSpellEffectDesc{.id = 7, .level = 1, .effectNo = 1});
  // This row is added after effect 1, so finding 0 first in the group shows that groups are
  // ordered by effect number.
  const auto& first = AddRow(NewSpellEffectDesc{.id = 7, .level = 1, .effectNo = 0, .param1 = 5});
  AddRow(NewSpellEffectDesc{.id = 7, .level = 2, .effectNo = 1});

  const auto group = effects.GetGroup(7, 1);
  EXPECT_THAT(std::vector(group->begin(), group->end()), ElementsAre(Key(0), Key(1)));
  // The addresses are equal, so the group refers to the table's row and does not copy it.
  EXPECT_EQ(group->at(0).get(), &first);
  // Each call builds a new group object, so groups cannot be compared by pointer to tell whether
  // they hold the same rows.
  EXPECT_NE(effects.GetGroup(7, 1), group);
  // Only groups made by CloneGroup have rows that may be changed; for others FindClone gives
  // nothing.
  EXPECT_FALSE(group->FindClone(0));
  EXPECT_THROW(group->at(2), IndexError);
  EXPECT_FALSE(effects.GetGroup(7, 3));
  EXPECT_EQ(effects.GetGroupKey1(group.get()), 7);
  // The level 2 group belongs to id 7 too, but the search by group does not find it and answers
  // -1, as it does for null.
  EXPECT_EQ(effects.GetGroupKey1(effects.GetGroup(7, 2).get()), -1);
  EXPECT_EQ(effects.GetGroupKey1(nullptr), -1);

  // A weak pointer does not keep the rows alive, so if it has not expired after the reset, the
  // group is what holds them.
  const std::weak_ptr rows = effects.Generation();
  ResetTables();
  ASSERT_FALSE(rows.expired());
  EXPECT_EQ(group->at(0)->param1, 5);
}

TEST_F(BattleTablesTest, ClonedEffectsLoseSixColumnsAndChangeAlone) {
  LoadColumnNumbers("NewSpellEffectDesc");

  // The keys are the row's id and two column numbers: level is column 2 and the effect number is
  // column 3, hence the 3 used below.
  const auto clones = effects.CloneGroup(*effects.GetGroup(1, 2));

  std::vector<std::string> lost;
  for (const RowColumn& column : effects.Type().layout.columns) {
    // No loaded cell is 0, so a 0 in the clone marks a column that was not carried over.
    if (CellAt<int32_t>(clones->at(3).get(), column.offset) == 0) lost.push_back(column.title);
  }
  EXPECT_THAT(lost, ElementsAre("id", "level", "effectNum", "selectDead", "CountLargeSummoner", "targetCondMulti"));
  clones->FindClone(3)->param1 = -1;
  EXPECT_EQ(clones->at(3)->param1, -1);
  // The table's row still holds its column number, 20, after the clone was set to -1.
  EXPECT_EQ(effects.Require(1, 2, 3).param1, 20);
}

TEST_F(BattleTablesTest, AddedRowsShowInGroupsThatWereAlreadyBuilt) {
  AddRow(SpellDesc{.id = 1, .level = 1, .cd = 5});
  // Asking for the count first makes the manager build its groups, so the rows added next have to
  // reach groups that already exist.
  EXPECT_EQ(SpellDescMgr::Instance().GetCountKey1(1), 1);

  AddRow(SpellDesc{.id = 1, .level = 2});
  // A second row with the same keys takes the place of the first: the count rises to 2 and not 3,
  // and cd becomes 6.
  AddRow(SpellDesc{.id = 1, .level = 1, .cd = 6});

  EXPECT_EQ(SpellDescMgr::Instance().GetCountKey1(1), 2);
  EXPECT_EQ(SpellDescMgr::Instance().Require(1, 1).cd, 6);
}

}  // namespace
}  // namespace Brask
