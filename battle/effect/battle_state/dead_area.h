// Ground that kills whoever stands on it.
#pragma once

#include "battle/spell/effect/effect.h"

namespace Brask {

struct DeadArea;

class SpellEffectSetDeadArea : public SpellEffectOnTarget {
 public:
  static bool CheckNeedDie(const BattleHero& hero, const DeadArea& area);

  void DoEffectInner(const EffectContext& context, BattleHero& target) const override;
};

}  // namespace Brask
