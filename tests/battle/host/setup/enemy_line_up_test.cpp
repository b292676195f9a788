/*
 * Checks how the enemy side of a battle is put together: which spawn row supplies the monsters,
 * where they stand, which property row they use and who is left out. Rows and the run's data are
 * set first, then SetUp builds a battle from them, so one test can go through many cases on the
 * same scene. Ids given to the rows reappear in the results and so reveal which row was picked.
 */
#include "battle/host/setup/enemy_line_up.h"

#include "config/battle/monster_prop_desc.h"
#include "config/world/ab_test_rule_desc.h"
#include "tests/support/battle/scene.h"

namespace Brask {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;
using testing::Pair;

class EnemyLineUpTest : public BattleTest {
 protected:
  EnemyLineUpTest() {
    for (const int32_t id : {70, 71, 74}) AddRow(MonsterPropDesc{.monsterPropId = id, .monsterLv = 1, .baseHP = id});
  }

  // A spawn row whose one monster has the row's id.
  static void AddSpawn(int32_t id) {
    AddMonsterRow(id);
    AddRow(MainlandSpawnDesc{
        .mainlandId = id, .monster_id = {id}, .monsterFeatureId = {Sample::Feature}, .monsterPropId = {Sample::Prop}});
  }

  // Builds a new battle on each call, so scene.battle() afterwards is the one whose slots were
  // returned.
  std::vector<int32_t> Slots() {
    std::vector<int32_t> slots;
    for (const auto monster : scene.SetUp().herosB) slots.push_back(monster->heroInfo->LineupPos);
    return slots;
  }

  BattleDungeonInfo& dungeon = scene.record.DungeonInfo;
};

TEST_F(EnemyLineUpTest, TheSceneOrTheFirstHerosRacePicksTheRow) {
  for (const int32_t key : {5, 5002, 10203, 102031, 102032, 10203002, 10205}) AddSpawn(key);
  for (const auto race : {RaceType::Ren, RaceType::Shen, RaceType::Yao}) AddHeroRow(ToInt(race)).race = ToInt(race);
  scene.record.MainlandScene = 2;
  // Several scenes come first: stage 5 in scene 2 reads row 5 * 1000 + 2. Otherwise stage 10203
  // goes by the first hero's race: hero 2 leads to 10203 * 10 + 1 and hero 3 to the next id, while
  // hero 1 and the unknown 404 keep the plain row.
  const struct {
    int32_t stage, scenes, firstHero, key;
  } cases[] = {{5, 3, 0, 5002},      {5, 1, 2, 5},           {10203, 0, 2, 102031},   {10203, 0, 3, 102032},
               {10203, 0, 1, 10203}, {10203, 0, 404, 10203}, {10203, 2, 2, 10203002}, {10205, 0, 2, 10205}};

  for (const auto& c : cases) {
    scene.battle().initBattleData->FirstDescID = c.firstHero;
    const MainlandDesc stage{.id = c.stage, .sceneNum = c.scenes};
    EXPECT_EQ(BattleInitSvc::GetMainlandSpawnWithNewbieReplaceRule(scene.battle(), stage)->mainlandId, c.key);
  }
}

TEST_F(EnemyLineUpTest, TheLowestMatchingTestRuleDecidesAndANamedRowWins) {
  for (const int32_t key : {21, 24, 30}) AddSpawn(key);
  AddRow(ABTestRuleDesc{.bitId = 1, .ruleType = 1, .param1 = Sample::Stage, .param2 = 21});
  AddRow(ABTestRuleDesc{.bitId = 2, .ruleType = 2, .param1 = Sample::Stage, .param2 = 21});
  AddRow(ABTestRuleDesc{.bitId = 4, .ruleType = 1, .param3 = Sample::Stage, .param4 = Sample::Stage});
  AddRow(ABTestRuleDesc{.bitId = 8, .ruleType = 1, .param5 = Sample::Stage, .param6 = 24});
  // Flags are bits. 9 holds rules 1 and 8, and the lower gives row 21. In 10, rule 2 is passed
  // over for its ruleType and rule 8 gives 24. In 12, rule 4 names the stage's own row and still
  // ends the search. Flags of -1 apply no rule, and a named row that doesn't exist, 404, falls
  // back to the rule.
  const struct {
    int32_t flags, named, monster;
  } cases[] = {{9, 0, 21}, {10, 0, 24}, {12, 0, Sample::Monster}, {-1, 0, Sample::Monster}, {1, 30, 30}, {1, 404, 21}};

  for (const auto& c : cases) {
    scene.record.AbTestFlag = c.flags;
    scene.record.AbTestMainlandSpawn = c.named;
    EXPECT_EQ(scene.SetUp().herosB.at(0)->DescId, c.monster) << c.flags << " " << c.named;
  }
}

TEST_F(EnemyLineUpTest, APositionRowReplacesTheSlotsPosition) {
  AddRow(MainlandSpawnPosDesc{.posId = 1, .posX = 1000, .posZ = 30000, .facing = 90});
  AddRow(MainlandSpawnPosDesc{.posId = 2, .posX = 3000, .posZ = 30000});
  // Row 2 sets no facing, so side B's 180 stays; 404 has no row, so the third monster keeps its
  // slot's position.
  scene.spawn.posId = {1, 2, 404};
  const HeroList& monsters = scene.SetUp().herosB;

  EXPECT_THAT(PosOf(*monsters[0]), Pair(1000, 30000));
  EXPECT_EQ(monsters[0]->facing, 90);
  EXPECT_EQ(monsters[1]->facing, 180);
  EXPECT_THAT(PosOf(*monsters[2]), Pair(4875, 23000));
}

TEST_F(EnemyLineUpTest, TheRunChoosesThePropertyRow) {
  // Difficulty 1 selects entry 1 for a Dungeon, whereas the fifth monster of a Wilderness takes
  // the fifth entry. Where the run supplies no usable id, or the stage type ignores the list, the
  // spawn row's own property id stays.
  const struct {
    MainlandType type;
    int32_t scenes;
    std::vector<int32_t> propIds;
    int32_t expected;
  } cases[] = {{MainlandType::Dungeon, 0, {70, 71}, 71},
               {MainlandType::Wilderness, 1, {70, 71, 0, 0, 74}, 74},
               {MainlandType::HundredTower, 0, {0, 71}, Sample::Prop},
               {MainlandType::ActivityBoss, 0, {70}, 70},
               {MainlandType::Campaign, 0, {70, 71}, Sample::Prop}};
  dungeon.Diffculty = 1;

  for (const auto& c : cases) {
    scene.stage.mainlandType = ToInt(c.type);
    scene.stage.sceneNum = c.scenes;
    dungeon.PropId = c.propIds;
    EXPECT_EQ(scene.SetUp().herosB.at(4)->propConfigId, c.expected) << ToString(c.type);
  }
}

TEST_F(EnemyLineUpTest, ADifficultyWithoutARowLeavesSideBEmptyButTheBattleStarts) {
  scene.stage.mainlandType = ToInt(MainlandType::Dungeon);
  dungeon.PropId = {70, 71};
  // Both values fall outside the two entries, one above and one below.
  for (const int32_t difficulty : {2, -1}) {
    dungeon.Diffculty = difficulty;
    EXPECT_THAT(Slots(), IsEmpty());
    EXPECT_TRUE(scene.battle().initCompleted);
    EXPECT_THAT(scene.TakeErrors(),
                ElementsAre(Format("battleInitSvc dungeon error, diffcult {0} count 2", difficulty)));
  }
}

TEST_F(EnemyLineUpTest, TheDeadLeaveTheirSlotEmpty) {
  const std::vector all = {1, 3, 4, 6, 8};
  const std::vector gap = {1, 4, 6, 8};
  // The list marks slot 3 as dead at event 5. A Campaign leaves it out only when the run is at
  // that event, a UnionHuntBoss even at event 6, and Mainline ignores the list. An Hp of 1 is
  // enough to keep slot 4.
  const struct {
    MainlandType type;
    int32_t eventId;
    std::vector<int32_t> slots;
  } cases[] = {{MainlandType::Campaign, 5, gap},
               {MainlandType::Campaign, 6, all},
               {MainlandType::UnionHuntBoss, 6, gap},
               {MainlandType::Mainline, 5, all}};
  dungeon.EnemyInfo = {.EventId = 5, .Enemys = {{.LineupPos = 3, .Hp = 0}, {.LineupPos = 4, .Hp = 1}}};

  for (const auto& c : cases) {
    scene.stage.mainlandType = ToInt(c.type);
    dungeon.DungeonEventId = c.eventId;
    EXPECT_THAT(Slots(), ElementsAreArray(c.slots)) << ToString(c.type);
  }
}

TEST_F(EnemyLineUpTest, AnAbyssEventAddsItsMonsterInTheRearWithTheFirstPropertyRow) {
  scene.stage.mainlandType = ToInt(MainlandType::Abyss);
  scene.spawn.monsterPropId[0] = 70;
  AddMonsterRow(40000);
  AddRow(MonsterFeatureDesc{.monsterFeatureId = 40000, .coeffHP = 2000});
  EXPECT_EQ(Slots().size(), 5U);

  dungeon.DungeonEventId = 1;
  EXPECT_THAT(Slots(), ElementsAre(1, 3, 4, 6, 8, 10));
  EXPECT_THAT(PosOf(*scene.battle().herosB.back()), Pair(6875, 27000));
  // Base 70 from the first property row, times the feature's 2000 thousandths.
  EXPECT_EQ(HpOf(*scene.battle().herosB.back()), 140);
}

}  // namespace
}  // namespace Brask
