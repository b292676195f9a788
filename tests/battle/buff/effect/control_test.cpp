/*
 * Puts control buffs such as stuns, taunts, locks, fear and random walking on one hero, and checks
 * what they do to it and to their caster. The tests give buffs, dispel or tick them, and then read
 * the state, target, destination or property that should have changed. Who cast a buff matters in
 * several of them, because immunity and interruption depend on it.
 */
#include "battle/ai/state/movement.h"
#include "tests/battle/buff/effect/effect_scene.h"

namespace Brask {
namespace {

class ControlEffectTest : public BuffEffectScene {
 protected:
  using State = HeroStateID;

  Shared<BattleBuff> SetState(State state, BattleHero& caster, const SpellBuffDesc& row = {}) {
    return Give(hero, Type::SetState, {ToInt(state)}, row, {.caster = &caster});
  }

  BattleHero& hero = scene.Hero({.x = 7000, .z = 15000});
  BattleHero& enemy = scene.Monster({.x = 7000, .z = 17000});
};

TEST_F(ControlEffectTest, StatesAreCountedOncePerBuff) {
  const auto controlled = Listen(hero, Event::BeAddControlState);
  const auto first =
      Give(hero, Type::SetState, {ToInt(State::Stun), 99, 0, 0, 0, ToInt(State::Disarm)}, {}, {.caster = &enemy});
  // Adding the same buff again must neither raise the event nor count its states a second time.
  // One dispel of it therefore clears Disarm, while Stun stays until the second buff releases it
  // too.
  scene.AddBuff(hero, first->DescId, {.caster = &enemy});
  const auto second = SetState(State::Stun, enemy);
  EXPECT_EQ(controlled->execCount, 2);
  EXPECT_TRUE(In(hero, State::Disarm));

  Dispel(*first);
  EXPECT_TRUE(In(hero, State::Stun));
  EXPECT_FALSE(In(hero, State::Disarm));
  Dispel(*second);
  EXPECT_FALSE(In(hero, State::Stun));
}

TEST_F(ControlEffectTest, ImmunityRefusesOnlyAnEnemysControl) {
  SetState(State::ImmuneControllCanMove, hero);
  // The refused buff still sits on the hero without holding the state. Dispelling it later must
  // not release the stun that the friendly hero's buff holds by then.
  const auto refused = SetState(State::Stun, enemy);
  EXPECT_FALSE(In(hero, State::Stun));

  SetState(State::Stun, scene.Hero());
  Dispel(*refused);
  EXPECT_TRUE(In(hero, State::Stun));
}

TEST_F(ControlEffectTest, ImmunityStatesCleanse) {
  const auto control = scene.Buff(hero, OfType(BuffType::Control));
  const auto bane = scene.Buff(hero, OfType(BuffType::Negative));

  SetState(State::ImmuneBeControlled, hero);
  EXPECT_TRUE(control->needRemove);
  EXPECT_FALSE(bane->needRemove);
  SetState(State::ImmuneDamage, hero);
  EXPECT_TRUE(bane->needRemove);
}

TEST_F(ControlEffectTest, OnlySomebodyElsesStunInterrupts) {
  const auto channel = scene.Buff(hero, {.remove_event = {ToInt(BuffRemoveEvent::BeControll)}});
  scene.Cast(hero, scene.Spell(hero, {.attackTime = 1000}), enemy);

  Dispel(*SetState(State::Stun, hero));
  EXPECT_TRUE(hero.spellCastingInst._castingSpell);
  EXPECT_FALSE(channel->needRemove);

  SetState(State::Stun, enemy);
  EXPECT_FALSE(hero.spellCastingInst._castingSpell);
  EXPECT_TRUE(channel->needRemove);
}

TEST_F(ControlEffectTest, ANewerTauntEndsTheOlder) {
  auto& rival = scene.Monster();
  const auto older = Give(hero, Type::Taunt, {1}, {}, {.caster = &enemy});
  const auto newer = Give(hero, Type::Taunt, {0}, {}, {.caster = &rival});
  EXPECT_TRUE(older->needRemove);
  EXPECT_EQ(hero.forceAttackTarget, &rival);
  EXPECT_FALSE(hero.forceAttackOnlyNormalSpell);

  // A null target at the end takes both steps: the newer taunt has to let go of the rival, and
  // immunity has to refuse the last taunt.
  Dispel(*newer);
  SetState(State::ImmuneControllCanMove, hero);
  Give(hero, Type::Taunt, {}, {}, {.caster = &enemy});
  EXPECT_FALSE(hero.forceAttackTarget);
}

TEST_F(ControlEffectTest, ALockBindsTheCaster) {
  const auto lock = Give(hero, Type::LockTarget, {}, {}, {.caster = &enemy});
  EXPECT_EQ(enemy.lockAttackTarget, &hero);
  Dispel(*lock);
  EXPECT_FALSE(enemy.lockAttackTarget);
}

TEST_F(ControlEffectTest, FearDrivesAwayAndGivesTheSpeedBack) {
  BattleHeroExt::SetProp(hero, Prop::TotalRateSpeed, 70);
  SetState(State::Fear, enemy);
  // The old rate of 70 is replaced, not added to, which would give -230. A flight of 3000 away
  // from the enemy ends at z 15000 - 3000 = 12000.
  const auto fear = Give(hero, Type::Fear, {-300, 250, 3000}, {}, {.caster = &enemy});
  const auto destination = hero.aiData._destination;
  // One degree off over 3000 moves x by about 52 but z by less than 1, hence the two tolerances.
  EXPECT_NEAR(destination->posX, 7000, 60);  // The direction is rounded down to a whole degree.
  EXPECT_NEAR(destination->posZ, 12000, 5);
  EXPECT_EQ(destination->checkRadius, 250);
  EXPECT_EQ(PropOf(hero, Prop::TotalRateSpeed), -300);

  Dispel(*fear);
  EXPECT_EQ(PropOf(hero, Prop::TotalRateSpeed), 70);
  EXPECT_FALSE(In(hero, State::Fear));
  EXPECT_FALSE(hero.aiData._destination);
}

TEST_F(ControlEffectTest, WanderingNeverTurnsStraightBackAndStaysInside) {
  hero.heroInfo->PosX = 1000;
  hero.heroInfo->PosZ = 15000;
  const auto buff = GiveTicking(hero, Type::RandomMove, {1, 1500});
  // The rigged 2 stands for 2 * 40 = 80 degrees. The second draw is free and leaves three
  // headings, 120, 160 or 200 degrees further on.
  scene.RigNextDraw(9, 2);
  Tick(hero);
  const EffectArgs& args = *At(buff->EffectArgs, 0);
  EXPECT_EQ(scene.TakeDraws(), 2);
  EXPECT_EQ(args.arg2, 80);
  EXPECT_THAT(args.arg1, testing::AnyOf(200, 240, 280));

  for (int32_t run = 0; run < 30; ++run) {
    const int64_t previous = args.arg2;
    Tick(hero);
    EXPECT_NE(args.arg1, previous);
    EXPECT_GE(hero.aiData._destination->posX, 500);
    EXPECT_NEAR(hero.aiData._destination->posZ, 15000, 2001);
  }
  Dispel(*buff);
  EXPECT_TRUE(hero.aiData._destination->needReturnIdle);
}

TEST_F(ControlEffectTest, TheCrowdStunSucceedsOnAnEqualDraw) {
  constexpr int32_t kStun = 101;
  AddBuffRow({.id = kStun});
  scene.Monster({.x = 7000, .z = 30000});
  // One creature in range gives a chance of 100 + 50 = 150 and a stun of 1000 + 400 = 1400.
  // Counting the monster at z 30000 as well would raise the chance to 200 and let the draw of 151
  // succeed.
  GiveTicking(enemy, Type::SpecialStun1, {100, 1000, 2000, 50, 400}, {}, {.caster = &hero});

  scene.RigNextDraw(1000, 151);
  Tick(enemy);
  EXPECT_FALSE(SpellBuffSvc::GetBuff(enemy, kStun));
  scene.RigNextDraw(1000, 150);
  Tick(enemy);
  EXPECT_EQ(SpellBuffSvc::GetBuff(enemy, kStun)->remainTime, 1400);
}

TEST_F(ControlEffectTest, TheSpeedDrainIsLimitedAndPaysOutOnDeath) {
  const SpellBuffDesc stacking{.relation = kStacks, .layerMax = 9};
  const int32_t slow = AddBuffRow(stacking).id;
  const int32_t haste = AddBuffRow(stacking).id;
  // The rows allow nine layers, so the limit of 2 after three ticks comes from the effect's third
  // parameter.
  GiveTicking(enemy, Type::ShenXingNingZhi, {slow, haste, 2, 150}, {}, {.caster = &hero});
  for (int32_t run = 0; run < 3; ++run) Tick(enemy);
  EXPECT_EQ(SpellBuffSvc::GetBuffLayer(enemy, slow), 2);
  EXPECT_EQ(SpellBuffSvc::GetBuffLayer(hero, haste), 2);

  const auto death = MakeShared<EffectTrigger>();
  death->isDeathTrigger = true;
  Tick(enemy, death.get());
  EXPECT_EQ(PropOf(hero, Prop::TotalAtkSpeedRate), 150);
}

}  // namespace
}  // namespace Brask
