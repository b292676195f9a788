// Raising the events that activate buffs.
#pragma once

#include "battle/fwd.h"

namespace Brask::SpellBuffEvent {

// Offers the event to the creature's listening buffs, and gives the number of activations.
int32_t ActiveBuffOnEvent(BattleObj& battle, BattleHero& hero, BuffEffectEvent effectEvent, int64_t timeParam1 = 0,
                          Ptr<EffectTrigger> trigger = nullptr);

}  // namespace Brask::SpellBuffEvent
