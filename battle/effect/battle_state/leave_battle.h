// A creature's temporary absence from the battle.
#pragma once

#include "battle/spell/effect/effect.h"

namespace Brask {

class SpellEffectLeaveBattle : public SpellEffectOnTarget {
 public:
  // The creature already carries its `leaveBattleData`.
  static void OnHeroLeaveBattle(BattleObj& battle, BattleHero& hero, bool hide);

  // Asked once a frame for each absent creature.
  static bool CheckCanReturn(BattleObj& battle, BattleHero& hero, const LeaveBattleData& data, int32_t& returnReason);
  static void OnHeroReturnBattle(BattleObj& battle, BattleHero& hero, int32_t returnReason);

  void DoEffectInner(const EffectContext& context, BattleHero& target) const override;
};

}  // namespace Brask
