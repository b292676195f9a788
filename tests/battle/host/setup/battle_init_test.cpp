/*
 * Checks that a battle record and its config rows become a battle ready to fight: creatures in
 * slots, stops, carried-over hit points, the win floor, commanders and the first outputs. Some
 * tests change the scene's record or rows first and then call SetUp, which runs the whole
 * initialisation; others build creatures by hand and call a single BattleInitSvc step. Errors are
 * read back as exact log lines, and initCompleted tells whether the battle could start.
 */
#include "battle/host/setup/battle_init.h"

#include "battle/host/record/hero_outputs.h"
#include "battle/host/record/simulator_records.h"
#include "battle/host/record/statistics_records.h"
#include "config/hero/commander_desc.h"
#include "core/math/game_utils.h"
#include "tests/support/battle/scene.h"

namespace Brask {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::Pair;

class BattleInitTest : public BattleTest {
 protected:
  static Fixed64Vector3 Pos(int32_t x, int32_t z) { return GameUtils::IntFloatToFixedPos(x, z); }
};

TEST_F(BattleInitTest, FiveAgainstFiveOpensInItsSlots) {
  BattleObj& battle = scene.SetUp();

  EXPECT_TRUE(battle.initCompleted);
  EXPECT_THAT(IdsOf(battle.herosA), ElementsAre(1, 2, 3, 4, 5));
  EXPECT_THAT(IdsOf(battle.herosB), ElementsAre(6, 7, 8, 9, 10));
  const int32_t slots[] = {1, 3, 4, 6, 8};
  // Side A fills creatures 0 to 4 and side B 5 to 9, both in the same slots: creature 7 has
  // slots[2], which is 4.
  for (int32_t i = 0; i < 10; ++i) EXPECT_EQ(battle.creatures[i]->heroInfo->LineupPos, slots[i % 5]) << i;
  EXPECT_THAT(PosOf(*battle.herosA.front()), Pair(4875, 17000));
  EXPECT_THAT(PosOf(*battle.herosB.back()), Pair(6875, 25000));
  EXPECT_EQ(HpOf(*battle.herosA.front()), 1000);
  EXPECT_EQ(HpOf(*battle.herosB.front()), 500);
  EXPECT_EQ(scene.TakeDraws(), 0);

  EXPECT_EQ(scene.OutputCodes().front(), BattleIOType::BattleInit);
  const auto entries = scene.Outputs<HeroEnterOutput>(BattleIOType::HeroEnter);
  ASSERT_EQ(entries.size(), 2U);
  EXPECT_EQ(entries[0].heros.at(0).side, BattleSide::SideA);
  EXPECT_EQ(entries[1].heros.at(0).side, BattleSide::SideB);
}

TEST_F(BattleInitTest, EveryoneStartsAsHurtByTheNearestEnemyAndATieGoesToTheEarlier) {
  BattleObj& battle = scene.SetUp();

  // Ids 1 and 6 face each other at x 4875, 2 and 7 at 8875. Ids 5 and 10 stand at 6875, equally
  // far from both, so the tie goes to 6 and 1.
  const uint32_t nearest[] = {6, 7, 6, 7, 6, 1, 2, 1, 2, 1};
  for (int32_t i = 0; i < 10; ++i) {
    EXPECT_THAT(battle.creatures[i]->hurtTimeMap, ElementsAre(Pair(nearest[i], 0))) << i;
  }
}

TEST_F(BattleInitTest, StopsAreScatteredOutsideTheMiddleLineSideAFirst) {
  scene.lineUp.enterMapOffset = 3000;
  scene.lineUp.enterMapStopDistance = 100;
  scene.lineUp.enterMapStopDistanceB = 300;
  scene.lineUp.randOffsetX = 400;
  scene.lineUp.randOffsetZ = 50;
  AddMonsterRow(Sample::Monster).enterStopTime = 700;
  BattleObj& battle = scene.SetUp();

  // A second generator with the same seed repeats the expected draws; comparing it with
  // battle.Random at the end proves their number as well as their values.
  SRandom random(Sample::Seed);
  const auto scattered = [&](int32_t x, int32_t z) {
    x += 400 - random.Next(800);
    z += 50 - random.Next(100);
    return Pos(x, z);
  };
  // A braced list is evaluated left to right, so the draws follow creature order. Slots 4 and 6
  // are in the middle line and take no draw. Side A's stops lie 100 nearer the enemy than its
  // slots (17000 becomes 17100), side B's 300 nearer (21000 becomes 20700).
  const Fixed64Vector3 stops[] = {
      scattered(4875, 17100), scattered(8875, 17100), Pos(4875, 15100), Pos(8875, 15100), scattered(6875, 13100),
      scattered(4875, 20700), scattered(8875, 20700), Pos(4875, 22700), Pos(8875, 22700), scattered(6875, 24700)};
  for (int32_t i = 0; i < 10; ++i) {
    EXPECT_EQ(*battle.creatures[i]->enterMapStopPos, stops[i]) << i;
    // Side B waits the monster row's 700 on top of the 200 that side A has.
    EXPECT_EQ(battle.creatures[i]->aiData._forceNoMoveTimeLeft, i < 5 ? 200 : 900) << i;
  }
  EXPECT_EQ(battle.Random, random);
  // Creation happens enterMapOffset behind the slot: 21000 + 3000.
  EXPECT_THAT(PosOf(*battle.herosB.front()), Pair(4875, 24000));
}

TEST_F(BattleInitTest, WithoutASlotOnlySideAIsScattered) {
  scene.lineUp.randOffsetX = 400;
  scene.lineUp.enterMapStopDistanceB = 300;
  scene.Hero();
  auto& monster = scene.Monster({.x = 2000, .z = 30000});

  BattleInitSvc::InitRandomNoMoveTime(scene.battle());

  // The single draw is for the hero's x, since randOffsetZ is not set; the monster only moves 300
  // towards side A.
  EXPECT_EQ(scene.TakeDraws(), 1);
  EXPECT_EQ(*monster.enterMapStopPos, Pos(2000, 29700));
}

TEST_F(BattleInitTest, ARunCarriesHitPointsAndEnergyOver) {
  BattleDungeonInfo& dungeon = scene.record.DungeonInfo;
  dungeon.DungeonHeroInfo = {{.SerialNum = 7, .Hp = 400, .Energy = 250}};
  // Hp is a share in thousandths, so 250 of 8000 gives 2000. A nonzero HpInHundred replaces it
  // with an absolute value, here 1234, but an Hp of 0 wins over that and leaves 1.
  dungeon.EnemyInfo.Enemys = {{.LineupPos = 1, .Hp = 250, .Energy = 500},
                              {.LineupPos = 2, .Hp = 250, .HpInHundred = 1234},
                              {.LineupPos = 3, .Hp = 0, .HpInHundred = 1234},
                              {.LineupPos = 2001, .Hp = 500}};
  auto& hero = scene.Hero();
  hero.heroInfo->Dbhero.SerialNum = 7;
  auto& angry = scene.Monster({.hp = 8000, .slot = 1, .energyType = 1});
  auto& absolute = scene.Monster({.hp = 8000, .slot = 2});
  auto& spent = scene.Monster({.hp = 8000, .slot = 3});
  auto& grouped = scene.Monster({.hp = 8000});
  // This monster has no slot, so SignPos is what matches it to the entry with LineupPos 2001.
  grouped.heroInfo->SignPos = 2001;
  BattleObj& battle = scene.battle();

  // The run is at event 5 but the enemy list has another event id, so the first call restores the
  // hero alone. Once both ids are 5, the second call restores the enemies too.
  battle.initBattleData->DungeonInfo.DungeonEventId = 5;
  BattleInitSvc::InitDungeonInfo(battle);
  EXPECT_EQ(HpOf(hero), 400);
  EXPECT_EQ(PropOf(hero, CSPropIDType::Energy), 250);
  EXPECT_EQ(HpOf(angry), 8000) << "the enemies are those of another event";

  battle.initBattleData->DungeonInfo.EnemyInfo.EventId = 5;
  BattleInitSvc::InitDungeonInfo(battle);
  EXPECT_THAT((std::vector{HpOf(angry), HpOf(absolute), HpOf(spent), HpOf(grouped)}), ElementsAre(2000, 1234, 1, 4000));
  EXPECT_EQ(PropOf(angry, CSPropIDType::Anger), 50);
  EXPECT_EQ(PropOf(angry, CSPropIDType::Energy), 0);
}

TEST_F(BattleInitTest, TheRecordsWinConditionReplacesOrRemovesTheStagesFloor) {
  scene.stage.passConditionType = 4;
  scene.stage.passConditionParam = 77;
  scene.stage.passConditionParam2 = 300;
  auto& boss = scene.Monster({.hp = 1'000'001, .descId = 77});
  auto& other = scene.Monster();

  // The floor is a share in thousandths, rounded down: 1,000,001 at 300 gives 300,000. An empty
  // condition keeps the stage's own, a filled one replaces it, and type -1 removes it.
  const std::pair<TypeIDValue32, int64_t> cases[] = {{{}, 300'000}, {{4, 77, 100}, 100'000}, {{-1, 77, 100}, 0}};
  for (const auto& [condition, floor] : cases) {
    // Cleared so that a floor left by the previous case can't pass for this one's result.
    boss.minHpWin = 0;
    scene.battle().initBattleData->AbTestMainlandWinCondition = condition;
    BattleInitSvc::InitMainlandExt(scene.battle());
    EXPECT_EQ(boss.minHpWin, floor);
    EXPECT_EQ(other.minHpWin, 0);
  }
}

TEST_F(BattleInitTest, ACreatureWithoutHitPointsGetsOneAndTheBattleStarts) {
  // A property id of 0 yields a monster without hit points. The check logs it and lifts both the
  // current value and the maximum to 1.
  scene.spawn.monsterPropId[0] = 0;
  BattleObj& battle = scene.SetUp();

  EXPECT_THAT(scene.TakeErrors(), ElementsAre("BattleInitSvc.InitCheckHP hp is zero hero:6 desc:800002"));
  EXPECT_EQ(HpOf(*battle.herosB[0]), 1);
  EXPECT_EQ(PropOf(*battle.herosB[0], CSPropIDType::HpMax), 1);
  EXPECT_TRUE(battle.initCompleted);
}

TEST_F(BattleInitTest, AFatalErrorEndsTheBattleAfterTheOtherStepsUnlessItIsIdle) {
  scene.spawn.monster_id[1] = 404;

  EXPECT_FALSE(scene.SetUp().initCompleted);
  EXPECT_THAT(scene.TakeErrors(),
              ElementsAre("BattleInitSvc.CreateMonster invalid monster 404",
                          "BattleInitSvc.InitNormalMonster battle 0 mainland 1 create monster 404 fail",
                          "BattleInitSvc.InitBattle battle 0 init Fail"));
  // The failed monster is skipped and the other four are still created, because the failure takes
  // effect only after the remaining steps.
  EXPECT_EQ(scene.battle().herosB.size(), 4U);
  EXPECT_EQ(scene.Outputs<BattleEndOutput>(BattleIOType::BattleEnd).at(0).battleStats.Result, 2);

  scene.stage.mainlandType = ToInt(MainlandType::Hangup);
  EXPECT_TRUE(scene.SetUp().initCompleted);
  // The two creation errors remain, but the closing "init Fail" line is gone, as an idle battle
  // starts regardless.
  EXPECT_EQ(scene.TakeErrors().size(), 2U);
}

TEST_F(BattleInitTest, CommandersComeFirstAndSideBsTakesSideAsLevel) {
  for (const int32_t id : {5, 6, 7}) AddRow(CommanderDesc{.id = id, .quality = id - 3});
  AddRow(CommanderPropDesc{.commanderId = 5, .level = 40});
  scene.record.CommanderInfoA.Commander = {.DescId = 5, .Level = 40};
  scene.record.CommanderInfoB.Commander = {.DescId = 6, .Level = 25};
  scene.spawn.commanderId = 7;
  // Half of 13751, cut to a whole number, is the x of 6875 expected for the commanders.
  scene.lineUp.battleAreaX = 13751;
  BattleObj& battle = scene.SetUp();

  std::vector<std::array<int32_t, 4>> commanders;
  for (const auto hero : battle.commanderList) {
    commanders.push_back({hero->DescId, hero->initSide, hero->level, hero->star()});
    EXPECT_THAT(PosOf(*hero), Pair(6875, 19000));
  }
  // Side B's recorded commander has level 25 yet gets side A's 40, and the one from the spawn row
  // has level 1. The last number is the quality set above, id - 3.
  EXPECT_THAT(commanders, ElementsAre(ElementsAre(5, 1, 40, 2), ElementsAre(6, 2, 40, 3), ElementsAre(7, 2, 1, 4)));
  EXPECT_THAT(IdsOf(battle.commanderList), ElementsAre(1, 2, 3));
  EXPECT_EQ(scene.Outputs<CommanderEnterOutput>(BattleIOType::CommanderEnter).size(), 3U);
  EXPECT_EQ(scene.Outputs<HeroEnterOutput>(BattleIOType::HeroEnter).at(0).heros.size(), 3U);
}

TEST_F(BattleInitTest, AMissingCommanderIsNotFatalButAMissingSpawnRowIs) {
  scene.spawn.commanderId = 404;
  EXPECT_TRUE(scene.SetUp().initCompleted);
  EXPECT_THAT(scene.TakeErrors(), ElementsAre("BattleInisSvc.InitCommanderSide error commanderId 404"));

  // With several scenes the spawn row is looked up under a key that includes the scene, and no
  // such row exists here. Both steps that read it log an error.
  scene.stage.sceneNum = 2;
  EXPECT_FALSE(scene.SetUp().initCompleted);
  EXPECT_THAT(scene.TakeErrors(),
              ElementsAre("BattleInitSvc.InitMonsterCommander battle 0 mainlandId 1 no MainlandSpawnDesc",
                          "BattleInitSvc.InitNormalMonster battle 0 mainlandId 1 no MainlandSpawnDesc",
                          "BattleInitSvc.InitBattle battle 0 init Fail"));
}

TEST_F(BattleInitTest, OnlyAnIdleStageGivesAnIdleRecord) {
  const HangupBattleInfo request{Sample::Stage, 12, {{1, 2, 3, 4, 5, 6, 7, 8}}};
  EXPECT_FALSE(BattleInitSvc::GetHangupBattleInfoAll(request));
  EXPECT_THAT(scene.TakeErrors(), ElementsAre("BattleInitSvc.GetHangupBattleInfoAll error 1"));

  scene.stage.mainlandType = ToInt(MainlandType::Hangup);
  const BattleInfoAll record = BattleInitSvc::GetHangupBattleInfoAll(request).value();
  EXPECT_EQ(record.RandomSeed, 123456);
  EXPECT_EQ(record.MainlandProgress, 12);
  const HeroInfo& info = record.HerosA.List.at(0);
  const DBHero& stored = info.Dbhero;
  EXPECT_THAT((std::array{stored.SerialNum, stored.DescId, stored.Level, stored.Star, info.LineupPos, info.SkinDescId,
                          stored.PotentialSkinSign, stored.SupportHero}),
              ElementsAre(1, 2, 3, 4, 5, 6, 7, 8));
}

TEST_F(BattleInitTest, TheSampleBattleIsFoughtToAWin) {
  scene.SetUp();
  scene.Start();

  ASSERT_TRUE(scene.RunToEnd());
  EXPECT_EQ(scene.battle().finishType, BattleResultType::Success);
  EXPECT_THAT(scene.OutputCodes(), Contains(BattleIOType::HeroDie).Times(testing::Ge(5)));
}

}  // namespace
}  // namespace Brask
