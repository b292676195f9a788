// What wake-up potentials add to a hero and to its side.
#pragma once

#include "battle/hero/property/prop_list.h"
#include "core/base/maybe.h"

namespace Brask {

struct DBWakeUpForAllInfo;

namespace HeroWakeupPotentialPart {

// From the hero's own potentials.
void CalcWakeupPotentialProp(const HeroInfo& heroInfo, HeroProp& heroProp);
PropList GetHeroPotentialAddProp(const HeroInfo& heroInfo);

// From those of its side. The set also keeps the list, for the hero's summons.
void CalcWakeupAllProp(const HeroInfo& heroInfo, HeroProp& heroProp, const DBWakeUpForAllInfo& wakeUpForAllInfo);

// A hero without a row is logged. The first then gives what is meant for every profession, and the second none.
PropList GetWakeupAllAddProp(const HeroInfo& heroInfo, const DBWakeUpForAllInfo& wakeupAll);
Maybe<PropList> GetWakeUpForAllModuleProp(int32_t heroDescId, const DBWakeUpForAllInfo& wakeupAll);

// Every potential up to that id, at its highest level.
void CalcPotentialtPropMonstor(HeroProp& heroProp, int32_t heroId, int32_t potentialId);
PropList GetHeroPotentialtPropMonstor(int32_t descId, int32_t potentialId);

// 1 when a learned potential switches the energy type, else 0.
int32_t CalcChangeEnergyType(const HeroInfo& heroInfo);

}  // namespace HeroWakeupPotentialPart
}  // namespace Brask
