// What wake-up potentials add to a hero and to its side.
#pragma once

#include "battle/fwd.h"

namespace Brask {

namespace HeroWakeupPotentialPart {

// 1 when a learned potential switches the energy type, else 0.
int32_t CalcChangeEnergyType(const HeroInfo& heroInfo);

}  // namespace HeroWakeupPotentialPart
}  // namespace Brask
