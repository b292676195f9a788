// Changes of the maximum hit points.
#pragma once

#include "battle/buff/effect/buff_effect_base.h"

namespace Brask {

class BuffEffectAddHpMax : public BuffEffectBase {
 public:
  // Neither takes the maximum below 1, and both kill a creature that they find without hit points.
  // The first moves the initial maximum too; the second records the change in LoseHpMax, a negative one as a loss.
  static void ChangeHpMax(BattleHero& hero, int64_t change, Ptr<SpellCastParam> castParam);
  static void ChangeLoseHpMax(BattleHero& hero, int64_t change, Ptr<SpellCastParam> castParam);

  void DoEffectInner(const BuffEffectContext& context, SpellCastParam& castParam, int32_t hitIdx) const override;
  void RemoveEffectInner(const BuffEffectContext& context) const override;
};

}  // namespace Brask
