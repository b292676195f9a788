// What the AI's tests share.
#pragma once

#include <cstdlib>

#include "battle/ai/behavior/hero_behavior.h"
#include "battle/ai/body.h"
#include "battle/ai/state/movement.h"
#include "battle/spell/book/spell_init.h"
#include "tests/support/battle/scene.h"

namespace Brask {

// A creature's or a vector's position, to within the rounding of a few fixed-point steps.
MATCHER_P2(IsAt, x, z, "") {
  const auto thousandths = [](const auto& thing) -> std::pair<int32_t, int32_t> {
    if constexpr (requires { thing.posX; }) {
      return {thing.posX, thing.posZ};
    } else {
      return {thing->x.AsThousandths(), thing->z.AsThousandths()};
    }
  };
  const auto [actualX, actualZ] = thousandths(arg);
  *result_listener << "which is at " << actualX << ", " << actualZ;
  return std::abs(actualX - x) <= 2 && std::abs(actualZ - z) <= 2;
}

class AITest : public BattleTest {
 protected:
  static Vec3Ref Point(int32_t x, int32_t z) { return Vec3Ref(GameUtils::IntFloatToFixedPos(x, z)); }

  // AI calls alone: no spell stage, cooldown or steering runs between them.
  static void Steps(BattleHero& hero, int32_t count = 1) {
    for (int32_t i = 0; i < count; ++i) AIHeroBehavior::Update(hero);
  }

  // A hero that acts by itself, with a normal attack that reaches 1500.
  BattleHero& Fighter(int32_t x, int32_t z) {
    auto& hero = scene.Hero({.x = x, .z = z, .ai = true});
    BattleSpellInitSvc::AddSpell(hero, Sample::Attack, 1, /*needSort=*/true);
    return hero;
  }
  BattleHero& Enemy(int32_t x, int32_t z) { return scene.Monster({.x = x, .z = z}); }

  // A buff that answers the event by giving its owner a plain buff. Its `execCount` tells how often.
  Shared<BattleBuff> Watch(BattleHero& owner, BuffEffectEvent event) {
    return scene.Buff(owner, {.totalActiveEvent = ToInt(event)}, {Effect(EffectType::AddBuff, {PlainBuffId({})})});
  }
  static int32_t PlainBuffId(const SpellBuffDesc& row) {
    return AddBuffRow(row, {Effect(EffectType::AddBuff, {0, 0, 0, 0, /*no receiver*/ -1})}).id;
  }
};

}  // namespace Brask
