// What shields and heal-absorbing buffs share: each holds a pool of points, and they are drained oldest first.
#pragma once

#include "battle/buff/state/battle_buff.h"
#include "battle/spell/cast/effect_dispatch.h"
#include "battle/spell/state/cast_param.h"

namespace Brask::AbsorbingBuffs {

// The oldest live buff with points left in that pool, or none.
inline Shared<BattleBuff> FirstWithPoints(const BuffList& buffs, int64_t BattleBuff::*pool) {
  for (const auto& buff : buffs) {
    if (!buff->needRemove && (*buff).*pool > 0) return buff;
  }
  return nullptr;
}

// The trigger under which a drained buff loses layers.
inline Shared<EffectTrigger> DrainTrigger(BattleHero& caster, BattleHero& target, SpellCastParam& castParam,
                                          int32_t hitIdx, const BattleBuff& buff) {
  const auto trigger = BattleSpellSvc::CreateEffectTrigger(&caster, &target, castParam, hitIdx);
  trigger->extraParam1 = buff.DescId;
  trigger->extraParam2 = buff.Level;
  return trigger;
}

}  // namespace Brask::AbsorbingBuffs
