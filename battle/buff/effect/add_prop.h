// The buff effect that adds to properties.
#pragma once

#include "battle/buff/effect/buff_effect_base.h"

namespace Brask {

class BuffEffectAddProp : public BuffEffectBase {
 public:
  // Brings what the two caches have applied to the wanted amount. `doEffect` raises the events of the change.
  static void AddProp(BattleObj& battle, BattleBuff& buff, CSPropIDType propId, int64_t propNewVal,
                      int64_t& propIdCache, int64_t& chgValueCache, bool doEffect, bool showCli);

  void DoEffectInner(const BuffEffectContext& context, SpellCastParam& castParam, int32_t hitIdx) const override;
  void RemoveEffectInner(const BuffEffectContext& context) const override;
};

}  // namespace Brask
