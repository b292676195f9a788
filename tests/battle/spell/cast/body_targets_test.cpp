/*
 * Checks how a large summon and its body units are treated as targets, depending on
 * CountLargeSummoner. CheckTargetIsBigBodySummon adds the units of a targeted giant to a target
 * list, and CheckBodyChangeTarget goes the other way, from a unit that was hit to its owner.
 */
#include "battle/spell/cast/body_targets.h"

#include "battle/hero/hero_body_manager.h"
#include "tests/support/battle/scene.h"

namespace Brask {
namespace {

using namespace BattleSpellSvc;
using testing::ElementsAre;
using testing::IsEmpty;

HeroList HeroesOf(const EffectTargetList& targets) {
  HeroList heroes;
  for (const auto& target : targets) heroes.push_back(target->hero);
  return heroes;
}

class BodyTargetTest : public BattleTest {
 protected:
  BodyTargetTest() {
    // The members declared below are already built when this body runs, so the giant exists before
    // its two units are added.
    giant.BigBodySummonUnit = 3;
    HeroBodyManager::AddBodyUnit(scene.battle(), giant, 2);
  }

  BattleHero& hero = scene.Hero();
  BattleHero& enemy = scene.Monster();
  BattleHero& giant = scene.Summon(enemy);
  EffectTargetList targets{MakeShared<EffectTarget>(EffectTargetType::None, &giant, 0, 0),
                           MakeShared<EffectTarget>(EffectTargetType::None, &enemy, 0, 0)};
  EffectTargetList expanded;
};

TEST_F(BodyTargetTest, UnitsFollowTheirOwnerInReverseAndTheOldListIsEmptied) {
  // Rule 2 fills the second list and empties the first, so callers must go on with the returned
  // list.
  const auto& list = CheckTargetIsBigBodySummon({.CountLargeSummoner = 2}, targets, *scene.CastParam(hero), expanded);

  EXPECT_THAT(HeroesOf(list), ElementsAre(&giant, giant.Body[1], giant.Body[0], &enemy));
  EXPECT_THAT(targets, IsEmpty());
}

TEST_F(BodyTargetTest, TheUnitsOfTheTriggersTargetAreAppendedInPlace) {
  const auto cast = scene.CastParam(hero);
  cast->effectTrigger = MakeShared<EffectTrigger>();
  cast->effectTrigger->triggerTarget = &giant;

  // Rule 3 takes the giant from the trigger and appends its units to the list passed in, behind
  // the enemy.
  CheckTargetIsBigBodySummon({.CountLargeSummoner = 3}, targets, *cast, expanded);

  EXPECT_THAT(HeroesOf(targets), ElementsAre(&giant, &enemy, giant.Body[0], giant.Body[1]));
}

TEST_F(BodyTargetTest, UnitsTakeTurnsInACastOfSeveralHits) {
  auto& spell = scene.Spell(hero, {.hitCount = 4});
  const auto cast = scene.Cast(hero, spell, giant);
  const auto redirected = [&](int32_t rule) {
    Ptr<BattleHero> target = giant.Body[0];
    CheckBodyChangeTarget(target, {.CountLargeSummoner = rule}, hero, *cast);
    return target;
  };
  EXPECT_EQ(redirected(0), giant.Body[0]);
  EXPECT_EQ(redirected(2), &giant);
  EXPECT_THAT(spell.EffectArgs, IsEmpty());

  // Rule 1 also stores whom the next effect must hit. The turns repeat after three: first unit,
  // second unit, 0 for no forced unit, then the first again.
  for (const uint32_t forced : {giant.Body[0]->objId, giant.Body[1]->objId, 0U, giant.Body[0]->objId}) {
    EXPECT_EQ(redirected(1), &giant);
    EXPECT_EQ(At(spell.EffectArgs, 0)->ForceNextEffectTarget, forced);
  }
}

TEST_F(BodyTargetTest, ACastOfOneHitRedirectsButForcesNoTurn) {
  auto& spell = scene.Spell(hero, {.hitCount = 1});
  const auto cast = scene.Cast(hero, spell, giant);
  Ptr<BattleHero> target = giant.Body[1];

  // The same rule with a hitCount of 1 still redirects to the giant but creates no entry in
  // EffectArgs, as there is no later hit to steer.
  CheckBodyChangeTarget(target, {.CountLargeSummoner = 1}, hero, *cast);

  EXPECT_EQ(target, &giant);
  EXPECT_THAT(spell.EffectArgs, IsEmpty());
}

}  // namespace
}  // namespace Brask
