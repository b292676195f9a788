// The buff effect that raises a property only for the hits that meet a condition.
#pragma once

#include "battle/buff/effect/buff_effect_base.h"

namespace Brask {

class BuffEffectRelativeProp : public BuffEffectBase {
 public:
  // The property of the damage formula that a row's code 1 to 20 names, or `None`.
  static CSPropIDType GetPropId(int32_t code);

  void DoEffectInner(const BuffEffectContext& context, SpellCastParam& castParam, int32_t hitIdx) const override;
  void RemoveEffectInner(const BuffEffectContext& context) const override;
};

}  // namespace Brask
