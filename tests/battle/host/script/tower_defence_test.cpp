/*
 * Covers two kinds of tower stage. In the first a script sends squads down a lane past heroes who
 * stand fixed beside it, and enemies that reach the end line vanish. In the second the stage's
 * combat type brings waves from spawn points against a tower, while the heroes become cards. Each
 * fixture has helpers that add the rows for its kind, and a test must call them before Begin.
 */
#include "battle/hero/rules/hero_state_svc.h"
#include "battle/host/record/flow_outputs.h"
#include "config/battle/monster_base_desc.h"
#include "config/world/tower_defence_desc.h"
#include "tests/battle/host/script/script_test.h"

namespace Brask {
namespace {

class LaneDefenceTest : public ScriptTest {
 protected:
  LaneDefenceTest() {
    Use(MainlandScriptID::TowerDefence);
    // Empties the sample spawn row so that squads are the only enemies.
    scene.spawn.monster_id = {};
    scene.record.HerosA.LineupPosMode = KeepSlots;
    scene.lineUp.enterMapStopDistanceB = 1;  // With 0 an enemy does not walk in, but fights at once.
  }

  // Returns the stored row, so a test can still change the squad before the battle is set up.
  static TDBattleDesc& Squad(int32_t index, int32_t delay, int32_t monsterId = Sample::Monster) {
    AddMonsterRow(monsterId);
    return AddRow(TDBattleDesc{.mainlandId = Sample::Stage,
                               .index = index,
                               .delaytime = delay,
                               .monsterNum = 1,
                               .monsterID = monsterId,
                               .featureId = Sample::Feature,
                               .propId = Sample::Prop,
                               .perLineCount = 1,
                               .centerPosX = 7000,
                               .centerPosZ = 34000,
                               .offsetX = 2000,
                               .offsetZ = 1500});
  }
};

TEST_F(LaneDefenceTest, SquadsComeOnTheTimetableOneAFrame) {
  Squad(1, 1000, 11);
  Squad(2, 2000, 12);
  Squad(3, 500, 13);
  Squad(4, 0, 14);
  BattleObj& battle = Begin();

  std::vector<std::pair<int32_t, int32_t>> arrivals;
  for (int32_t frame = 0; frame < 120; ++frame) {
    const size_t before = battle.allCreatures.size();
    scene.Frames();
    if (battle.allCreatures.size() > before) arrivals.emplace_back(battle.allCreatures.back()->DescId, frame * 33);
  }
  // Delays add up from squad to squad, and a squad comes in the first frame at or after its sum.
  // 1000 gives 31 * 33 = 1023, 3000 gives 91 * 33 = 3003 and 3500 gives 107 * 33 = 3531. The last
  // squad is due at 3500 too but waits one frame for its turn.
  EXPECT_THAT(arrivals, ElementsAre(Pair(11, 1023), Pair(12, 3003), Pair(13, 3531), Pair(14, 3564)));
}

TEST_F(LaneDefenceTest, HeroesLineTheLaneAndASquadStandsInItsGrid) {
  TDBattleDesc& squad = Squad(1, 0);
  squad.monsterNum = 5;
  squad.perLineCount = 4;
  BattleObj& battle = Begin();
  // Heroes stand on both edges of the lane, at x 500 and 13500, with the squad's centre of 7000
  // midway.
  EXPECT_THAT(PosOf(*battle.herosA[0]), Pair(500, 25000));
  EXPECT_THAT(PosOf(*battle.herosA[2]), Pair(13500, 21000));
  EXPECT_THAT(PosOf(*battle.herosA[3]), Pair(500, 21000));
  EXPECT_TRUE(HeroStateSvc::IsInState(*battle.herosA[0], HeroStateID::NoMove));

  scene.Frames();
  std::vector<std::pair<int32_t, int32_t>> places;
  for (const auto monster : battle.herosB) places.push_back(PosOf(*monster));
  // A full line is centred: 7000 - 1.5 * 2000 = 4000 for the first of four. The fifth opens a new
  // line from the same left edge, 1500 further back, and is not centred by itself.
  EXPECT_THAT(places, ElementsAre(Pair(4000, 34000), Pair(6000, 34000), Pair(8000, 34000), Pair(10000, 34000),
                                  Pair(4000, 35500)));
}

TEST_F(LaneDefenceTest, AnEnemyWalksToTheEndLineAndVanishesThereWithoutEndingTheBattle) {
  // Starts the squad close to the end line at 1500, so that 100 frames are enough to walk there.
  Squad(1, 0).centerPosZ = 6000;
  BattleObj& battle = Begin();
  scene.Frames();
  const BattleHero& runner = *battle.herosB.at(0);

  EXPECT_FALSE(scene.RunToEnd(100));
  EXPECT_TRUE(runner.isDead);
  // The enemy goes in the first frame that finds it on or past the line, so it lies less than one
  // step beyond 1500.
  EXPECT_THAT(runner.posZ, testing::AllOf(testing::Le(1500), testing::Gt(1300)));
  EXPECT_THAT(scene.OutputCodes(), testing::Contains(BattleIOType::HeroHideState));
}

TEST_F(LaneDefenceTest, TheEndLineTakesAnEnemyStandingOnItButNotOneBeforeIt) {
  for (const int32_t z : {1500, 1600}) {
    // The z value serves as squad index, monster id and position alike, so an enemy's id tells
    // where it stands.
    Squad(z, 0, z).centerPosZ = z;
    // Without speed both stay where they were placed, exactly on the line and 100 before it.
    Edit(MonsterBaseDescMgr::Instance().Require(z)).moveSpeed = 0;
  }
  BattleObj& battle = Begin();
  // Only one squad comes per frame, so the second needs a frame of its own before both can be
  // checked.
  scene.Frames(3);

  ASSERT_THAT(DescIdsOf(battle.allCreatures), testing::IsSupersetOf({1500, 1600}));
  // Goes through allCreatures, which still holds the enemy that was removed. Side A is in there as
  // well and is skipped.
  for (const auto enemy : battle.allCreatures) {
    if (enemy->initSide != BattleSide::SideB) continue;
    EXPECT_EQ(enemy->isDead, enemy->DescId == 1500) << enemy->DescId;
  }
}

TEST_F(LaneDefenceTest, WithoutSquadsTheHeroesStayFree) {
  EXPECT_FALSE(HeroStateSvc::IsInState(*scene.SetUp().herosA[0], HeroStateID::NoMove));
  // Without squads the set-up reports the stage id and leaves the heroes able to move.
  EXPECT_THAT(scene.TakeErrors(), ElementsAre(HasSubstr("OnBattleInit no tdInfo 1")));
}

class TowerWavesTest : public ScriptTest {
 protected:
  static constexpr int32_t kTower = 30;

  // Leaves the tower's row out, because one test needs the stage without it.
  TowerWavesTest() {
    scene.stage.combatType = ToInt(MainlandCombatType::TowerDefense);
    AddMonsterRow(kTower).moveSpeed = 0;
  }

  static void AddTower() {
    AddRow(MainlandTDDesc{.mainlandId = Sample::Stage,
                          .towerId = kTower,
                          .towerFeatureId = Sample::Feature,
                          .towerPropId = Sample::Prop,
                          .posX = 7000,
                          .posZ = 3000,
                          .waveCount = 3,
                          .waveEndWaitTime = 990,
                          .spawnId = {1, 2},
                          .spawnPosX = {3000, 9000},
                          .spawnPosZ = {30000, 30000}});
  }

  // Times and ids pair up by index: {500, 0} with {11, 12} sends 12 at once and 11 after 500 ms.
  static void AddSpawns(int32_t point, int32_t wave, std::array<int32_t, 5> times, std::array<int32_t, 5> ids) {
    auto& row = AddRow(MainlandTDSpawnDesc{.spawnIdId = point, .wave = wave, .time = times, .monsterid = ids});
    row.monsterFeatureId.fill(Sample::Feature);
    row.monsterPropId.fill(Sample::Prop);
    for (const int32_t id : ids) AddMonsterRow(id);
  }
};

TEST_F(TowerWavesTest, EachWaveSpawnsByTimeAndTheLastOneWins) {
  AddTower();
  AddSpawns(1, 1, {500, 0}, {11, 12});
  AddSpawns(2, 1, {0}, {13});
  // Wave 2 has no spawn row at either point, so the next enemy to come belongs to wave 3.
  AddSpawns(2, 3, {0}, {14});
  BattleObj& battle = Begin();

  scene.Frames();
  ASSERT_THAT(DescIdsOf(battle.herosB), ElementsAre(12, 13));
  EXPECT_THAT(PosOf(*battle.herosB[1]), Pair(9000, 30000));
  KillAll(battle.herosB);
  // Twenty frames are 660 ms, enough for the spawn at 500. The field was empty in between, but the
  // wave is not over while a spawn is still due.
  scene.Frames(20);
  EXPECT_THAT(DescIdsOf(battle.herosB), ElementsAre(11));
  EXPECT_THAT(scene.Outputs<TDWaveEndOutput>(BattleIOType::TDWaveEnd), IsEmpty());

  KillAll(battle.herosB);
  // Thirty frames of 33 ms use up the wait of 990, and the next wave comes one frame later.
  scene.Frames(30);
  EXPECT_EQ(scene.Outputs<TDWaveEndOutput>(BattleIOType::TDWaveEnd).at(0).waitTime, 990);
  EXPECT_THAT(battle.herosB, IsEmpty());
  scene.Frames();
  EXPECT_THAT(DescIdsOf(battle.herosB), ElementsAre(14));
  EXPECT_EQ(scene.Outputs<TDWaveStartOutput>(BattleIOType::TDWaveStart).at(1).waveIndex, 2);

  KillAll(battle.herosB);
  scene.Frames();
  EXPECT_EQ(result(), BattleResultType::Success);
}

TEST_F(TowerWavesTest, NoWaveFollowsTheLastWhileTheResultIsStillHeldBack) {
  AddTower();
  // Without a wait the next wave would be due at once, while the win is still held back during the
  // battle's first second.
  Edit(MainlandTDDescMgr::Instance().Require(Sample::Stage)).waveEndWaitTime = 0;
  AddSpawns(1, 1, {0}, {11});
  BattleObj& battle = Begin();
  scene.Frames();
  KillAll(battle.herosB);

  EXPECT_TRUE(scene.RunToEnd(FirstSecond));
  EXPECT_EQ(result(), BattleResultType::Success);
}

TEST_F(TowerWavesTest, HeroesAreCardsAndTheTowersFallLoses) {
  AddTower();
  AddSpawns(1, 1, {0}, {11});
  Edit(HeroDescMgr::Instance().Require(Sample::Hero)).tdOutFightCost = 7;
  BattleObj& battle = Begin();

  const auto cards = scene.Outputs<TDHeroCardInfo>(BattleIOType::TDHeroCardInfo).at(0).cardList;
  ASSERT_THAT(cards, SizeIs(5));
  EXPECT_EQ(cards[0].cost, 7);
  EXPECT_EQ(cards[0].hpMax, 1000);
  // The five heroes exist only as cards at first, and the tower alone makes up side A. That is why
  // killing side A below loses the battle.
  EXPECT_THAT(DescIdsOf(battle.herosA), ElementsAre(kTower));
  EXPECT_FALSE(scene.RunToEnd(FirstSecond));

  KillAll(battle.herosA);
  scene.Frames();
  EXPECT_EQ(result(), BattleResultType::Failed);
}

TEST_F(TowerWavesTest, AStageWithoutItsRowIsLost) {
  Begin();
  EXPECT_THAT(scene.TakeErrors(), ElementsAre(HasSubstr("no MainlandTDDesc")));
  // With no tower placed the battle is lost by itself, but the result still appears only once the
  // first second allows it.
  EXPECT_TRUE(scene.RunToEnd(FirstSecond));
  EXPECT_EQ(result(), BattleResultType::Failed);
}

}  // namespace
}  // namespace Brask
