/*
 * Runs the waves of one spawn group and checks who enters side B, when and in what order.
 * InitMonsterGroups creates the rows with delay 0 at once and leaves the others to the battle's
 * frames. The tests read the result from herosB, where monsters stand in order of entry. A frame
 * adds 33 to the battle time, so a delay of 100 needs four frames.
 */
#include "battle/host/record/flow_outputs.h"
#include "battle/host/setup/monster_group_svc.h"
#include "config/battle/monster_prop_desc.h"
#include "config/world/mainland_wave_desc.h"
#include "tests/support/battle/scene.h"

namespace Brask {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class MonsterGroupTest : public BattleTest {
 protected:
  static constexpr int32_t kGroup = 3;

  // Returns the row itself, so a test can adjust it before Init reads it. The z follows the index:
  // wave 1 stands at 26000 + 2000 = 28000.
  static MainlandSpawnGroupDesc& Wave(int32_t index, int32_t delay, int32_t monsters = 1) {
    auto& row = AddRow(MainlandSpawnGroupDesc{.groupId = kGroup, .index = index, .delayTime = delay, .num = monsters});
    row.monsterId.fill(Sample::Monster);
    row.featureId.fill(Sample::Feature);
    row.propId.fill(Sample::Prop);
    row.posX = {2000, 4000, 6000};
    row.posZ.fill(26000 + 2000 * index);
    return row;
  }

  void Init() { BattleMonsterGroupSvc::InitMonsterGroups(scene.battle(), kGroup, firstPropId); }

  std::vector<int32_t> OfSideB(int32_t HeroInfo::*member) {
    std::vector<int32_t> values;
    for (const auto monster : scene.battle().herosB) values.push_back((*monster->heroInfo).*member);
    return values;
  }
  std::vector<int32_t> Entered() { return OfSideB(&HeroInfo::Wave); }

  int32_t firstPropId = 0;
};

TEST_F(MonsterGroupTest, OpeningRowsAreSignedByTheirOrdinalAmongAllRows) {
  // Facing 0 turns into 180, and 450 wraps to 90.
  Wave(1, 0, 2).facing = {0, 450};
  Wave(2, 5000);
  Wave(4, 0, 2).featureId[0] = 0;
  Init();

  // A sign is 1000 times the row's place plus the slot. Index 4 is the third row, since the
  // delayed one counts too, and its failed slot 0 leaves a gap: 3001 without 3000.
  EXPECT_THAT(OfSideB(&HeroInfo::SignPos), ElementsAre(1000, 1001, 3001));
  EXPECT_THAT(Entered(), ElementsAre(1, 1, 4));
  EXPECT_EQ(scene.battle().herosB[0]->facing, 180);
  EXPECT_EQ(scene.battle().herosB[1]->facing, 90);
  EXPECT_EQ(firstPropId, Sample::Prop);
  EXPECT_THAT(scene.TakeErrors(), ElementsAre("BattleMonsterGroupSvc.InitMonsterGroups mainland 1 0 create monster "
                                              "800002 prop 800004 0 fail index 4"));
}

TEST_F(MonsterGroupTest, ATowerRunChangesOnlyTheOpeningRows) {
  scene.stage.mainlandType = ToInt(MainlandType::HundredTower);
  scene.record.DungeonInfo.PropId = {AddRow(MonsterPropDesc{.monsterPropId = 88, .baseHP = 1}).monsterPropId};
  scene.record.DungeonInfo.EnemyInfo.Enemys = {{.LineupPos = 1000}, {.LineupPos = 2000}};
  Wave(1, 0, 2);
  Wave(2, 33);
  Init();
  scene.Frames(1);

  // The slot signed 1000 matches a listed enemy and stays out, so 1001 is alone. The delayed
  // monster enters with sign 0 and its own prop row, although 2000 is listed too.
  EXPECT_THAT(OfSideB(&HeroInfo::SignPos), ElementsAre(1001, 0));
  EXPECT_EQ(scene.battle().herosB.at(0)->propConfigId, 88);
  EXPECT_EQ(scene.battle().herosB.at(1)->propConfigId, Sample::Prop);
  EXPECT_EQ(firstPropId, Sample::Prop);
}

TEST_F(MonsterGroupTest, OfTwoEqualTimesTheLaterRowEntersFirst) {
  Wave(1, 100);
  Wave(2, 100);
  Init();

  scene.Frames(3);
  EXPECT_THAT(Entered(), IsEmpty());
  scene.Frames(1);
  EXPECT_THAT(Entered(), ElementsAre(2, 1));
  EXPECT_EQ(scene.battle().herosB[0]->enterBattleType, EnterBattleType::DelayEnter);
  EXPECT_EQ(scene.battle().monsterGroupCheckTime, 0);
}

TEST_F(MonsterGroupTest, AThirdAndLaterWaveReversesTheTie) {
  Wave(1, 100);
  Wave(2, 100);
  Wave(3, 7000);
  Init();
  scene.Frames(4);

  EXPECT_THAT(Entered(), ElementsAre(1, 2));
  // The check time is that of the wave still waiting; with none left it is 0.
  EXPECT_EQ(scene.battle().monsterGroupCheckTime, 7000);
}

TEST_F(MonsterGroupTest, AWaveHoldsBackThoseBehindItWhileSideBIsAboveItsLimit) {
  auto& first = scene.Monster();
  scene.Monster();
  Wave(1, 33).limtNum = 1;
  Wave(2, 66);
  Init();

  // Both waves are due by 165, but two monsters exceed the limit of 1. One kill brings the count
  // down to it, and both waves enter in the same frame.
  scene.Frames(5);
  EXPECT_THAT(Entered(), ElementsAre(0, 0));
  scene.Kill(first);
  scene.Frames(1);
  EXPECT_THAT(Entered(), ElementsAre(0, 1, 2));
}

TEST_F(MonsterGroupTest, WipingOutSideBBringsEveryWaveForward) {
  auto& last = scene.Monster();
  Wave(1, 3000);
  Wave(2, 6000);
  Init();
  scene.Frames(9);

  scene.Kill(last);
  scene.Frames(1);

  EXPECT_THAT(Entered(), ElementsAre(1));
  // The tenth frame makes 330, so wave 1 comes 3000 - 330 = 2670 early. Wave 2 moves by the same
  // amount, from 6000 to 3330, and still waits.
  EXPECT_EQ(scene.Outputs<SubDelayEnterTimeOutput>(BattleIOType::SubDelayEnterTime).at(0).subTime, 2670);
  EXPECT_EQ(scene.battle().monsterGroupCheckTime, 3330);
}

TEST_F(MonsterGroupTest, ADelayedMonsterStepsAsideButItsRecordDoesNot) {
  // The hero occupies the second slot of wave 1. The unknown monster in the first slot is reported
  // and must not stop the second.
  scene.Hero({.x = 4000, .z = 28000});
  Wave(1, 33, 2).monsterId[0] = 404;
  Init();
  scene.Frames(1);

  EXPECT_THAT(scene.TakeErrors(),
              ElementsAre("BattleMonsterGroupSvc.UpdateMonsterGroup battle 0 mainland 1 monsterId 404 error"));
  EXPECT_THAT(OfSideB(&HeroInfo::PosX), ElementsAre(4000));
  EXPECT_THAT(OfSideB(&HeroInfo::PosZ), ElementsAre(28000));
  const auto [x, z] = PosOf(*scene.battle().herosB.at(0));
  EXPECT_GT(std::abs(x - 4000) + std::abs(z - 28000), 900);
}

}  // namespace
}  // namespace Brask
