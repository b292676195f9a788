/*
 * Checks the endless idle stage: waves of monsters lead to a boss, and its death starts the loop
 * again after a wait. The fixture puts one config row in place, which tests edit through a
 * reference before BeginAlone sets up and starts the battle. Further tests cover wave size and
 * crowding, the fixed share of hit points a hit takes, spell reach and the batteries that join the
 * heroes. Progress is read from the script's own data through loop().
 */
#include <set>

#include "battle/ai/state/movement.h"
#include "battle/host/script/campaign/scripts.h"
#include "battle/host/script/script_steps.h"
#include "config/world/hangup_desc.h"
#include "tests/battle/host/script/script_test.h"

namespace Brask {
namespace {

constexpr int32_t kBoss = 50;

class IdleTest : public ScriptTest {
 protected:
  IdleTest() {
    Use(MainlandScriptID::Hangup);
    scene.stage.mainlandType = ToInt(MainlandType::Hangup);
    AddMonsterRow(kBoss);
  }

  // Without the monsters that the set-up takes from the spawn row, so that only waves are on the field.
  BattleObj& BeginAlone() {
    // The removal has to fall between SetUp, which places these monsters, and Start, so that they
    // never fight or count as part of a wave.
    BattleObj& battle = scene.SetUp();
    for (const auto monster : battle.herosB) monster->SetDead(HeroDieReason::SKillRemove);
    scene.Start();
    return battle;
  }

  // Dereferences the script's data, so a battle under this script must have been set up first.
  MainlandSmallScriptData& loop() { return *ScriptSteps::DataOf<MainlandSmallScriptData>(scene.battle()); }

  // A member initialiser runs before the constructor body, so this row is added before the boss
  // row it names. The interval of 60 seconds keeps the timer out of the way, so waves come from
  // deaths unless a test shortens it.
  HangupMainlandDesc& idle = AddRow(HangupMainlandDesc{.manlandId = Sample::Stage,
                                                       .interval = 60'000,
                                                       .loopCount = 3,
                                                       .waitTime = 990,
                                                       .bossId = kBoss,
                                                       .bossProp = Sample::Prop,
                                                       .bossFeature = Sample::Feature,
                                                       .node1 = 1,
                                                       .node2 = 2,
                                                       .maxCount = 2,
                                                       .remoteBaseRange = 1000,
                                                       .remoteAddRange = 2000,
                                                       .bossHp = 10,
                                                       .meleeHp = 3,
                                                       .remoteHp = 2});
};

TEST_F(IdleTest, WavesLeadToTheBossAndItsDeathRestartsTheLoopAfterAWait) {
  BattleObj& battle = BeginAlone();
  scene.Frames();
  EXPECT_THAT(DescIdsOf(Living(battle.herosB)), ElementsAre(Sample::Monster, Sample::Monster));
  // No frame runs between these kills: the death of the last monster brings the next wave at once.
  // With loopCount 3 there are two waves of two, and the third is the boss.
  KillAll(battle.herosB);
  EXPECT_THAT(Living(battle.herosB), SizeIs(2));
  KillAll(battle.herosB);
  ASSERT_THAT(DescIdsOf(Living(battle.herosB)), ElementsAre(kBoss));
  EXPECT_EQ(battle.herosB.back()->heroInfo->LineupPos, 8);

  KillAll(battle.herosB);
  const BattleHero& hero = *battle.herosA[0];
  EXPECT_EQ(hero.aiData._destination->posZ, hero.heroInfo->PosZ);
  EXPECT_EQ(hero.aiData._destination->checkRadius, hero.ModelRadius + 1500);
  // Thirty frames of 33 ms are exactly the waitTime of 990, and the field is still empty. The next
  // frame starts the loop again at stage 1.
  scene.Frames(30);
  EXPECT_THAT(Living(battle.herosB), IsEmpty());
  scene.Frames();
  EXPECT_EQ(loop().nowStage, 1);
}

TEST_F(IdleTest, OneWaveALoopIsTheBossAndNoneIsNothing) {
  const struct {
    int32_t loopCount;
    std::vector<int32_t> first;
  } cases[] = {{1, {kBoss}}, {0, {}}};
  // The boss takes the place of the last wave, so a loopCount of 1 starts with it. With 0 no wave
  // comes at all and nowStage stays 0.
  for (const auto& [loopCount, first] : cases) {
    idle.loopCount = loopCount;
    BattleObj& battle = BeginAlone();
    scene.Frames(100);
    EXPECT_EQ(DescIdsOf(Living(battle.herosB)), first) << loopCount;
    EXPECT_EQ(loop().nowStage, loopCount);
  }
}

TEST_F(IdleTest, LeftAloneItBeatsBossAfterBossAndNeverEnds) {
  scene.stage.timeLimit = 5;
  BattleObj& battle = BeginAlone();
  // 2500 frames of 33 ms are 82.5 seconds, well past the timeLimit of 5, and still no result may
  // appear.
  EXPECT_FALSE(scene.RunToEnd(2500));
  // allCreatures keeps the dead as well, so each boss that ever entered is counted.
  const auto entered = DescIdsOf(battle.allCreatures);
  EXPECT_GE(std::count(entered.begin(), entered.end(), kBoss), 2);
  EXPECT_THAT(Living(battle.herosA), SizeIs(5));
}

TEST_F(IdleTest, ATimedWaveWaitsWhileTheFieldIsCrowded) {
  idle.interval = 33;
  idle.loopCount = 100;
  BattleObj& battle = BeginAlone();
  // A timer of 33 ms is due every frame. The first wave leaves two monsters, which is not above
  // maxCount 2, so a second comes. Four are above it, and nowStage then stays at 2.
  scene.Frames(10);
  EXPECT_EQ(loop().nowStage, 2);
  EXPECT_GT(Count(Living(battle.herosB)), idle.maxCount);
}

TEST_F(IdleTest, AWaveFillsAtMostTheNineSlotsAndUsesEveryCandidateBeforeRepeatingOne) {
  // Twelve are asked for, but there are nine slots. Three candidates share them evenly, 9 / 3 = 3
  // each.
  idle.node2 = idle.maxCount = 12;
  // Zeros between the ids are gaps: they are passed over and the ids behind them still count. The
  // same holds for the buff list below.
  scene.spawn.monster_id = {0, Sample::Monster, 0, AddMonsterRow(51).monsterBaseId, AddMonsterRow(52).monsterBaseId};
  scene.stage.addBuffIdB = {0, AddBuffRow({.id = 7}).id};
  BattleObj& battle = BeginAlone();
  scene.Frames();

  std::set<int32_t> slots;
  std::map<int32_t, int32_t> counts;
  for (const auto monster : Living(battle.herosB)) {
    slots.insert(monster->heroInfo->LineupPos);
    ++counts[monster->DescId];
    EXPECT_THAT(BuffsOf(*monster), ElementsAre(7));
  }
  EXPECT_THAT(slots, ElementsAre(1, 2, 3, 4, 5, 6, 7, 8, 9));
  // The map is sorted by id, so the sample monster comes last because its id is above 52.
  EXPECT_THAT(counts, ElementsAre(Pair(51, 3), Pair(52, 3), Pair(Sample::Monster, 3)));
}

TEST_F(IdleTest, AHitTakesAFixedShareOfAnEnemyAndNothingOfAHero) {
  BattleObj& battle = BeginAlone();
  // The damage passed in does not matter. The loss is full hit points over the divisor of the
  // kind: 900 / 3 = 300 for melee, 900 / 2 = 450 for ranged and 900 / 10 = 90 for the boss, which
  // is told by its id.
  EXPECT_EQ(scene.Hurt(scene.Monster({.hp = 900}), 1).chgHp, -300);
  EXPECT_EQ(scene.Hurt(scene.Monster({.hp = 900, .rangeType = HeroRangeType::Remote}), 1).chgHp, -450);
  EXPECT_EQ(scene.Hurt(scene.Monster({.hp = 900, .descId = kBoss}), 5000).chgHp, -90);
  EXPECT_EQ(scene.Hurt(*battle.herosA[0], 5'000'000).chgHp, -1);
  EXPECT_EQ(HpOf(*battle.herosA[0]), 1'001'000);
}

TEST_F(IdleTest, RangedHeroesReachByTheirLineAndOnlyBatteriesKeepTheirSpells) {
  const int32_t spellId = AddSpellRow({.categoryParam = ToInt(SpellCategoryParam::Auto)}).id;
  AddHeroRow(60).rangeType = ToInt(HeroRangeType::Remote);
  scene.record.HerosA.List = {SampleHeroInfo(3, 60), SampleHeroInfo(7, 60), SampleHeroInfo(8)};
  scene.record.HerosA.LineupPosMode = KeepSlots;
  scene.record.InitHerosAddSpellA = {{spellId, 1}};
  scene.record.MainlandProgress = 20;
  AddFeatureRow(1001);
  MonsterBaseDesc& battery = AddMonsterRow(61);
  battery.spellId[1] = spellId;
  battery.spellLv[1] = 1;
  // Rows on both sides of the recorded progress of 20 show that neither the lowest nor the highest
  // row is simply taken.
  for (const int32_t progress : {10, 21}) AddRow(HangupBattetyDesc{.mainlandProgress = progress, .monsterId = {kBoss}});
  // The zero ends this list: 61 joins side A, the boss id behind it does not.
  AddRow(HangupBattetyDesc{.mainlandProgress = 20, .monsterId = {61, 0, kBoss}, .posX = {3000}, .posZ = {4000}});

  const HeroList& side = scene.SetUp().herosA;

  ASSERT_THAT(DescIdsOf(side), ElementsAre(60, 60, Sample::Hero, 61));
  EXPECT_EQ(side[0]->normalSpell->maxDist, 1500);
  // Slot 7 is two lines behind the front, and 1000 + 2 * 2000 = 5000. The ranged hero in slot 3
  // has the same 1500 as the melee hero in slot 8.
  EXPECT_EQ(side[1]->normalSpell->maxDist, 5000);
  EXPECT_EQ(side[2]->normalSpell->maxDist, 1500);
  // A cooldown this long keeps the hero from casting the spell during a battle, while the
  // battery's copy is ready at once.
  EXPECT_EQ(side[0]->allSpellMap.at(spellId)->cd, 10'000'000);
  EXPECT_EQ(side[3]->allSpellMap.at(spellId)->cd, 0);
  EXPECT_THAT(PosOf(*side[3]), Pair(3000, 4000));
}

TEST_F(IdleTest, AStageWithoutASpawnRowRunsOnWithEmptyWaves) {
  // Works on copies, so the sample stage keeps its rows and stage 2 gets everything except a spawn
  // row.
  MainlandDesc stage = scene.stage;
  HangupMainlandDesc row = idle;
  scene.record.MainlandId = stage.id = row.manlandId = 2;
  AddRow(stage);
  AddRow(row);
  Begin();
  // Drops what the set-up reported, so that the next check sees only the error of the first wave.
  scene.TakeErrors();

  scene.Frames();
  EXPECT_THAT(scene.TakeErrors(), ElementsAre(HasSubstr("ScriptMainlandSmall.CreateMonster error mainlandId 2 1")));
  // The wave still counts although it placed nobody.
  EXPECT_EQ(loop().nowStage, 1);
}

}  // namespace
}  // namespace Brask
