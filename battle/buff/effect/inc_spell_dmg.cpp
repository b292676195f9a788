/*
 * Tests whether a damage record covers a cast spell, and works out the rate that the record adds.
 * The two functions do not call each other, so GetAddRate gives a rate even for a spell that
 * CheckSpell turns down.
 */
#include "battle/buff/effect/inc_spell_dmg.h"

#include "battle/buff/rules/buff_queries.h"
#include "battle/damage/state/damage_records.h"
#include "battle/spell/state/cast_param.h"

namespace Brask {

bool BuffEffectIncSpellDmg::CheckSpell(const IncSpellDmgObj& dmgObj, const SpellCastParam& castParam) {
  // A spell id settles the match alone; the category is looked at only when the id is 0.
  if (dmgObj.spellId != 0) return castParam.SpellId() == dmgObj.spellId;
  const SpellCategoryParam leftOut{dmgObj.spellEffectLimitType};
  return leftOut == SpellCategoryParam::None || castParam.spellObj->CategoryParam != leftOut;
}

// With `addRate` 100, 20 for each layer and 3 layers of the buff `param1` on the chosen hero, the
// result is 160. Any other `extraType` ignores layers.
int32_t BuffEffectIncSpellDmg::GetAddRate(const BattleHero& caster, const BattleHero& target,
                                          const IncSpellDmgObj& dmgObj) {
  enum class LayersOn { Target = 1, Caster = 2 };
  const int32_t buffId = dmgObj.param1;
  const int32_t ratePerLayer = dmgObj.param2;
  switch (LayersOn{dmgObj.extraType}) {
    case LayersOn::Target: return dmgObj.addRate + SpellBuffSvc::GetBuffLayer(target, buffId) * ratePerLayer;
    case LayersOn::Caster: return dmgObj.addRate + SpellBuffSvc::GetBuffLayer(caster, buffId) * ratePerLayer;
    default: return dmgObj.addRate;
  }
}

}  // namespace Brask
