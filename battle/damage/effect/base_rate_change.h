// Conditional additions to the rate of some of a creature's spells.
#pragma once

#include "battle/spell/effect/effect.h"

namespace Brask {

// Deliberately absent from the catalogue: rows of the type ConditionDmgBaseRate do nothing in recorded battles.
class SpellEffectChangeDmgBaseRate : public SpellEffectBase {
 public:
  // Per mille of the source value.
  static int32_t GetBaseRateExtraChange(BattleObj& battle, BattleHero& caster, BattleHero& target,
                                        SpellCastParam& castParam);

  // A node for each of the row's three pairs of condition and rate. They stay for the rest of the battle.
  static void AddAllNode(BattleHero& caster, int32_t spellId, const NewSpellEffectDesc& desc);

  void DoEffect(const EffectContext& context, BattleHero& target) const override;
  void DoEffect(const EffectContext& context, int32_t posX, int32_t posZ) const override;
};

}  // namespace Brask
