// Whether an activation slot of a buff matches a raised event.
#pragma once

#include "battle/fwd.h"

namespace Brask::SpellBuffSvc {

// The slot of `totalActiveEvent`; the others are counted from 0.
inline constexpr int32_t TotalEventSlot = -1;

// What a slot listens to. A `param1` other than 0 and the event's own parameter selects a condition of that event.
struct BuffEventSlot {
  BuffEffectEvent event{};
  int32_t param1 = 0;
  int32_t param2 = 0;
};

// All zero for a slot that does not exist.
BuffEventSlot GetBuffActiveEventByIdx(const BattleBuff& buff, int32_t idx);

// A match may overwrite `execCount`, the number of runs.
bool CheckBuffActiveEvent(BattleObj& battle, const BattleBuff& buff, int32_t eventIdx, BuffEffectEvent eventId,
                          int64_t param1, Ptr<const EffectTrigger> trigger, int32_t& execCount);

// What the owner has lost since the buff was added or refreshed, per mille of its maximum hit points.
int64_t LostHpRateSinceAdd(const BattleBuff& buff);

}  // namespace Brask::SpellBuffSvc
