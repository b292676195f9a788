/*
 * Pins down how a battle is decided and how it is set up. Most tests build a small scene, force
 * the frame count, stage or record fields, and ask for the result at once instead of playing the
 * battle. The stage supplies the defaults and the record of the battle can override some of them,
 * so the order in which rules are consulted matters as much as the rules. The last tests cover
 * start buffs, tower buffs and the list of heroes that fight automatically.
 */
#include "battle/host/frame/battle_control.h"

#include "battle/host/frame/finish_rules.h"
#include "battle/host/record/statistics_records.h"
#include "config/world/hundred_tower_event_desc.h"
#include "tests/support/battle/scene.h"

namespace Brask {
namespace {

using namespace testing;
using enum BattleResultType;

class FlowTest : public BattleTest {
 protected:
  // With no finish hook in the script, the result comes from the built-in rules under test.
  FlowTest() { scene.script._GetBattleFinishType = nullptr; }

  BattleResultType Result() { return BattleControl::GetBattleFinishedType(scene.battle()); }
  BattleInfoAll& Record() { return *scene.battle().initBattleData; }

  static std::vector<std::pair<int32_t, int32_t>> BuffsAndLayers(const BattleHero& hero) {
    std::vector<std::pair<int32_t, int32_t>> buffs;
    for (const auto& buff : hero.buffList) buffs.emplace_back(buff->DescId, buff->ChangeLayer);
    return buffs;
  }
};

TEST_F(FlowTest, NoResultBeforeFrame31) {
  scene.Hero();
  scene.Frames(30);
  EXPECT_EQ(scene.battle().finishType, None);

  // Side B is empty, so the battle is won as soon as results are allowed. Of the five frames only
  // one is shown: the count stops at 31 and the end is sent once.
  scene.Frames(5);
  EXPECT_EQ(scene.battle()._showFrame, 31);
  ASSERT_THAT(scene.Outputs<BattleEndOutput>(BattleIOType::BattleEnd), SizeIs(1));
  EXPECT_EQ(scene.battle().battleStats->Result, 1);
}

TEST_F(FlowTest, TimeOutComesBeforeAWinAndAlwaysWinAfterBoth) {
  scene.Hero();
  // At 33 ms a frame, 2727 frames make 89,991 ms, just under the default limit of 90 seconds;
  // frame 2728 reaches 90,024 ms. Side B is empty in both cases, so the second result shows that
  // the time limit is checked before the win.
  scene.battle()._showFrame = 2727;
  EXPECT_EQ(Result(), Success);
  scene.battle()._showFrame = 2728;
  EXPECT_EQ(Result(), FailedTimeout);

  scene.stage.AlwaysWin = 1;
  EXPECT_EQ(Result(), Success);
  // The record's -1 cancels the AlwaysWin of the stage, and the time-out shows again.
  Record().AbTestMainlandAlwaysWin = -1;
  EXPECT_EQ(Result(), FailedTimeout);
}

TEST_F(FlowTest, SceneMayHaveATimeLimitOfItsOwn) {
  scene.stage.sceneNum = 2;
  // Scene numbers count from 1. Scene 1 has an entry of 0 and falls back to 90, scene 2 gets its
  // 120, and scene 3 gets 90 despite the entry of 60 because sceneNum is 2. Number 0 also gets the
  // default.
  scene.stage.groupTimeLimit = {0, 120, 60};
  for (const auto& [number, seconds] : {std::pair{0, 90}, {1, 90}, {2, 120}, {3, 90}}) {
    EXPECT_EQ(BattleControl::GetMainlandDescTimeLimit(scene.stage, number), seconds) << number;
  }
}

TEST_F(FlowTest, ArenaTimeOutComparesHeroesAndATieGoesToSideA) {
  scene.record.Type = CSBattleType::Arena;
  scene.stage.pvpWin = 1;
  auto& ours = scene.Hero();
  // Side B has a hero and a summon against a single hero, yet the sides tie, so the summon does
  // not count in the comparison.
  scene.Summon(scene.Hero({.side = BattleSide::SideB}));
  scene.battle()._showFrame = 3000;
  EXPECT_EQ(Result(), Success);

  BattleHeroExt::SetHp(ours, 999);
  EXPECT_EQ(Result(), Failed);
}

TEST_F(FlowTest, ConditionsOfTheStageAndTheRecord) {
  constexpr int32_t kAlive = 7;
  constexpr int32_t kAbsent = 8;
  scene.Hero();
  scene.Monster({.descId = kAlive});
  // Each row sets the win condition of the stage, the type in the record that may override it, and
  // a fail condition on an id. Type 1 is met when no creature with that id is left. Row 1 meets
  // both conditions and the win goes first; in row 2 the record's -1 switches the win off; in row
  // 5 the record's 4 replaces the stage's 2, and effectWin then decides.
  const struct {
    int32_t winType, winParam, recordType, failParam;
    bool effectWin;
    BattleResultType result;
  } cases[] = {
      {1, kAlive, 0, kAlive, false, None},   {1, kAbsent, 0, kAbsent, false, Success},
      {1, kAbsent, -1, kAlive, false, None}, {1, kAlive, 0, kAbsent, false, Failed},
      {2, kAbsent, 0, kAlive, true, None},   {2, kAlive, 4, kAlive, true, Success},
      {6, 0, 0, kAlive, true, None},
  };
  for (const auto& c : cases) {
    scene.stage.passConditionType = c.winType;
    scene.stage.passConditionParam = c.winParam;
    scene.stage.failConditionType = 1;
    scene.stage.failConditionParam = c.failParam;
    Record().AbTestMainlandWinCondition.Type = c.recordType;
    scene.battle().effectWin = c.effectWin;
    // The pointer difference prints the index of the failing row.
    EXPECT_EQ(Result(), c.result) << &c - cases;
  }
}

TEST_F(FlowTest, EmptySideBDoesNotWinWhileANamedKillOrAGroupIsPending) {
  // With nobody on either side the battle is lost, so an empty side A is checked before an empty
  // side B.
  EXPECT_EQ(Result(), Failed);
  scene.Hero();
  scene.stage.passConditionType = 5;
  EXPECT_EQ(Result(), None);

  scene.stage.passConditionType = 0;
  scene.battle().monsterGroupInfos.push_back(MakeShared<MonsterGroupInfo>());
  EXPECT_EQ(Result(), None);
}

TEST_F(FlowTest, TowerDefenceIsWonOnlyOnceTheLastWaveHasSpawned) {
  scene.Hero();
  BattleObj& battle = scene.battle();
  battle.combatType = MainlandCombatType::TowerDefense;
  // Far beyond the ordinary limit of 2728 frames, so the None below also shows that this combat
  // type does not time out there.
  battle._showFrame = 9000;
  battle.tdData = MakeShared<TDData>(TDData{.waves = {{}, {.spawns = {{}}}}});
  EXPECT_EQ(Result(), None);
  // The last wave has been reached, but its single spawn is still due; only spawnIndex 1 completes
  // it.
  battle.tdData->waveIndex = 1;
  EXPECT_EQ(Result(), None);
  battle.tdData->waves[1].spawnIndex = 1;
  EXPECT_EQ(Result(), Success);
}

TEST_F(FlowTest, StartBuffsComeFromTheRecordTheStageAndTheBoss) {
  for (int32_t id = 1; id <= 7; ++id) AddBuffRow({.id = id, .layerMax = 9});
  scene.record.BuffIdsA = {1, 2};
  // Layers pair with buff ids by position: buff 1 gets 3 layers, and buff 2, which has no entry,
  // gets 1.
  scene.record.BuffIdsLayerA = {3};
  scene.record.BuffIdsB = {3};
  scene.record.AbTestBuffAddSign = 1;
  scene.record.AbTestBuffAdds = {0, 4};
  // These layers belong to the boss buffs. Buff 6 has 0 and is not added, while buff 7 gets 2. Ids
  // of 0 in the lists around are skipped too.
  scene.record.BuffLayer = {0, 2};
  scene.stage.mainlandType = 1000;
  scene.stage.addBuffIdA = {5};
  scene.stage.addBuffIdB = {0, 5};
  scene.stage.bossBuffId = {6, 7};
  auto& hero = scene.Hero();
  auto& minion = scene.Monster();
  auto& boss = scene.Monster({.isBoss = true});

  BattleControl::InitMainlandAddBuff(scene.battle());

  EXPECT_THAT(BuffsAndLayers(hero), ElementsAre(Pair(1, 3), Pair(2, 1), Pair(4, 1)));
  EXPECT_THAT(BuffsOf(minion), ElementsAre(3, 5));
  EXPECT_THAT(BuffsAndLayers(boss), ElementsAre(Pair(3, 1), Pair(5, 1), Pair(7, 2)));
}

TEST_F(FlowTest, TowerBuffsAreFilteredAndAMissingRowIsPassedOver) {
  AddBuffRow({.id = 1});
  AddBuffRow({.id = 2});
  auto& hero = scene.Hero();
  const int32_t race = ToInt(hero.race);
  // The last number of each entry is the race it applies to, so buff 1 fits this hero and buff 2
  // does not.
  AddRow(HundredTowerBuffLibDesc{.groupId = 1, .index = 2, .hTAddBuff = {{{1, 1, 2, race}, {2, 1, 2, race + 1}}}});

  // The pair 9, 9 has no row. It is logged, and the loop still goes on to the next pair.
  BattleControl::HundredTowerAddBuff(hero, {{9, 9}, {1, 2}});

  EXPECT_THAT(BuffsOf(hero), ElementsAre(1));
  EXPECT_THAT(scene.TakeErrors(), ElementsAre("BattleControl.HundredTowerAddBuff error HundredTower 9 9"));
}

TEST_F(FlowTest, AutomaticFightingTakesSideAsCommandersThenHeroes) {
  auto& hero = scene.Hero();
  scene.Summon(hero);
  scene.Commander({.side = BattleSide::SideB});
  // Created after the hero but listed before him. The hero's summon and the commander of side B
  // are left out.
  auto& commander = scene.Commander();

  BattleControl::SetBattleAutoFight(scene.battle(), true, {});
  EXPECT_THAT(scene.battle().autoFightHeroes, ElementsAre(commander.objId, hero.objId));
  // When switched off, the list passed in replaces the old one as it stands.
  BattleControl::SetBattleAutoFight(scene.battle(), false, {42});
  EXPECT_THAT(scene.battle().autoFightHeroes, ElementsAre(42));
}

}  // namespace
}  // namespace Brask
