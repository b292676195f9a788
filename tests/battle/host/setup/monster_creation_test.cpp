/*
 * Builds monsters from an order plus config rows and pins their position, rank, object ids and
 * errors. The fixture shares one order and row 7, which a test changes before it creates. Most
 * tests call CreateMonster directly; the last two go through stage and tower setup, which take
 * their orders from config rows and add what was created to a side.
 */
#include "battle/host/setup/monster_creation.h"

#include "battle/host/record/hero_outputs.h"
#include "config/battle/monster_dyn_desc.h"
#include "config/battle/monster_prop_desc.h"
#include "config/world/mainland_wave_desc.h"
#include "config/world/tower_defence_desc.h"
#include "tests/support/battle/scene.h"

namespace Brask {
namespace {

using testing::ElementsAre;
using testing::Pair;

class MonsterCreationTest : public BattleTest {
 protected:
  Ptr<BattleHero> Create() { return BattleInitSvc::CreateMonster(scene.battle(), order); }

  MonsterBaseDesc& row = AddMonsterRow(7);
  MonsterOrder order{.monsterId = 7,
                     .featureId = Sample::Feature,
                     .propId = Sample::Prop,
                     .side = BattleSide::SideB,
                     .posX = 5000,
                     .posZ = 20000};
};

TEST_F(MonsterCreationTest, OnlyAnXOutsideTheAreaIsPulledBack) {
  // Both edges, 0 and 13750, count as inside. A point beyond one is set 500 inside it rather than
  // onto it: -1 becomes 500, and 13751 becomes 13750 - 500 = 13250.
  for (const auto& [x, expected] : {std::pair{-1, 500}, {0, 0}, {13750, 13750}, {13751, 13250}}) {
    order.posX = x;
    EXPECT_THAT(PosOf(*Create()), Pair(expected, 20000));
  }
  EXPECT_THAT(scene.battle().creatures, testing::IsEmpty());
}

TEST_F(MonsterCreationTest, RankComesFromTheDynamicRowExceptForEmployeesAndIsRaisedToTheHerosStar) {
  const auto rank = [&] {
    const auto hero = Create();
    return std::pair(hero->star(), hero->level);
  };
  order.featureId = 0;
  order.propId = AddRow(MonsterPropDesc{.monsterPropId = 9}).monsterPropId;
  EXPECT_THAT(rank(), Pair(1, 1));

  AddRow(MonsterDynRatioDesc{.mainlandID = Sample::Stage, .monsterStar = 3, .monsterLv = 60});
  EXPECT_THAT(rank(), Pair(3, 60));

  row.heroId = Sample::Hero;
  // The larger star wins: the hero's 5 replaces the row's 3, while the level stays 60.
  AddHeroRow(Sample::Hero).defaultStar = 5;
  EXPECT_THAT(rank(), Pair(5, 60));

  order.isEmployee = true;
  EXPECT_THAT(rank(), Pair(5, 1));

  order.propId = 0;
  // Hero 404 has no row, yet with propId 0 and the employee flag set creation still succeeds. The
  // next test shows the same id failing.
  row.heroId = 404;
  EXPECT_THAT(rank(), Pair(1, 1));
}

TEST_F(MonsterCreationTest, AMissingRowUsesNoObjectIdAndDoesNotFailARunningBattle) {
  row.profType = 8;
  EXPECT_FALSE(Create());
  row.profType = 7;
  row.heroId = 404;
  EXPECT_FALSE(Create());
  // heroId is still 404 here, but the error names propId 405, so the prop row is looked up before
  // the hero row.
  order.propId = 405;
  EXPECT_FALSE(Create());

  EXPECT_THAT(scene.TakeErrors(), ElementsAre("BattleInitSvc.CreateMonster hero 7 prof 0 IsVaildProf == false",
                                              "BattleInitSvc.CreateMonster 404 no HeroDesc",
                                              "BattleInitSvc.CreateMonster invalid propId 405"));
  EXPECT_FALSE(scene.battle().initError);
  // The first object made after three failures gets id 1, so a failed creation must not draw an
  // id.
  EXPECT_EQ(scene.Hero().objId, 1U);
}

TEST_F(MonsterCreationTest, DampingWeakensOnlySideBsMonsters) {
  // Base attack 50 less 20 gives the 30 below; a summon on side B and a monster on side A keep 50.
  scene.record.DampingInfo = {{ToInt(CSPropIDType::BaseAtk), 20}};
  EXPECT_EQ(Create()->startPropAtk, 30);

  row.heroType = ToInt(HeroType::Summon);
  EXPECT_EQ(Create()->startPropAtk, 50);

  row.heroType = ToInt(HeroType::Monster);
  order.side = BattleSide::SideA;
  EXPECT_EQ(Create()->startPropAtk, 50);
}

TEST_F(MonsterCreationTest, BodyUnitsAndTheGemBuffTakeTheNextObjectIds) {
  row.BodyUnit = 3;
  row.GemInfluencedRate = 400;
  row.surviveTime = 5000;
  AddBuffRow({.id = 2500, .duration = 1000});

  const auto monster = Create();

  // The monster takes id 1 and counts as one of the three units, which leaves 2 and 3 for the body
  // and 4 for the buff.
  EXPECT_THAT(IdsOf(monster->Body), ElementsAre(2, 3));
  const BattleBuff& gem = *monster->buffList.at(0);
  EXPECT_EQ(gem.objId, 4U);
  EXPECT_EQ(gem.remainTime, BattleBuff::Endless);
  EXPECT_EQ(gem.TransParam->gemInfluencedRate, 400);
  EXPECT_TRUE(monster->isHaveSurvieTime);
  EXPECT_EQ(monster->survieTime, 5000);
}

TEST_F(MonsterCreationTest, AStageSkipsEmptyAndFailedEntriesAndKeepsTheConfiguredPosition) {
  // num is 3, so the fourth entry is not reached although it names a valid monster. Of the others,
  // 0 is skipped without an error, 404 logs two and does not stop the loop, and 7 is created.
  auto& stage = AddRow(MainlandStageDesc{.mainlandId = Sample::Stage,
                                         .stage = 2,
                                         .num = 3,
                                         .monsterId = {0, 404, 7, 7},
                                         .posX = {0, 0, -300},
                                         .posZ = {0, 0, 21000}});
  stage.featureId.fill(Sample::Feature);
  stage.propId.fill(Sample::Prop);
  BattleObj& battle = scene.battle();
  battle.nowStage = 2;

  BattleInitSvc::BattleStageInitMonster(battle);

  EXPECT_THAT(scene.TakeErrors(),
              ElementsAre("BattleInitSvc.CreateMonster invalid monster 404",
                          "BattleInitSvc.BattleStageInitMonster battle 0 mainland 1 create monster 404 fail"));
  ASSERT_EQ(battle.herosB.size(), 1U);
  const BattleHero& monster = *battle.herosB[0];
  // The configured x of -300 is pulled in to 500 for the monster itself, while its record keeps
  // -300.
  EXPECT_THAT(PosOf(monster), Pair(500, 21000));
  EXPECT_EQ(monster.heroInfo->PosX, -300);
  EXPECT_EQ(monster.facing, 180);
  EXPECT_EQ(monster.aiData._action, HeroActionType::Idle);
  EXPECT_EQ(scene.Outputs<HeroEnterOutput>(BattleIOType::HeroEnter).size(), 1U);
}

TEST_F(MonsterCreationTest, OnlyATowerThatWasCreatedEnters) {
  BattleObj& battle = scene.battle();
  // Three attempts in turn: no tower row, a row naming an unknown monster, then a valid one. The
  // first two log one error each and add nothing to side A.
  BattleInitSvc::InitTowerBase(battle);
  auto& tower = AddRow(MainlandTDDesc{.mainlandId = Sample::Stage, .towerId = 404, .posX = 3000, .posZ = 4000});
  BattleInitSvc::InitTowerBase(battle);
  tower.towerId = 7;
  BattleInitSvc::InitTowerBase(battle);

  EXPECT_THAT(scene.TakeErrors(), ElementsAre("BattleInitSvc.InitTower battle 0 mainlandId 1 no MainlandTDDesc",
                                              "BattleInitSvc.CreateMonster invalid monster 404"));
  ASSERT_EQ(battle.herosA.size(), 1U);
  EXPECT_THAT(PosOf(*battle.herosA[0]), Pair(3000, 4000));
}

}  // namespace
}  // namespace Brask
