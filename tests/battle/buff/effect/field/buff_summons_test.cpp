/*
 * Checks the effects that summon followers, guards and groups at set positions, and the one that
 * hides its caster in a host. Most buffs here listen for an event, and `SummonsAfterARun` raises
 * it once and returns the number of summons, so a test can follow the count from run to run.
 */
#include "battle/ai/state/movement.h"
#include "battle/hero/rules/hero_state_svc.h"
#include "config/battle/mainland_pos_group_desc.h"
#include "config/battle/monster_group_desc.h"
#include "tests/battle/buff/rules/buff_test.h"

namespace Brask {
namespace {

class BuffSummonsTest : public BuffTest {
 protected:
  static constexpr int32_t kMonster = 70;

  BuffSummonsTest() { AddMonsterRow(kMonster).heroType = ToInt(HeroType::Summon); }

  // Raises the event before it counts, so calling it is itself a step of the test and not a mere
  // query.
  int32_t SummonsAfterARun() {
    Raise(hero, Event::Win);
    return BattleHeroExt::GetSelfSummonCount(hero);
  }

  // Facing 90 degrees turns a forward offset into growing x, which tells an offset in the owner's
  // frame from one in the world's.
  BattleHero& hero = scene.Hero({.x = 6000, .z = 10000, .facing = 90});
};

// The row asks for 2000 forward, buff 7 on the follower and at most 2 followers. The first stands
// at x 6000 + 2000 = 8000, and a third run adds nobody.
TEST_F(BuffSummonsTest, FollowersAppearInTheOwnersFrameUpToTheLimitAndLeaveWithTheBuff) {
  AddBuffRow({.id = 7});
  const auto buff = scene.Buff(hero, On(Event::Win), {Effect(EffectType::SummonFollower, {kMonster, 0, 2000, 7, 2})});

  for (const int32_t expected : {1, 2, 2}) EXPECT_EQ(SummonsAfterARun(), expected);
  BattleHero& first = *hero.summons.at(0);
  EXPECT_NEAR(first.posX, 8000, 5);
  EXPECT_NEAR(first.posZ, 10000, 5);
  EXPECT_THAT(BuffsOf(first), ElementsAre(7));

  // A death frees a place under the limit, so the next run brings the count back to 2.
  scene.Kill(first);
  EXPECT_EQ(SummonsAfterARun(), 2);
  Dispel(*buff);
  EXPECT_EQ(BattleHeroExt::GetSelfSummonCount(hero), 0);
}

// The buff has level 5, but the attack row added here has level 3, and that is the level the
// follower's attack gets.
TEST_F(BuffSummonsTest, RankIsSpreadSidewaysAndAttacksAtTheHighestLevelWithARow) {
  AddSpellRow({.id = Sample::Attack, .level = 3});
  AddBuffRow(On(Event::Win, 0, 0, {.id = 7, .level = 5}),
             {Effect(EffectType::SummonFollower, {kMonster, 1000, 0, 0, 3, 1})});
  scene.AddBuff(hero, 7, {.level = 5});
  // Reads the sideways offsets of all followers after the run, not just of the new one, because a
  // newcomer shifts those already there.
  const auto offsetsAfterARun = [&] {
    Raise(hero, Event::Win);
    std::vector<int32_t> offsets;
    for (const auto follower : hero.summons)
      offsets.push_back(follower->aiData._vehicleData->offsetVec.x.AsThousandths());
    return offsets;
  };

  // With a spacing of 1000 the rank stays centred on the owner: one stands at 0, two at -500 and
  // 500, and with three the first moves back to 0.
  EXPECT_THAT(offsetsAfterARun(), ElementsAre(0));
  EXPECT_THAT(offsetsAfterARun(), ElementsAre(-500, 500));
  EXPECT_THAT(offsetsAfterARun(), ElementsAre(0, 1000, -1000));
  EXPECT_EQ(hero.summons.at(0)->normalSpell->Level, 3);
}

// The row's limit is 2, yet the count stays at 1, as the new guard takes the old one's place. The
// old one keeps its entry in `summons`, which is why the present guard is found at index 1.
TEST_F(BuffSummonsTest, NewGuardReplacesTheOldOneAndOutlastsTheBuff) {
  const auto buff =
      scene.Buff(hero, On(Event::Win), {Effect(EffectType::SummonFollower, {kMonster, 0, 1000, 0, 2, 0, 1, 0, 800})});
  EXPECT_EQ(SummonsAfterARun(), 1);
  EXPECT_EQ(SummonsAfterARun(), 1);

  Dispel(*buff);

  ASSERT_EQ(hero.GetDefend(), hero.summons.at(1));
  EXPECT_EQ(hero.GetDefend()->aiData._vehicleData->activeDefendCDConfig, 800);
}

// The x positions come from the ids: 10 gives 2000, 11 gives 3000 and 12 gives 4000. The order
// within a cycle is left open, but no place may come twice in it. A run adds one summon, although
// the group lists two monsters.
TEST_F(BuffSummonsTest, EveryPositionGroupHasItsTurnBeforeAnyRepeats) {
  AddRow(MonsterGroupDesc{.groupId = 5, .num = 2, .monsterId = {kMonster, kMonster}});
  for (const int32_t id : {10, 11, 12}) {
    AddRow(MainlandPosGroupDesc{
        .id = id, .side = BattleSide::SideA, .type = 3, .posX = {id * 1000 - 8000}, .posZ = {20000}, .posR = {45}});
  }
  scene.Buff(hero, On(Event::Win),
             {Effect(EffectType::PosGroupLoopSummon, {5, 1, Sample::Feature, Sample::Prop, 10, 12})});

  for (int32_t cycle = 0; cycle < 2; ++cycle) {
    std::vector<int32_t> places;
    for (int32_t run = 1; run <= 3; ++run) {
      ASSERT_EQ(SummonsAfterARun(), cycle * 3 + run);
      places.push_back(hero.summons.back()->posX);
    }
    EXPECT_THAT(places, testing::UnorderedElementsAre(2000, 3000, 4000));
  }
  EXPECT_NEAR(hero.summons.back()->facing, 45, 1);
}

// Four bad rows share one buff, and the four errors in row order show that a failing row does not
// stop the next. The range 10 to 10 is refused as a parameter, while 10 to 11 gets as far as the
// search for a position row.
TEST_F(BuffSummonsTest, BadRowsAreReportedAndSummonNothing) {
  AddRow(MonsterGroupDesc{.groupId = 5, .num = 1, .monsterId = {kMonster}});
  scene.Buff(hero, {},
             {Effect(EffectType::SummonFollower, {404}), Effect(EffectType::PosGroupLoopSummon, {404}),
              Effect(EffectType::PosGroupLoopSummon, {5, 1, 0, 0, 10, 10}),
              Effect(EffectType::PosGroupLoopSummon, {5, 1, 0, 0, 10, 11})});

  EXPECT_THAT(scene.TakeErrors(), ElementsAre(HasSubstr("error monsterId 404"), HasSubstr("error monsterGroupId 404"),
                                              HasSubstr("error param buff"), HasSubstr("error posGroupId")));
  EXPECT_THAT(hero.summons, IsEmpty());
}

TEST_F(BuffSummonsTest, ParasiteIsAbsentUntilItFlashesOutUnderTheLatestCast) {
  auto& host = scene.Monster({.x = 6000, .z = 25000});
  // Five flags in one list: four states and the block on movement. They have to switch together,
  // so the test expects all true or all false.
  const auto absence = [&] {
    std::vector<bool> states;
    for (const HeroStateID id :
         {HeroStateID::HideShow, HeroStateID::ImmuneDamage, HeroStateID::AllNotSelect, HeroStateID::SystemNoAction}) {
      states.push_back(HeroStateSvc::IsInState(hero, id));
    }
    states.push_back(PropOf(hero, CSPropIDType::ForBitMove) != 0);
    return states;
  };
  const auto row = Effect(EffectType::Parasitism, {3, 1000});
  const auto first = scene.Buff(host, {}, {row}, {.caster = &hero});
  const auto later = scene.Buff(scene.Monster(), {}, {row}, {.caster = &scene.Hero()});
  EXPECT_THAT(absence(), testing::Each(true));
  // The battle holds a single cast parameter for this effect, and the later buff has overwritten
  // that of the first.
  EXPECT_EQ(scene.battle().parasitismCastParam->SpellId(), later->DescId);

  Dispel(*first);

  EXPECT_THAT(absence(), testing::Each(false));
  // The hero began at z 10000, so being within 3000 of the host at 25000 shows that it was moved
  // to the host.
  EXPECT_NEAR(hero.posZ, host.posZ, 3000);
}

}  // namespace
}  // namespace Brask
