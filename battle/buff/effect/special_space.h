// The buff effect that opens a space which enemies cannot enter by a skill movement.
#pragma once

#include "battle/buff/effect/buff_effect_base.h"
#include "core/math/vec3_ref.h"

namespace Brask {

class BuffEffectSpecialSpace : public BuffEffectBase {
 public:
  // `pos` itself, or the point where the way to it meets an open hostile space. Also raises the buff event of each
  // hostile line that a body at `pos` touches.
  static Vec3Ref GetSpaceBorderWithType(BattleHero& hero, const Vec3Ref& pos);

  void DoEffectInner(const BuffEffectContext& context, SpellCastParam& castParam, int32_t hitIdx) const override;
  void RemoveEffectInner(const BuffEffectContext& context) const override;
};

}  // namespace Brask
