// The buff effect that raises the damage of chosen spells of its owner.
#pragma once

#include "battle/buff/effect/buff_effect_base.h"

namespace Brask {

struct IncSpellDmgObj;

class BuffEffectIncSpellDmg : public BuffEffectBase {
 public:
  // A record names one spell, or else a category that it leaves out.
  static bool CheckSpell(const IncSpellDmgObj& bonus, const SpellCastParam& castParam);

  // Per mille.
  static int32_t GetAddRate(const BattleHero& attacker, const BattleHero& defender, const IncSpellDmgObj& bonus);

  void DoEffectInner(const BuffEffectContext& context, SpellCastParam& castParam, int32_t hitIdx) const override;
  void RemoveEffectInner(const BuffEffectContext& context) const override;
};

}  // namespace Brask
