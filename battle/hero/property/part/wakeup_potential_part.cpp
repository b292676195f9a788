/*
 * Turns the potential rows of a hero, of its side or of a monster into lists of property amounts,
 * and adds those lists to a property set. The rows are looked up first, then one of a row's two
 * effect lists is picked by a switch, and the effects are filtered by kind. Own and side effects
 * use different kinds, so one row can serve both paths without being counted twice. The energy
 * query takes the same path with the other switch and looks for a single kind.
 */
#include "battle/hero/property/part/wakeup_potential_part.h"

#include "battle/hero/property/entity_item_operate.h"
#include "battle/hero/property/progression_rows.h"
#include "battle/host/record/hero_info.h"
#include "battle/host/record/side_progression.h"
#include "config/hero/hero_awaken_desc.h"
#include "config/hero/hero_desc.h"
#include "core/log/trace_log.h"

namespace Brask::HeroWakeupPotentialPart {
namespace {

using ProgressionRows::EffectKind;
using Potential = HeroAwakenSysPotentialDesc;
using Effects = std::span<const Potential::PotentialEffect>;

// A row's `replaceEx`: which of the hero's switches selects its other effects.
enum class Switch { Spell = 1, Energy = 2 };

Effects EffectsOf(const Potential& row, Switch which, int32_t setting) {
  // The extra list needs both a setting of exactly 1 and a `replaceEx` that names the switch being
  // asked about. With `replaceEx` 2 and the spell switch on, a query for Spell still gets the
  // plain list. The span refers to the row's own storage.
  return setting == 1 && Switch{row.replaceEx} == which ? row.potentialEffectEx : row.potentialEffect;
}

std::vector<Ptr<const Potential>> LearnedBy(const DBHero& hero) {
  const auto levels = EntityItemOperate::GetAllPotentialLevel(hero);
  return ProgressionRows::Learned<HeroAwakenSysPotentialDescMgr>(hero.DescId, levels);
}

void AppendOwnProps(PropList& props, Effects effects) {
  for (const auto& effect : effects) {
    const EffectKind kind{effect.type};
    if (kind == EffectKind::Property || kind == EffectKind::PotentialProperty) {
      props.push_back({effect.param1, effect.param2});
    }
  }
}

void AppendSideProps(PropList& props, Effects effects, Ptr<const HeroDesc> hero) {
  for (const auto& effect : effects) {
    if (EffectKind{effect.type} != EffectKind::SideProperty) continue;
    const int32_t profession = effect.param1;
    // Profession 0 passes for everyone, even when the receiver has no row; any other value needs a
    // receiver of that profession.
    if (profession != 0 && (!hero || profession != hero->profType)) continue;
    // One effect carries up to two pairs of property and amount, and an id of 0 marks a pair as
    // unused.
    if (effect.param2 != 0) props.push_back({effect.param2, effect.param3});
    if (effect.param4 != 0) props.push_back({effect.param4, effect.param5});
  }
}

Ptr<const HeroDesc> FindReceiver(int32_t heroDescId) {
  const auto hero = HeroDescMgr::Instance().GetConfig(heroDescId);
  if (!hero) TraceLog::Error("GetWakeupAllAddProp error,no HeroDesc {0}", heroDescId);
  return hero;
}

PropList SideProps(Ptr<const HeroDesc> hero, const DBWakeUpForAllInfo& wakeupAll) {
  PropList props;
  for (const DBWakeUpForAllOne& giver : wakeupAll.WakeupForAll) {
    for (const int32_t key : giver.Wakeup) {
      // The stored keys go to the table as they are, so they already combine id and level: 203 is
      // potential 2 at level 3.
      const auto row = HeroAwakenSysPotentialDescMgr::Instance().GetConfig(giver.DescId, key);
      // The giver's own switch selects the list, while the receiver matters just for the
      // profession.
      if (row) AppendSideProps(props, EffectsOf(*row, Switch::Spell, giver.IsActive), hero);
    }
  }
  return props;
}

}  // namespace

void CalcWakeupPotentialProp(const HeroInfo& heroInfo, HeroProp& heroProp) {
  AddPropList(heroProp, GetHeroPotentialAddProp(heroInfo));
}

PropList GetHeroPotentialAddProp(const HeroInfo& heroInfo) {
  const DBHero& hero = heroInfo.Dbhero;
  PropList props;
  for (const auto row : LearnedBy(hero)) AppendOwnProps(props, EffectsOf(*row, Switch::Spell, hero.SwithAwakeSpell));
  return props;
}

void CalcWakeupAllProp(const HeroInfo& heroInfo, HeroProp& heroProp, const DBWakeUpForAllInfo& wakeUpForAllInfo) {
  // With no givers, `WakeUpForAllProp` keeps whatever it held before.
  if (wakeUpForAllInfo.WakeupForAll.empty()) return;
  heroProp.WakeUpForAllProp = GetWakeupAllAddProp(heroInfo, wakeUpForAllInfo);
  AddPropList(heroProp, *heroProp.WakeUpForAllProp);
}

PropList GetWakeupAllAddProp(const HeroInfo& heroInfo, const DBWakeUpForAllInfo& wakeupAll) {
  return SideProps(FindReceiver(heroInfo.Dbhero.DescId), wakeupAll);
}

Maybe<PropList> GetWakeUpForAllModuleProp(int32_t heroDescId, const DBWakeUpForAllInfo& wakeupAll) {
  const auto hero = FindReceiver(heroDescId);
  if (!hero) return std::nullopt;
  return SideProps(hero, wakeupAll);
}

void CalcPotentialtPropMonstor(HeroProp& heroProp, int32_t heroId, int32_t potentialId) {
  AddPropList(heroProp, GetHeroPotentialtPropMonstor(heroId, potentialId));
}

PropList GetHeroPotentialtPropMonstor(int32_t descId, int32_t potentialId) {
  const auto inReach = [&](const Potential& row) { return row.PotentialId <= potentialId; };
  PropList props;
  for (const auto row :
       ProgressionRows::Highest<HeroAwakenSysPotentialDescMgr>(descId, &Potential::PotentialId, inReach)) {
    // A monster has no switches, so the plain list is used. With rows 101, 102, 201 and 301 and a
    // limit of 2, rows 201 and 102 count.
    AppendOwnProps(props, row->potentialEffect);
  }
  return props;
}

int32_t CalcChangeEnergyType(const HeroInfo& heroInfo) {
  const DBHero& hero = heroInfo.Dbhero;
  if (!HeroDescMgr::Instance().GetConfig(hero.DescId)) {
    TraceLog::Error("CalcChangeEnergyType error,no HeroDesc {0}", hero.DescId);
    return 0;
  }
  for (const auto row : LearnedBy(hero)) {
    for (const auto& effect : EffectsOf(*row, Switch::Energy, hero.SwithAwakeEngineType)) {
      if (EffectKind{effect.type} == EffectKind::SwitchEnergy) return 1;
    }
  }
  return 0;
}

}  // namespace Brask::HeroWakeupPotentialPart
