// The buff effect that raises the damage of some of its owner's spells.
#pragma once

#include "battle/buff/effect/buff_effect_base.h"

namespace Brask {

struct IncSpellDmgObj;

class BuffEffectIncSpellDmg : public BuffEffectBase {
 public:
  // A record names one spell, or else a category to leave out.
  static bool CheckSpell(const IncSpellDmgObj& dmgObj, const SpellCastParam& castParam);

  // Per mille.
  static int32_t GetAddRate(const BattleHero& caster, const BattleHero& target, const IncSpellDmgObj& dmgObj);
};

}  // namespace Brask
