// A creature's temporary absence from the battle.
#pragma once

#include "battle/spell/effect/effect.h"

namespace Brask {

class SpellEffectLeaveBattle : public SpellEffectOnTarget {
 public:
  // Asked once a frame for each absent creature.
  static bool CheckCanReturn(BattleObj& battle, BattleHero& hero, const LeaveBattleData& data, int32_t& returnReason);
  static void OnHeroReturnBattle(BattleObj& battle, BattleHero& hero, int32_t returnReason);
};

}  // namespace Brask
