#include "battle/damage/effect/target_hp_rate_damage.h"

#include <algorithm>

#include "battle/hero/battle_hero_ext.h"
#include "battle/host/state/battle_obj.h"
#include "config/battle/spell_effect_desc.h"

namespace Brask {

int64_t SpellEffectTargetHpRateDamage::CheckDmgMax(int64_t dmgValue, const NewSpellEffectDesc& desc,
                                                   const BattleHero& hero) {
  enum class CapScope : int32_t { OnlyPvp = 1, OnlyOutsidePvp = 2 };
  const CapScope scope{desc.param10};
  if (scope == (hero.Battle->isPVP() ? CapScope::OnlyOutsidePvp : CapScope::OnlyPvp)) return dmgValue;
  return std::min(dmgValue, desc.param4 * BattleHeroExt::GetProp(hero, CSPropIDType{desc.param3}) / PerMille);
}

}  // namespace Brask
