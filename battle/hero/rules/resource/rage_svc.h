// Rage: a second bar that some heroes have beside energy or anger.
#pragma once

#include "battle/fwd.h"
#include "battle/hero/state/hero_enums.h"

namespace Brask::BattleRageSvc {

// `None` for an unknown type.
CSPropIDType GetValuePropId(RageType rageType);
CSPropIDType GetMaxPropId(RageType rageType);

int64_t GetRageValue(const BattleHero& hero, RageType rageType);
int64_t GetRageMax(const BattleHero& hero, RageType rageType);
int32_t GetRageRate(const BattleHero& hero, RageType rageType);  // Per mille.

// Lowers the value to the new maximum without a buff event.
void SetRageMax(BattleHero& hero, RageType rageType, int64_t valueMax);
void ChangeRage(BattleHero& hero, int64_t chgValue, RageType rageType);

}  // namespace Brask::BattleRageSvc
