// Changes of the maximum hit points.
#pragma once

#include "battle/buff/effect/buff_effect_base.h"

namespace Brask {

class BuffEffectAddHpMax : public BuffEffectBase {
 public:
  // A loss can kill.
  static void ChangeHpMax(BattleHero& hero, int64_t change, Ptr<SpellCastParam> castParam);

  void DoEffectInner(const BuffEffectContext& context, SpellCastParam& castParam, int32_t hitIdx) const override;
  void RemoveEffectInner(const BuffEffectContext& context) const override;
};

}  // namespace Brask
