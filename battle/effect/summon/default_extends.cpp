/*
 * Passes properties from a caster to its summon, one row of the property table at a time.
 * AddExtendsProp reads the row's mode: either the caster's whole value is added, or the modules
 * listed in the row are asked for their share. The wake-up module looks its bonuses up on first
 * need and keeps them in the caster's HeroProp for later rows. Both ways add to what the summon
 * has and pass on positive amounts only.
 */
#include "battle/effect/summon/default_extends.h"

#include <algorithm>
#include <span>

#include "battle/hero/battle_hero_ext.h"
#include "battle/hero/property/part/wakeup_potential_part.h"
#include "battle/hero/state/battle_hero.h"
#include "battle/hero/state/hero_prop.h"
#include "battle/host/record/battle_info.h"
#include "battle/host/record/id_value.h"
#include "battle/host/record/prop_id.h"
#include "battle/host/state/battle_obj.h"
#include "battle/host/state/host_enums.h"
#include "config/battle/prop_type_desc.h"

namespace Brask::SummonDefaultExtendsPropManager {
namespace {

enum class SummonExtendsType { None = 0, All = 1, Module = 2 };
enum class ModuleId { WakeUpForAllModule = 1 };

void _AddWakeUpForAllProp(BattleHero& summon, HeroProp& casterProp, int32_t propId) {
  const int32_t side = summon.initSide;
  // The list is looked up while the caster has none, and only for the two sides that have a
  // record. For another side it stays empty and the function leaves below.
  if (!casterProp.WakeUpForAllProp && (side == BattleSide::SideA || side == BattleSide::SideB)) {
    const BattleInfoAll& record = *summon.Battle->initBattleData;
    casterProp.WakeUpForAllProp = HeroWakeupPotentialPart::GetWakeUpForAllModuleProp(
        summon.DescId, side == BattleSide::SideA ? record.WakeupAllA : record.WakeupAllB);
  }
  if (!casterProp.WakeUpForAllProp) return;

  // Only the first bonus to the property is passed on.
  const auto& bonuses = *casterProp.WakeUpForAllProp;
  const auto bonus = std::ranges::find(bonuses, propId, &IDValue32IL::id);
  // If the list holds property 5 with 0 and then again with 30, the first entry is found and
  // nothing is added.
  if (bonus != bonuses.end() && bonus->value > 0) BattleHeroExt::AddProp(summon, CSPropIDType{propId}, bonus->value);
}

void CalcModulePropValue(BattleHero& summon, HeroProp& casterProp, std::span<const int32_t> moduleIds, int32_t propId) {
  for (const int32_t moduleId : moduleIds) {
    // Unknown module ids are ignored, while an id listed twice adds its bonus twice.
    if (ModuleId{moduleId} == ModuleId::WakeUpForAllModule) _AddWakeUpForAllProp(summon, casterProp, propId);
  }
}

}  // namespace

void AddExtendsProp(const CSPropIDTypeDesc& rule, BattleHero& summon, HeroProp& casterProp) {
  const SummonExtendsType type{rule.SummonDefualtExtends};
  if (type == SummonExtendsType::Module) {
    CalcModulePropValue(summon, casterProp, rule.ModuleIds, rule.type);
  } else if (type == SummonExtendsType::All) {
    const int64_t value = casterProp.GetValue(CSPropIDType{rule.type});
    if (value > 0) BattleHeroExt::AddProp(summon, CSPropIDType{rule.type}, value);
  }
}

}  // namespace Brask::SummonDefaultExtendsPropManager
