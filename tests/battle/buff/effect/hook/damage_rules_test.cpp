/*
 * Checks effects that step in when a hero is hurt: sharing, moving, blocking and returning damage,
 * grey hit points and counting hits. A test registers a rule through a buff, hurts the knight and
 * reads who lost how much. Several also dispel the buff and hurt again, to see whether the rule
 * has gone.
 */
#include "tests/battle/buff/rules/buff_test.h"

namespace Brask {
namespace {

class DamageRulesTest : public BuffTest {
 protected:
  // With 10000 hit points, the rates in thousandths give whole numbers and nobody dies from the
  // hits used here.
  BattleHero& knight = scene.Hero({.hp = 10000});
  BattleHero& guard = scene.Hero({.hp = 10000});
  BattleHero& enemy = scene.Monster({.hp = 10000});
};

// The threshold of 100 thousandths is 1000 of 10000 hit points, so a hit of 999 is not shared. At
// 1000 the guard bears 300 and the knight 700. The two extra runs do not register the share twice.
TEST_F(DamageRulesTest, CasterBearsLargeHitsUntilTheBuffEnds) {
  const auto buff = scene.Buff(knight, On(Event::Win), {Effect(EffectType::DmgBear, {300, 100})}, {.caster = &guard});
  Raise(knight, Event::Win);
  Raise(knight, Event::Win);

  scene.Hurt(knight, 999);
  scene.Hurt(knight, 1000);
  Dispel(*buff);
  scene.Hurt(knight, 1000);

  EXPECT_EQ(HpOf(knight), 10000 - 999 - 700 - 1000);
  EXPECT_EQ(HpOf(guard), 10000 - 300);
}

// Without the third parameter, a buff of the owner's own registers nothing. With it, the wolf
// bears 400 of 1000 and the knight 600.
TEST_F(DamageRulesTest, OwnBuffSharesOnlyWithSummons) {
  auto& wolf = scene.Summon(knight);
  scene.Buff(knight, {}, {Effect(EffectType::DmgBear, {900}), Effect(EffectType::DmgTransfer, {900, 100})});
  EXPECT_THAT(knight.dmgBearList, IsEmpty());
  EXPECT_THAT(knight.dmgTransferList, IsEmpty());

  scene.Buff(knight, {}, {Effect(EffectType::DmgBear, {400, 0, 1})});
  scene.Hurt(knight, 1000);

  EXPECT_EQ(HpOf(knight), 9400);
  EXPECT_EQ(HpOf(wolf), 600);
}

// The two rates are independent: of 1000, the guard takes 300 and the knight loses 500, so 200
// falls on nobody. After the end the knight takes the full 1000.
TEST_F(DamageRulesTest, TransferMovesItsShareAndLeavesTheOwnersOwn) {
  const auto buff = scene.Buff(knight, {}, {Effect(EffectType::DmgTransfer, {300, 500})}, {.caster = &guard});
  scene.Hurt(knight, 1000);
  Dispel(*buff);
  scene.Hurt(knight, 1000);

  EXPECT_EQ(HpOf(knight), 8500);
  EXPECT_EQ(HpOf(guard), 9700);
}

TEST_F(DamageRulesTest, BlockOfALaterRowOutlivesItsBuffUnlessRegisteredUnderItsIndex) {
  // The influence types count from 1 and the array from 0, hence the -1.
  const auto& blocks = knight.dmgInfluence.data[ToInt(DamageInfluenceType::dmgBuffsTotalBlock) - 1].infList;
  // The idle row moves the blocks to indices 1 and 2. The end of the buff removes the block with
  // 22, whose fourth parameter is set, and leaves the one with 11.
  const auto buff = scene.Buff(
      knight, {},
      {IdleRow(), Effect(EffectType::DmgTotalBlock, {11}), Effect(EffectType::DmgTotalBlock, {22, 0, 0, 1})});
  ASSERT_EQ(blocks.size(), 2u);

  Dispel(*buff);

  ASSERT_EQ(blocks.size(), 1u);
  EXPECT_EQ(blocks[0]->param1, 11);
}

// The rate is 200 thousandths: a hit of 4 gives 0.8 and returns nothing, 5 returns 1 and 200
// returns 40. For 1000 it would be 200, which the cap cuts to 50.
TEST_F(DamageRulesTest, ReturnedHurtNeedsAWholePointAndIsCappedByTheCastersAttack) {
  scene.Buff(knight, On(Event::EnemyHurtSelf), {Effect(EffectType::ConditionBackHurt, {1, 1, 200, 0, 0, 0, 1, 500})});

  for (const auto& [hit, returned] : {std::pair{4, 0}, {5, 1}, {200, 40}, {1000, 50}}) {
    const int64_t before = HpOf(enemy);
    scene.Hurt(knight, hit, {.caster = &enemy});
    EXPECT_EQ(before - HpOf(enemy), returned) << hit;
  }
}

// Half of the stored 600 goes back to the trigger's caster, 10000 - 300 = 9700. The second event
// finds the total used up and returns nothing.
TEST_F(DamageRulesTest, ReturnedRunningTotalIsSpent) {
  knight.TotalDmgBuff = scene.Buff(knight, On(Event::Win), {Effect(EffectType::ConditionBackHurt, {3, 0, 500})});
  knight.TotalDmgBuff->totalBeHurtDamage = 600;
  const auto trigger = MakeShared<EffectTrigger>();
  trigger->triggerCaster = &enemy;

  Raise(knight, Event::Win, 0, trigger.get());
  Raise(knight, Event::Win, 0, trigger.get());

  EXPECT_EQ(HpOf(enemy), 9700);
}

// The first hit adds 500 at the later rate. Ending the older buff clears the rate although the
// newer one is still on, so the second hit adds nothing.
TEST_F(DamageRulesTest, LatestGreyRateWinsAndAnyEndClearsIt) {
  const auto first = scene.Buff(knight, {}, {Effect(EffectType::HurtAddGrayHp, {200})});
  scene.Buff(knight, {}, {Effect(EffectType::HurtAddGrayHp, {500})});
  scene.Hurt(knight, 1000);
  Dispel(*first);
  scene.Hurt(knight, 1000);

  EXPECT_EQ(PropOf(knight, CSPropIDType::GrepHp), 500);
}

TEST_F(DamageRulesTest, FrequentHitsWithinTheWindowAddTheBuffOncePerCooldown) {
  AddBuffRow({.id = 7, .relation = ToInt(BuffRelationType::AddLayer), .layerMax = 9});
  scene.Buff(knight, On(Event::Win, 0, 0, {.interval = 1000}), {Effect(EffectType::HurtHzCheck, {3000, 5, 7, 300})});
  // Raises the hit counter, runs the check and returns the layers of buff 7, so successive calls
  // build on one another.
  const auto layersAfter = [&](int32_t hits) {
    knight.beNormalHurtCount += hits;
    Raise(knight, Event::Win);
    return SpellBuffSvc::GetBuffLayer(knight, 7);
  };
  scene.Frames(2);

  for (const int32_t hits : {0, 2, 1, 1, 2}) EXPECT_EQ(layersAfter(hits), 0);
  EXPECT_EQ(layersAfter(2), 1);
  // These 5 hits fall into the cooldown and add no layer yet, but they still count: ten frames
  // later a run without new hits adds the second layer.
  EXPECT_EQ(layersAfter(5), 1);
  scene.Frames(10);
  EXPECT_EQ(layersAfter(0), 2);
  EXPECT_EQ(layersAfter(4), 2);

  scene.Buff(guard, {}, {Effect(EffectType::HurtHzCheck, {3000, 5, 7})});
  EXPECT_THAT(scene.TakeErrors(), ElementsAre(HasSubstr("BuffEffectHurtHzCheck.DoEffectInner error param")));
}

}  // namespace
}  // namespace Brask
