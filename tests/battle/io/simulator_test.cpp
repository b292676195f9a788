/*
 * Builds battle data from simulator requests and checks it against the config rows that each test
 * adds. GetBattleInfoBySimulatorReq lays out both sides with their commanders and trees, while
 * NewHeroInfo derives one hero's talents, suits, potentials and ranks from the levels sent. Those
 * levels are packed four bits to an id, with id 1 lowest, which explains the hex values below.
 */
#include "battle/io/request/simulator.h"

#include "battle/host/record/simulator_records.h"
#include "config/equip/equipment_desc.h"
#include "config/equip/equipment_prop_desc.h"
#include "config/hero/commander_desc.h"
#include "config/hero/hero_awaken_desc.h"
#include "config/hero/hero_military_desc.h"
#include "config/hero/hero_star_desc.h"
#include "config/hero/hero_talent_desc.h"
#include "config/world/union_tree_desc.h"
#include "tests/battle/io/io_test.h"

namespace Brask {
namespace {

using BattleSimulatorSvc::GetBattleInfoBySimulatorReq;
using BattleSimulatorSvc::NewHeroInfo;
using testing::AnyOf;
using testing::ElementsAre;
using testing::FieldsAre;
using testing::IsEmpty;

constexpr int32_t kHero = Sample::Hero;

class SimulatorTest : public IoTest {};

TEST_F(SimulatorTest, TheIdTakesTheStageAsItWasSent) {
  CsBattleSimulatorReq request;

  const auto arena = GetBattleInfoBySimulatorReq(request);
  EXPECT_EQ(arena.Type, CSBattleType::Arena);
  EXPECT_EQ(arena.BattleId, 0U);
  EXPECT_EQ(arena.MainlandId, 500);
  // The first id was formed while the stage was still 0. The same request now gives 500 * 10000 +
  // 1, so the default stage was written back into it and the running number went up by one.
  EXPECT_EQ(GetBattleInfoBySimulatorReq(request).BattleId, 5'000'001U);
}

TEST_F(SimulatorTest, AStageBattleReadsSideBsExtrasButNotItsLineUp) {
  for (const int32_t cardId : {11, 12}) AddRow(CommanderHeroCardDesc{.cardId = cardId, .heroId = kHero});
  AddRow(CommanderHeroCardDesc{.cardId = 13, .heroId = 5});
  AddRow(UnionProfessionTreeNodeDesc{.nodeId = 4, .maxLevel = 1});
  AddRow(UnionCommanderTreeNodeDesc{.commanderId = 6, .nodeId = 8});
  CsBattleSimulatorReq request{
      .Heros = {{.SerialNum = 1, .DescID = kHero}, {.SerialNum = 2, .DescID = kHero, .HeroType = 7}},
      .SimulatorInfo = {.HeroLineupA = {{3, 1}, {4, 2}, {5, 99}}, .HeroLineupB = {{1, 1}}},
      .IsPVE = 1,
      .PlayerInfoA = {.CommmanderId = 6, .CommanderProfessionTreeLevel = 2},
      .PlayerInfoB = {.ProfessionTreeLevel = 3, .HonorWallLevel = 9, .CommanderProfessionTreeLevel = 2}};

  const auto record = GetBattleInfoBySimulatorReq(request);

  EXPECT_EQ(record.MainlandId, 0);
  // Serial 99 matches no hero and is dropped. Serial 2 has HeroType 7, so it goes to the assist
  // list, where position 0 replaces its 4.
  EXPECT_THAT(Column(record.HerosA.List, &HeroInfo::LineupPos), ElementsAre(3));
  EXPECT_THAT(Column(record.HerosA.AssistList, &HeroInfo::LineupPos), ElementsAre(0));
  EXPECT_THAT(record.HerosB.List, IsEmpty());
  // Cards 11 and 12 both belong to the fielded hero and either will do, but a single slot is
  // filled. Card 13 belongs to hero 5, who is not in the line-up.
  EXPECT_THAT(record.CommanderInfoA.Commander.Slots, ElementsAre(AnyOf(11, 12)));
  EXPECT_THAT(record.CommanderTreeInfoA, FieldsAre(6, 1, ElementsAre(FieldsAre(8, 2))));
  // Side B sent a tree level but no commander id, so its commander tree stays empty.
  EXPECT_THAT(record.CommanderTreeInfoB, FieldsAre(0, 0, IsEmpty()));
  // The level is taken as sent: 3, although the node's maxLevel is 1.
  EXPECT_THAT(record.ProfessionTreeInfoB.ProfessionTreeList, ElementsAre(FieldsAre(4, 3)));
  EXPECT_EQ(record.HonorInfoB.HonorWallLevel, 9);
}

TEST_F(SimulatorTest, TalentsFollowLevelAndStar) {
  for (int32_t step = 0; step < 3; ++step) AddRow(HeroTalentStepsProp{.id = kHero * 100 + step}).lvLimit = 10 * step;
  int32_t code = 0;
  for (const auto& [star, level] : {std::pair{1, 5}, {2, 2}, {3, 9}}) {
    auto& row = AddRow(HeroStarTalent{.heroID = kHero, .code = ++code});
    row.star = star;
    row.talentId = 2;
    row.talentLevel = level;
  }

  const DBHero hero = NewHeroInfo({.DescID = kHero, .Star = 2, .Level = 20, .StarTalentStage = 3}).Dbhero;

  EXPECT_EQ(hero.TalentSteps, 2);
  // Up to star 2 the rows offer talent 2 at levels 5 and 2, and the higher one stands; the 9 needs
  // star 3. Talent 2 sits in the second group of four bits: 5 << 4 = 0x50.
  EXPECT_THAT(hero.StarTalentByteArray, ElementsAre(0x50, 0, 0, 0));
}

TEST_F(SimulatorTest, ASuitBonusIsListedForEachCompleteSet) {
  const auto piece = [](int32_t id, int32_t position, int32_t lvMax) {
    auto& row = AddRow(EquipmentDesc{.equipmentId = id});
    row.position = position;
    row.suitId = 12;
    row.defaultLvMax = lvMax;
    return DBEquipment{.DescId = id};
  };
  for (const int32_t need : {2, 4}) AddRow(EquipSuitDesc{.suitID = 1200 + need}).needSuitNum = need;
  const std::vector worn{piece(1, 1, 24), piece(2, 2, 24), piece(3, 3, 20), piece(4, 6, 20), piece(5, 7, 24)};

  const DBHero hero = NewHeroInfo({.DescID = kHero, .EquipmentList = worn}).Dbhero;

  // A bonus is repeated for each whole set, so the pieces make two sets of 2 and one of 4. The
  // black list fits the three pieces with a defaultLvMax of 24: one set of 2 and none of 4.
  EXPECT_THAT(hero.EquipmentSuit, ElementsAre(1202, 1202, 1204));
  EXPECT_THAT(hero.EquipmentBlackSuit, ElementsAre(1202));
  EXPECT_THAT(NewHeroInfo({.DescID = 404, .EquipmentList = worn}).Equipment, IsEmpty());
  EXPECT_THAT(scene.TakeErrors(), ElementsAre("FillEquipmentInfo error,no HeroDesc 404"));
}

TEST_F(SimulatorTest, OnlyAnUnlockedPrerequisiteBlocksAPotential) {
  AddRow(HeroAwakenSysWakeupDesc{.descId = kHero, .level = 1, .unlockPotentialId = {1, 2}});
  AddRow(HeroAwakenSysWakeupDesc{.descId = kHero, .level = 2, .unlockPotentialId = {2, 3, 4}});
  AddRow(HeroAwakenSysWakeupDesc{.descId = kHero, .level = 9, .unlockPotentialId = {5}});  // Outside 1 to 3.
  int32_t code = 0;
  const auto potential = [&](int32_t id, int32_t level, int32_t needsId) {
    auto& row = AddRow(HeroAwakenSysPotentialDesc{.heroID = kHero, .code = ++code});
    row.PotentialId = id;
    row.PotentialLevel = level;
    row.prePotentialId2 = needsId;
    row.prePotentialLv2 = 2;
  };
  potential(2, 7, 1);
  potential(1, 2, 0);
  potential(3, 4, 1);
  potential(4, 6, 8);
  potential(5, 1, 0);
  AddRow(HeroMilitarySysUpLevelDesc{.descId = kHero, .level = 1, .unlockPotentialId = {1}});
  auto& rank = AddRow(HeroMilitarySysContinueDesc{.heroID = kHero, .code = 1});
  rank.ContinueId = 1;
  rank.ContinueLevel = 3;

  const DBHero hero = NewHeroInfo({.DescID = kHero, .AwakenLevel = 50, .MilitaryLevel = 1}).Dbhero;

  EXPECT_EQ(hero.WakeUpLevel, 3);
  // Rows are taken in order, and a prerequisite is compared with what is filled in so far.
  // Potential 2 comes before 1 and is blocked; 3 comes after it and gets 4. Potential 4 asks for
  // 8, which is not unlocked, so it gets its 6 regardless. From the low end: 2, 0, 4, 6.
  EXPECT_THAT(hero.PotentialByteArray, ElementsAre(0x6402, 0, 0, 0));
  EXPECT_EQ(hero.SwithAwakeSpell, 1);
  EXPECT_THAT(hero.ContinueByteArray, ElementsAre(3, 0, 0, 0));
}

}  // namespace
}  // namespace Brask
