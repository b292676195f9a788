/*
 * Checks trigger effects that change a number: how often an event repeats, a parameter in a buff's
 * own effect rows, a layer limit and a bullet count. The tests put a buff on a hero and, except
 * for the bullet count, raise the Win event to run its rows, then compare the number with a
 * hand-computed one. They also check the caps, and errors are taken from the scene's log so that a
 * refused or cut request shows.
 */
#include "tests/battle/buff/rules/buff_test.h"

namespace Brask {
namespace {

constexpr int32_t kAtk = ToInt(CSPropIDType::Atk);

class CountEffectsTest : public BuffTest {
 protected:
  // How often the event is heard in all when one trigger is raised twice.
  int32_t Firings(const std::vector<int32_t>& params) {
    auto& hero = scene.Hero({.atk = 250});
    const auto listener = Listen(hero, Event::Win);
    scene.Buff(hero, On(Event::Win), {Effect(EffectType::TriggerEventMoreCount, params)});
    // Both raises below share this trigger, so the repeats come once: {3} gives 2 + 3, not 2 + 6.
    const auto trigger = MakeShared<EffectTrigger>();
    trigger->triggerSpellCastParam = scene.CastParam(hero);
    trigger->triggerSpellCastSeq = trigger->triggerSpellCastParam->CastSeq;
    Raise(hero, Event::Win, 0, trigger.get());
    Raise(hero, Event::Win, 0, trigger.get());
    return listener->execCount;
  }
};

TEST_F(CountEffectsTest, EventIsRepeatedOnceForEachTriggerWithinItsLimits) {
  EXPECT_EQ(Firings({3}), 2 + 3);
  // Attack 250 at one repeat per 100 adds 2 to the base of 3, and the fourth parameter of the next
  // case cuts that 5 to 4.
  EXPECT_EQ(Firings({3, kAtk, 100}), 2 + 5);
  EXPECT_EQ(Firings({3, kAtk, 100, 4}), 2 + 4);
  EXPECT_EQ(Firings({3, 9999, 100}), 2 + 3);
  EXPECT_EQ(Firings({3, 0, 0, 0, /*a missing target*/ 2}), 2 + 3);
  EXPECT_EQ(Firings({3, 0, 0, 0, 0, /*only manual casts*/ 1}), 2);
  EXPECT_EQ(Firings({20}), 2 + 20);
  EXPECT_THAT(scene.TakeErrors(), IsEmpty());

  EXPECT_EQ(Firings({25}), 2 + 20);
  EXPECT_THAT(scene.TakeErrors(), ElementsAre(HasSubstr("Reached maximum iteration limit; maxIterations:20")));
}

TEST_F(CountEffectsTest, RowChangeIsCappedUndoneAndPrivateToItsBuff) {
  // The second row adds 150 to parameter 1 of the first and stops at 1200, so 1000 becomes 1150
  // and then 1200 instead of 1300.
  AddBuffRow(On(Event::Win, 0, 0, {.id = 7}),
             {Effect(EffectType::None, {1000}), Effect(EffectType::ModifySpellEffectDesc, {0, 1, 150, 1200})});
  const auto changed = scene.AddBuff(scene.Hero(), 7);
  const auto other = scene.AddBuff(scene.Hero(), 7);
  const auto rows = changed->newSpellEffectDescGroup;

  for (const int32_t expected : {1150, 1200, 1200}) {
    Raise(*changed->owner, Event::Win);
    EXPECT_EQ(rows->at(0)->param1, expected);
  }
  EXPECT_EQ(other->newSpellEffectDescGroup->at(0)->param1, 1000);

  Dispel(*changed);
  EXPECT_EQ(rows->at(0)->param1, 1000);
}

TEST_F(CountEffectsTest, LayerLimitGrowsWithEachRunButOnlyForAStackingBuff) {
  auto& hero = scene.Hero();
  const auto row = Effect(EffectType::ChangeThisBuffMaxLayer, {0, kAtk, 100, 10});
  const auto buff =
      scene.Buff(hero, On(Event::Win, 0, 0, {.relation = ToInt(BuffRelationType::AddLayer), .layerMax = 5}), {row},
                 {.caster = &scene.Hero({.atk = 250})});

  // The caster's 250 attack gives 2 more layers a run: 5, 7, 9, then 10 where 11 would pass the
  // limit.
  for (const int32_t expected : {7, 9, 10}) {
    Raise(hero, Event::Win);
    EXPECT_EQ(buff->MaxLayer, expected);
  }

  EXPECT_EQ(scene.Buff(hero, {.layerMax = 5}, {row})->MaxLayer, 5);
  EXPECT_THAT(scene.TakeErrors(), ElementsAre(HasSubstr("This Buff Can't ChangeMaxLayer")));
}

TEST_F(CountEffectsTest, BulletCountFollowsAttackSpeedUpToItsLimit) {
  // Counting starts at 3 and gains one per full 300 speed: 400 gives 4, 1500 would give 8 but
  // stops at 5, and negative speed takes nothing away.
  for (const auto& [speed, expected] : {std::pair{-700, 3}, {400, 4}, {1500, 5}}) {
    auto& hero = scene.Hero({.props = {{CSPropIDType::NormalSpellSpeed, speed}}});
    const auto buff = scene.Buff(hero, {}, {Effect(EffectType::RecordBulletNum, {3, 5, 1, 300, 1})});
    EXPECT_EQ(hero.spellCastingInst.bulletNum, expected);
    Dispel(*buff);
    EXPECT_EQ(hero.spellCastingInst.bulletNum, 0);
  }
}

}  // namespace
}  // namespace Brask
