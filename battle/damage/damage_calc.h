// The damage formula.
#pragma once

#include <span>

#include "battle/fwd.h"

namespace Brask::BattleDamageCalc {

// A new record with the positive amount in `damage`. `rate` is per mille of the source value.
Shared<HurtDataOne> CalcDamage(BattleObj& battle, BattleHero& caster, BattleHero& target, SpellCastParam& castParam,
                               DamageCalSrcProp srcProp, SpellDamageType damageType, int64_t rate, bool canCri,
                               bool isDot, std::span<const int64_t> param);

}  // namespace Brask::BattleDamageCalc
