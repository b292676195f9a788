/*
 * Checks how heroes are created from a battle record: arena order, extra properties, levels,
 * awakened switches, hired heroes and aid heroes, and which bad records stop the battle. Some
 * tests edit scene.record or config rows and let SetUp create everything; others call a
 * BattleInitSvc step directly. Ids are handed out in creation order, so objId shows who was made
 * first.
 */
#include "battle/host/setup/hero_creation.h"

#include "battle/hero/rules/hero_state_svc.h"
#include "battle/host/setup/hero_map_actor.h"
#include "battle/world/map/ai_map_actor.h"
#include "config/hero/hero_awaken_desc.h"
#include "config/hero/hero_military_desc.h"
#include "config/hero/hero_show_desc.h"
#include "tests/support/battle/scene.h"

namespace Brask {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Pair;

class HeroCreationTest : public BattleTest {
 protected:
  static constexpr int32_t kHired = 50;

  // The monster row links the hired id to a real hero. The caller still has to fill PropId, or the
  // battle fails, and add a DungeonHeroInfo entry with the same SerialNum if the hero is to stand
  // in its slot.
  void Hire(int32_t serialNum, int32_t lineupPos) {
    AddMonsterRow(kHired).heroId = Sample::Hero;
    scene.record.HerosA.LineupPosMode = 1;
    scene.record.DungeonInfo.Employees.push_back(
        {.SerialNum = serialNum, .LineupPos = lineupPos, .DescId = kHired, .FeatureId = Sample::Feature});
  }

  // Continuation 2 at level 9 and continuation 3 at level 2.
  void AddAidHero() {
    // Each hex digit is one continuation's level, starting from the lowest: 0x290 gives 0, 9 and
    // 2. A row's code is the continuation times 100 plus the level, hence 209 here and 302 for the
    // row that some tests add.
    scene.record.HerosA.AssistList.emplace_back(SampleHeroInfo(0)).Dbhero.ContinueByteArray = {0x290, 0, 0, 0};
    AddRow(HeroMilitarySysContinueDesc{.heroID = Sample::Hero, .mappingHeroID = 11, .code = 209});
  }

  // Runs one bad record and then puts the default record back, so that calls can follow each
  // other. Config rows added for a case are not undone.
  void ExpectFatal(std::string_view line) {
    EXPECT_FALSE(scene.SetUp().initCompleted) << line;
    EXPECT_TRUE(scene.battle().needDestroy) << line;
    EXPECT_THAT(scene.TakeErrors(), Contains(line));
    scene.record = FiveAgainstFive();
  }
};

TEST_F(HeroCreationTest, AnOddSeedCreatesSideBOfAnArenaFirst) {
  scene.spawn.monster_id = {};
  scene.record.Type = CSBattleType::Arena;
  scene.record.HerosA.List = scene.record.HerosB.List = {SampleHeroInfo(1)};

  // The remainder of -7 by 2 is -1 in C++, so a check for 1 would take this seed as even.
  for (const auto& [seed, idOfSideB] : {std::pair{7, 1U}, {8, 2U}, {-7, 1U}}) {
    scene.record.RandomSeed = seed;
    const BattleHero& hero = *scene.SetUp().herosB.at(0);
    EXPECT_EQ(hero.objId, idOfSideB) << seed;
    EXPECT_EQ(hero.initFacing, 180);
  }
}

TEST_F(HeroCreationTest, EachSideGetsOnlyItsOwnExtraProperties) {
  scene.record.InitHerosAddPropA = {{ToInt(CSPropIDType::TotalAtk), 11}};
  scene.record.InitHerosAddPropB = {{ToInt(CSPropIDType::TotalAtk), 5}};
  BattleObj& battle = scene.SetUp();

  // Bases of 100 and 50 plus each side's own bonus; the bonuses differ so that a mix-up would
  // show.
  EXPECT_EQ(battle.herosA[0]->startPropAtk, 111);
  EXPECT_EQ(PropOf(*battle.herosB[0], CSPropIDType::Atk), 55);
}

TEST_F(HeroCreationTest, ThePrologueFixesLevelsAndHasNoEntryPause) {
  constexpr int32_t kPrologue = 10108;
  AddRow(MainlandDesc{.id = kPrologue, .linePosId = Sample::LineUp});
  AddRow(MainlandSpawnDesc{.mainlandId = kPrologue});
  scene.record.MainlandId = kPrologue;
  scene.record.HerosA.List.clear();
  for (const int32_t id : {154, 155, 156, 157}) {
    AddHeroRow(id);
    scene.record.HerosA.List.emplace_back(SampleHeroInfo(id - 153, id)).Dbhero.Level = 30;
  }
  BattleObj& battle = scene.SetUp();

  // Heroes 154, 155 and 157 lose their recorded level of 30, and 156 keeps it. The fixed level is
  // also written back to initBattleData, so record and creature agree.
  const int32_t levels[] = {8, 1, 30, 1};
  for (int32_t i = 0; i < 4; ++i) {
    EXPECT_EQ(battle.herosA[i]->level, levels[i]);
    EXPECT_EQ(battle.initBattleData->HerosA.List[i].Dbhero.Level, levels[i]);
    EXPECT_EQ(battle.herosA[i]->aiData._forceNoMoveTimeLeft, 0);
  }
  EXPECT_EQ(battle.topLevelA, 30);
}

TEST_F(HeroCreationTest, AnAwakenedSwitchTradesEnergyForAngerAndBack) {
  AddRow(HeroAwakenSysPotentialDesc{
      .heroID = Sample::Hero, .code = 101, .PotentialId = 1, .replaceEx = 2, .potentialEffectEx = {{{7}}}});
  DBHero& stored = scene.record.HerosA.List[0].Dbhero;
  stored.PotentialByteArray = {1};
  stored.SwithAwakeEngineType = 1;

  // Hero 0 has the potential and the switch, so types 0 and 1 trade places and 2 stays. Hero 1
  // shares the hero row but not the potential and keeps the row's type.
  for (const auto& [own, switched] : {std::pair{0, 1}, {1, 0}, {2, 2}}) {
    AddHeroRow(Sample::Hero).energyType = own;
    const BattleObj& battle = scene.SetUp();
    EXPECT_EQ(battle.herosA[0]->EnergyType, switched) << own;
    EXPECT_EQ(battle.herosA[1]->EnergyType, own) << own;
  }
}

TEST_F(HeroCreationTest, TheIdleScriptShrinksBodies) {
  AddHeroRow(Sample::Hero).modelRadius = 604;
  AddRow(HeroShowDesc{.id = Sample::Hero, .logicHeight = 1800});
  BattleObj& battle = scene.battle();
  // Has to be set before InitHero, which scales the body by it: 604 becomes 483, four fifths
  // without the fraction. The height stays as it is.
  battle.mainlandScriptId = MainlandScriptID::Hangup;

  const auto hero = BattleInitSvc::InitHero(battle, battle.initBattleData->HerosA.List[0], BattleSide::SideA);

  EXPECT_EQ(hero->ModelRadius, 483);
  EXPECT_EQ(hero->MapActor->_radius, Fixed64::FromThousandths(483));
  EXPECT_EQ(hero->ModelHeight, 1800);
}

TEST_F(HeroCreationTest, RacesAreCountedWithoutAidHeroes) {
  AddHeroRow(1).race = ToInt(RaceType::Yao);
  AddHeroRow(2).race = ToInt(RaceType::TimeTraveler);
  const BattleSideInfo side{.List = {SampleHeroInfo(1, 1), SampleHeroInfo(2, 404), SampleHeroInfo(3, 2)},
                            .AssistList = {SampleHeroInfo(0, 1)}};

  auto counts = BattleInitSvc::InitRaceNumMap(side);

  // A time traveller counts for all three races, which makes Yao 2 together with hero 1. The id
  // without a row counts for none.
  EXPECT_EQ(counts[RaceType::Yao], 2);
  EXPECT_EQ(counts[RaceType::Shen], 1);
  EXPECT_EQ(counts[RaceType::Ren], 1);
}

TEST_F(HeroCreationTest, AHeroWithoutSpellsStaysAndTheBattleStarts) {
  AddHeroRow(Sample::Hero).commSpellID = 404;
  BattleObj& battle = scene.SetUp();

  EXPECT_THAT(scene.TakeErrors(), Contains(HasSubstr("invalid spell 404")));
  EXPECT_EQ(battle.herosA.size(), 5U);
  EXPECT_TRUE(battle.initCompleted);
}

TEST_F(HeroCreationTest, HiredHeroesComeFirstAndOnlyCarriedOnesStandInTheirSlot) {
  Hire(21, 7);
  Hire(22, 9);
  scene.record.DungeonInfo.PropId = {Sample::Prop};
  // Only serial 22 is carried, so it gets slot 9's position while serial 21 stays at the origin.
  // Its Hp of 500 is a share in thousandths and leaves 250 of 500 hit points.
  scene.record.DungeonInfo.DungeonHeroInfo = {{.SerialNum = 22, .Hp = 500}};
  BattleObj& battle = scene.SetUp();

  EXPECT_THAT(PosOf(*battle.herosA[0]), Pair(0, 0));
  const BattleHero& carried = *battle.herosA[1];
  EXPECT_THAT(PosOf(carried), Pair(8875, 13000));
  EXPECT_EQ(carried.objId, 2U);
  EXPECT_EQ(carried.heroType, HeroType::Hero);
  EXPECT_EQ(carried.DescId, Sample::Hero);
  EXPECT_EQ(HpOf(carried), 250);
}

TEST_F(HeroCreationTest, AnAidHeroTakesItsHighestContinuationAndLeavesTheField) {
  AddAidHero();
  AddRow(HeroMilitarySysContinueDesc{.heroID = Sample::Hero, .mappingHeroID = 22, .code = 302});
  BattleObj& battle = scene.SetUp();

  const BattleHero& aid = *battle.aidHeroList.at(0);
  // Continuation 3 beats 2 although its level is lower, so the mapped hero is 22 and not 11. It
  // takes id 6 after side A's five, yet isn't among the ten creatures.
  EXPECT_EQ(aid.DescId, 22);
  EXPECT_EQ(aid.objId, 6U);
  EXPECT_EQ(battle.creatures.size(), 10U);
  EXPECT_EQ(aid.ModelRadius, 0);
  EXPECT_TRUE(HeroStateSvc::IsInState(aid, HeroStateID::AllNotSelect));
  EXPECT_EQ(PropOf(aid, CSPropIDType::ForBitMove), 1);
}

TEST_F(HeroCreationTest, AnAidHeroCastsEachMilitarySpellOnceAndAsOftenAsItsRowsAllow) {
  using Effect = HeroMilitarySysContinueDesc::ContinueEffect;
  constexpr int32_t kAddSpell = 12;
  constexpr int32_t kReplaceSpell = 10;
  constexpr int32_t kMissing = 7000;
  const int32_t spell = AddSpellRow({}).id;
  const int32_t replaced = AddSpellRow({}).id;
  scene.record.HerosA.AssistList.emplace_back(SampleHeroInfo(0)).Dbhero.ContinueByteArray = {0x290, 0, 0, 0};
  AddRow(HeroMilitarySysContinueDesc{.heroID = Sample::Hero,
                                     .code = 209,
                                     .SpellCastMaxCount = 3,
                                     .continueEffect = {Effect{kAddSpell, spell, 1}, Effect{kAddSpell, replaced, 1}}});
  // The second spell becomes the first, so the aid hero is given the first twice.
  AddRow(HeroMilitarySysContinueDesc{
      .heroID = Sample::Hero,
      .mappingHeroID = 22,
      .code = 302,
      .continueEffect = {Effect{kAddSpell, kMissing, 1}, Effect{kReplaceSpell, replaced, spell}}});
  BattleObj& battle = scene.SetUp();

  const BattleHero& aid = *battle.aidHeroList.at(0);
  // Row 209 adds both spells and row 302 turns the second into the first, so the duplicate is
  // dropped. The limit of 3 comes from row 209. The missing spell is logged under the recorded id,
  // 800001, although the hero ends up as 22.
  ASSERT_EQ(aid.spellList.size(), 1U);
  EXPECT_EQ(aid.spellList[0]->DescId, spell);
  EXPECT_EQ(aid.spellList[0]->CastMaxCount, 3);
  EXPECT_EQ(aid.DescId, 22);
  EXPECT_THAT(scene.TakeErrors(),
              ElementsAre("BattleSpellInitSvc.InitMonsterSpell invalid spell 7000 lv 1 monsterId 800001"));
  EXPECT_TRUE(battle.initCompleted);
}

TEST_F(HeroCreationTest, InTowerDefenceAnAidHeroIsListedButNeverFiled) {
  scene.stage.combatType = ToInt(MainlandCombatType::TowerDefense);
  AddAidHero();
  AddRow(HeroMilitarySysContinueDesc{.heroID = Sample::Hero, .mappingHeroID = 22, .code = 302});
  BattleObj& battle = scene.SetUp();

  // This error is expected, as the stage is switched to tower defence without a row for it.
  EXPECT_THAT(scene.TakeErrors(), ElementsAre("BattleInitSvc.InitTower battle 0 mainlandId 1 no MainlandTDDesc"));
  ASSERT_EQ(battle.aidHeroList.size(), 1U);
  EXPECT_THAT(battle.herosA, testing::Not(Contains(battle.aidHeroList[0])));
  EXPECT_THAT(battle.creatures, testing::Not(Contains(battle.aidHeroList[0])));
  EXPECT_EQ(battle.heroACardList.size(), 5U);
}

TEST_F(HeroCreationTest, AnAidHeroWithoutItsMilitaryRowStaysListed) {
  AddAidHero();
  BattleObj& battle = scene.SetUp();

  // Row 209 exists, but the failed lookup of 302 doesn't fall back to it; the hero keeps its own
  // id.
  EXPECT_THAT(scene.TakeErrors(), Contains(HasSubstr("descId:800001 vKey :302")));
  EXPECT_EQ(battle.aidHeroList.at(0)->DescId, Sample::Hero);
  EXPECT_TRUE(battle.initCompleted);
}

TEST_F(HeroCreationTest, BadRecordsFailTheBattle) {
  scene.record.HerosA.List[0].Dbhero.DescId = 404;
  ExpectFatal("BattleInitSvc.InitHero hero 404 no HeroDesc");

  scene.record.HerosA.List[0].Dbhero.DescId = AddHeroRow(9).id;
  AddHeroRow(9).prof = 8;
  ExpectFatal("BattleInitSvc.InitHero hero 9 invalid prof 8");

  scene.record.InitHerosAddPropA = {{371, 1}};
  ExpectFatal("BattleInitSvc.InitHeroAddProp side 1 invalid propId 371");

  scene.record.InitHerosAddPropB = {{-1, 1}};
  ExpectFatal("BattleInitSvc.InitHeroAddProp side 2 invalid propId -1");

  Hire(21, 7);
  ExpectFatal("BattleInitSvc.InitEmployeeHero employee 50 no dungeon PropId");

  // The slot is only examined for a hired hero that is carried along, so PropId and the
  // DungeonHeroInfo entry must be there for this case to get as far as slot 11.
  Hire(21, 11);
  scene.record.DungeonInfo.PropId = {Sample::Prop};
  scene.record.DungeonInfo.DungeonHeroInfo = {{.SerialNum = 21}};
  ExpectFatal("BattleInitSvc.InitEmployeeHero employee 50 invalid LineupPos 11");

  scene.record.HerosA.AssistList = {SampleHeroInfo(0)};
  ExpectFatal("BattleInitSvc.InitAidHero hero 800001 no military level");
}

TEST_F(HeroCreationTest, ABodyReturnsWhereItLeft) {
  auto& hero = scene.Hero({.x = 3000, .z = 9000, .facing = 90});

  BattleInitSvc::OnHeroLeaveBattle(hero);
  EXPECT_FALSE(hero.MapActor->IsInMap());
  // Leaving takes the body off the map, so returning has to put one back at the kept position and
  // facing.
  BattleInitSvc::OnHeroReturnBattle(hero);

  EXPECT_THAT(PosOf(hero), Pair(3000, 9000));
  EXPECT_EQ(hero.facing, 90);
  EXPECT_TRUE(hero.MapActor->_physicsBody);
}

}  // namespace
}  // namespace Brask
