// The fixture of the tests of single effects. `hero` stands at (6000, 10000) and faces `foe` at (6000, 15000).
#pragma once

#include <gmock/gmock.h>

#include <cstdlib>

#include "battle/buff/state/battle_buff.h"
#include "battle/hero/rules/hero_state_svc.h"
#include "battle/spell/effect/effect.h"
#include "battle/spell/effect/effect_mgr.h"
#include "battle/spell/state/cast_param.h"
#include "battle/spell/state/effect_type.h"
#include "core/math/game_utils.h"
#include "tests/battle/damage/damage_test.h"

namespace Brask {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

using Point = std::pair<int32_t, int32_t>;

inline Point PointOf(const Fixed64Vector3& pos) { return {pos.x.AsThousandths(), pos.z.AsThousandths()}; }

// Allows for the rounding of roots and of the sine tables.
MATCHER_P2(IsAt, x, z, "") { return std::abs(arg.first - x) <= 15 && std::abs(arg.second - z) <= 15; }

class EffectTest : public DamageTest {
 protected:
  using Params = std::vector<int32_t>;
  using Type = EffectType;

  // Each use is a real cast of a new instant spell.
  void Use(Type type, const Params& params, BattleHero& target) { scene.Apply(hero, target, {Effect(type, params)}); }
  void Use(Type type, const Params& params) { Use(type, params, foe); }

  // These run the row under `cast`, which the test may have prepared.
  void Run(const NewSpellEffectDesc& row, BattleHero& target, int32_t hitIdx = 1) {
    EffectMgr::GetEffect(row.effectType)->DoEffect({scene.battle(), *cast->caster, *cast, hitIdx, row}, target);
  }
  void Run(Type type, const Params& params, int32_t hitIdx = 1) { Run(Effect(type, params), foe, hitIdx); }
  void RunAt(Type type, const Params& params, int32_t x, int32_t z) {
    EffectMgr::GetEffect(ToInt(type))->DoEffect({scene.battle(), *cast->caster, *cast, 1, Effect(type, params)}, x, z);
  }

  // Makes `cast` the activation of a new buff.
  Shared<BattleBuff> RunFromBuffOn(BattleHero& owner) {
    const auto buff = scene.Buff(owner, {}, {}, {.caster = cast->caster});
    cast->spellObj = buff;
    return buff;
  }
  EffectTrigger& Trigger() {
    cast->effectTrigger = MakeShared<EffectTrigger>();
    return *cast->effectTrigger;
  }
  int32_t StackingBuff(BattleHero& owner, int32_t layers) {
    return scene.Buff(owner, {.relation = ToInt(BuffRelationType::AddLayer), .layerMax = 9}, {}, {.layers = layers})
        ->DescId;
  }
  BattleHero& EnemyAt(int32_t x, int32_t z) { return scene.Monster({.hp = 1'000'000, .x = x, .z = z}); }

  static Point Destination(const BattleHero& mover) { return PointOf(*mover.aiData._targetMovePos); }
  static int64_t Lost(const BattleHero& creature) { return BattleHeroExt::GetHpMax(creature) - HpOf(creature); }
  void ExpectError(const std::string& text) { EXPECT_THAT(scene.TakeErrors(), ElementsAre(HasSubstr(text))); }
};

}  // namespace Brask
