// A cap on the damage of one hit.
#pragma once

#include "battle/buff/effect/buff_effect_base.h"

namespace Brask {

class BuffEffectSetBeHurtMaxDmg : public BuffEffectBase {
 public:
  // `param2`, or with `param1` 1 that share of the owner's maximum hit points.
  static int64_t GetLimitValue(const BattleBuff& buff, const NewSpellEffectDesc& desc);

  // Whether the cap applies to a hit of this cast.
  static bool CheckTypeByHurt(const OneHurtMaxDmg& cap, Ptr<const SpellCastParam> castParam);

  void DoEffectInner(const BuffEffectContext& context, SpellCastParam& castParam, int32_t hitIdx) const override;
  void RemoveEffectInner(const BuffEffectContext& context) const override;
};

}  // namespace Brask
