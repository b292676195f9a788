/*
 * Follows a cast pass by pass from prepare to attack, hit and end, and checks what delays it,
 * interrupts it or outlives it. Cast puts a spell into the hero's casting slot, each Pass moves it
 * on, and the slot is empty once the cast has ended or been interrupted. The tests read the
 * progress from the output codes, where 1020, 1021, 1022, 1023 and 1026 stand for prepare, attack,
 * hit, interrupt and end.
 */
#include "battle/spell/cast/spell_control.h"

#include "battle/buff/effect/control/set_state.h"
#include "battle/hero/rules/hero_state_svc.h"
#include "battle/host/battle_obj_ext.h"
#include "battle/host/record/spell_outputs.h"
#include "battle/host/state/battle_obj.h"
#include "core/base/format.h"
#include "tests/support/battle/scene.h"

namespace Brask {
namespace {

using enum BattleIOType;
using testing::ElementsAre;

class SpellControlTest : public BattleTest {
 protected:
  // Runs the cast to its end, and gives each output as "pass:code", the first pass being 0.
  std::string Timeline() {
    std::string timeline;
    // The limit of 200 keeps a cast that never ends from hanging the test. Passes are counted from
    // this call, not from the start of the cast.
    for (int32_t pass = 0; pass < 200 && IsCasting(); ++pass) {
      scene.ClearOutputs();
      Pass();
      for (const auto code : scene.OutputCodes()) timeline += Format("{0}:{1} ", pass, ToInt(code));
    }
    return timeline;
  }
  void Pass() { BattleSpellControl::UpdateCastingSpellControl(scene.battle(), hero); }
  bool IsCasting() const { return static_cast<bool>(hero.spellCastingInst._castingSpell); }
  Shared<SpellCastParam> Cast(const SpellDesc& row) { return scene.Cast(hero, scene.Spell(hero, row), enemy); }

  BattleHero& hero = scene.Hero();
  BattleHero& enemy = scene.Monster();
};

TEST_F(SpellControlTest, StagesFollowTheCastersSpeed) {
  // The results fit passes of 33 ms with each stage rounded up by itself: 300 takes 10 passes, 200
  // takes 7 and 400 takes 13, so the end comes at 30. At speed 2000 the stages halve to 150, 100
  // and 200, which take 5, 4 and 7.
  const SpellDesc row{.prepareTime = 300, .attackTime = 200, .hitTime = 400};
  Cast(row);
  EXPECT_EQ(Timeline(), "0:1020 10:1021 17:1022 30:1026 ");

  Cast(row);
  // The speed is set after the cast has begun and still counts, so it is not fixed at the start.
  hero.CastSpeed = 2000;
  EXPECT_EQ(Timeline(), "0:1020 5:1021 9:1022 16:1026 ");

  Cast(row);
  hero.CastSpeed = 0;
  EXPECT_EQ(Timeline(), "0:1020 0:1021 0:1022 0:1026 ");

  // A manual cast skips the prepare time, so the attack comes in pass 0 and the later stages keep
  // their 7 and 13 passes.
  Cast(row)->isHeroCastManualSpell = true;
  EXPECT_EQ(Timeline(), "0:1020 0:1021 7:1022 20:1026 ");
}

TEST_F(SpellControlTest, HitIntervalsAreUnscaledAndTheLastOneRepeats) {
  // Six hits need five gaps: 100, 50, 0, 66 and 66 again, which take 4, 2, 1, 2 and 2 passes. Even
  // a gap of 0 costs one pass.
  Cast({.category = 2, .hitCount = 6, .everyHitInterval = {100, 50, 0, 66}});
  hero.CastSpeed = 2000;

  // A passive spell shows only its hits.
  EXPECT_EQ(Timeline(), "0:1022 4:1022 6:1022 7:1022 9:1022 11:1022 ");
}

TEST_F(SpellControlTest, OnlyAStagedCastClearsItsSpell) {
  auto& instant = scene.Spell(hero, {.isInstant = 1});
  auto& staged = scene.Spell(hero, {.hitInterval = 200, .everyHitInterval = {100, 150}});
  instant.afterDamage = staged.afterDamage = 5;
  staged.everyHitInterval.fill(1);
  staged.hitIntervalNeedClean = true;

  scene.Cast(hero, staged, enemy);
  scene.ClearOutputs();
  scene.Cast(hero, instant, enemy);
  EXPECT_THAT(scene.OutputCodes(), ElementsAre(SpellPrepare, SpellAttack));
  EXPECT_EQ(hero.spellCastingInst._castingSpell, &staged);
  Pass();

  EXPECT_EQ(instant.afterDamage, 5);
  EXPECT_EQ(staged.afterDamage, 0);
  EXPECT_THAT(staged.everyHitInterval, testing::Each(200));
}

TEST_F(SpellControlTest, WhichEventsInterrupt) {
  using enum SpellInterruptEvent;
  // For damage, stun, silence, a manual cast and the system.
  const std::pair<SpellDesc, std::string> cases[] = {
      {{.categoryParam = 2}, "-xxxx"},
      {{.categoryParam = 1}, "-x-xx"},
      {{.categoryParam = 1, .interruptEvent = {91, 1}}, "xxxxx"},
      {{.categoryParam = 2, .noInterrupt = 1, .interruptEvent = {1}}, "---xx"},
  };
  // The row's interruptEvent adds to the events that interrupt anyway: 1 adds damage and 91
  // silence. With noInterrupt only the manual cast and the system still get through, even if the
  // row lists damage.
  for (const auto& [row, expected] : cases) {
    std::string interrupted;
    for (const auto event : {BeDamage, BeStunState, BeSilenceState, CastSuperSpell, SystemInterrup}) {
      Cast(row);
      BattleSpellControl::InterruptSpell(scene.battle(), hero, event, nullptr);
      interrupted += IsCasting() ? '-' : 'x';
    }
    EXPECT_EQ(interrupted, expected);
  }
}

TEST_F(SpellControlTest, DamageInterruptsUnlessTheCasterFreezesTheOthers) {
  const auto cast = Cast({.prepareTime = 300, .interruptEvent = {1}});
  const auto hurt = [&] { BattleSpellControl::OnHurt(scene.battle(), hero, *scene.CastParam(enemy, &hero), {}); };
  hero.castSuperSpellFreezeOther = 1;
  hurt();
  EXPECT_TRUE(IsCasting());

  hero.castSuperSpellFreezeOther = 0;
  scene.ClearOutputs();
  hurt();

  ASSERT_THAT(scene.OutputCodes(), ElementsAre(SpellInterrupt, SpellEnd));
  const auto output = scene.Outputs<SpellInterruptOutput>(SpellInterrupt)[0];
  EXPECT_EQ(output.attackerId, enemy.objId);
  EXPECT_EQ(output.spellCastSeq, cast->CastSeq);
  EXPECT_EQ(output.reason, 1);
}

TEST_F(SpellControlTest, AnEnemysStunEndsTheCastUnlessNothingInterruptsIt) {
  const auto stun = [&] {
    BuffEffectSetState::InnerDoAddState(scene.battle(), hero, enemy, HeroStateID::Stun, *scene.CastParam(enemy));
    // The stun is taken off again at once, so that the hero can start the next cast.
    HeroStateSvc::SubState(hero, HeroStateID::Stun);
  };
  Cast({.prepareTime = 300, .noInterrupt = 1});
  stun();
  EXPECT_TRUE(IsCasting());
  // The first cast has survived the stun and must be cleared before the second one starts.
  BattleSpellControl::InterruptSpell(scene.battle(), hero, SpellInterruptEvent::SystemInterrup, nullptr);
  ASSERT_FALSE(IsCasting());

  const auto cast = Cast({.prepareTime = 300});
  scene.ClearOutputs();
  stun();

  std::vector<BattleIOType> castCodes;
  for (const auto code : scene.OutputCodes()) {
    if (code >= SpellPrepare && code <= SpellEnd) castCodes.push_back(code);
  }
  ASSERT_THAT(castCodes, ElementsAre(SpellInterrupt, SpellEnd));
  const auto output = scene.Outputs<SpellInterruptOutput>(SpellInterrupt)[0];
  EXPECT_EQ(output.reason, 90);
  EXPECT_EQ(output.attackerId, enemy.objId);
  EXPECT_EQ(output.spellCastSeq, cast->CastSeq);
}

TEST_F(SpellControlTest, TheDeathOfTheTargetEndsTheCastAtItsNextHit) {
  Cast({.hitCount = 3, .hitInterval = 66, .targetDeadEnd = 1});
  // This pass makes the first hit. The next is due 66 ms or two passes later, so pass 0 of the
  // timeline is empty and pass 1 brings the interrupt instead of a hit.
  Pass();
  enemy.SetDead(HeroDieReason::Kill);

  EXPECT_EQ(Timeline(), "1:1023 1:1026 ");
}

TEST_F(SpellControlTest, AManualCastStopsFreezingTheOthersAtItsResumeTime) {
  scene.Frames(3);
  const int32_t now = BattleObjExt::GetLogicTimeMs(scene.battle());
  ASSERT_GT(now, 0);
  hero.castSuperSpellFreezeOther = 1;
  hero.castSpellfreezeOtherTimeResumeTime = now + 1;
  scene.battle()._stackOverFlowCallCounter = 5;

  BattleSpellControl::UpdateHeroSpell(scene.battle(), hero);
  EXPECT_EQ(hero.castSuperSpellFreezeOther, 1);
  EXPECT_EQ(scene.battle()._stackOverFlowCallCounter, 0);

  hero.castSpellfreezeOtherTimeResumeTime = now;
  BattleSpellControl::UpdateHeroSpell(scene.battle(), hero);
  EXPECT_EQ(hero.castSuperSpellFreezeOther, 0);
  EXPECT_EQ(hero.castSpellfreezeOtherTimeResumeTime, 0);
}

TEST_F(SpellControlTest, ACastStartedWhileAnotherEndsSurvivesThatEnd) {
  auto& next = scene.Spell(hero, {.prepareTime = 300});
  // The buff answers the first cast by forcing the next spell. The limit of one run keeps that
  // forced cast from setting it off again.
  scene.Buff(hero, {.execLimitNum = 1, .totalActiveEvent = ToInt(BuffEffectEvent::CastSpell)},
             {Effect(EffectType::ForceCastSpell, {0, 1, next.DescId})});
  Cast({});

  Pass();

  EXPECT_EQ(hero.spellCastingInst._castingSpell, &next);
  EXPECT_EQ(Timeline(), "0:1020 10:1021 10:1022 10:1026 ");
}

}  // namespace
}  // namespace Brask
