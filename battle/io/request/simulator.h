// Expands a simulator request, which describes heroes by their levels alone, into a complete battle record.
#pragma once

#include "battle/fwd.h"

namespace Brask {

struct BattleSimulatorHero;
struct CsBattleSimulatorReq;

namespace BattleSimulatorSvc {

// Any thread may call it. A battle between players without a stage gets the default one, in the request too.
BattleInfoAll GetBattleInfoBySimulatorReq(CsBattleSimulatorReq& request);

// Talents, equipment suits, weapon, awakening and military rank, as far as the hero's levels unlock them.
HeroInfo NewHeroInfo(const BattleSimulatorHero& hero);

// Restarts the battle ids and seeds the generator of battle seeds and hero cards, which otherwise the clock seeds.
void Reset(uint32_t seed);

}  // namespace BattleSimulatorSvc
}  // namespace Brask
