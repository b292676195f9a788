/*
 * Collects the effects of star talents and adds those that are properties. Heroes go through
 * GetActiveEffects, which works from their learned levels and may swap effects. Monsters have no
 * such record, so their talents follow from a step number and keep the normal effects.
 */
#include "battle/hero/property/part/star_talent_part.h"

#include <algorithm>

#include "battle/hero/property/entity_item_operate.h"
#include "battle/hero/property/progression_rows.h"
#include "battle/host/record/hero_info.h"

namespace Brask::HeroStarTenlentPart {
namespace {

using ProgressionRows::EffectKind;

void AppendProps(PropList& props, std::span<const HeroStarTalent::TalentEffect> effects) {
  for (const auto& [type, id, value] : effects) {
    // Effects of other types are dropped here; callers that need them can read GetActiveEffects.
    if (EffectKind{type} == EffectKind::Property) props.push_back({id, value});
  }
}

}  // namespace

std::vector<HeroStarTalent::TalentEffect> GetActiveEffects(const DBHero& hero) {
  const auto rows =
      ProgressionRows::Learned<HeroStarTalentMgr>(hero.DescId, EntityItemOperate::GetAllStarTalentLevel(hero));
  // Decided over all rows before any effect is collected, because a later talent can switch an
  // earlier one. A row changes only if its own `replaceEx` is 1.
  const bool switched = std::any_of(rows.begin(), rows.end(), [](auto row) { return row->ActReplace == 1; });

  std::vector<HeroStarTalent::TalentEffect> effects;
  for (const auto row : rows) {
    const auto& own = switched && row->replaceEx == 1 ? row->talentEffectEx : row->talentEffect;
    effects.insert(effects.end(), own.begin(), own.end());
  }
  return effects;
}

void CalcStarTenlentProp(const HeroInfo& heroInfo, HeroProp& heroProp) {
  AddPropList(heroProp, GetHeroTanlentAddProp(heroInfo));
}

PropList GetHeroTanlentAddProp(const HeroInfo& heroInfo) {
  PropList props;
  AppendProps(props, GetActiveEffects(heroInfo.Dbhero));
  return props;
}

void CalcStarTenlentPropMonstor(HeroProp& heroProp, int32_t heroId, int32_t starTalentStep) {
  AddPropList(heroProp, GetHeroTanlentPropMonstor(heroId, starTalentStep));
}

PropList GetHeroTanlentPropMonstor(int32_t descId, int32_t starTalentStep) {
  // The step is compared with the talent id, so step 3 takes in the talents with ids up to 3.
  const auto inReach = [&](const HeroStarTalent& row) { return row.talentId <= starTalentStep; };
  PropList props;
  for (const auto row : ProgressionRows::Highest<HeroStarTalentMgr>(descId, &HeroStarTalent::talentId, inReach)) {
    AppendProps(props, row->talentEffect);
  }
  return props;
}

}  // namespace Brask::HeroStarTenlentPart
