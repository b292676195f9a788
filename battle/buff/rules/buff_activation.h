// Running, refreshing and undoing the effect rows of a buff.
#pragma once

#include "battle/fwd.h"

namespace Brask::SpellBuffSvc {

// No chain of activations gets deeper than this, whatever raised it and whether or not the event guard is on.
inline constexpr int32_t MaxActivationDepth = 100;

// Gives 1 when the event matched and the buff was activated, else 0.
int32_t ActiveBuffEffect(BattleObj& battle, BattleBuff& buff, BuffEffectEvent effectEvent, int64_t timeParam1 = 0,
                         Ptr<EffectTrigger> trigger = nullptr);

// What an event makes a buff run.
struct BuffActivation {
  uint32_t activeFlag = 0;  // Bit i selects effect row i.
  int32_t execCount = 1;    // How often the selected rows run.
};

BuffActivation CalcActiveFlagOnEvent(BattleObj& battle, const BattleBuff& buff, BuffEffectEvent effectEvent,
                                     int64_t timeParam1, Ptr<EffectTrigger> trigger);

// Both visit only the rows that have run. `rmLayer` layers have just been taken off the buff.
void RefreshBuff(BattleObj& battle, BattleBuff& buff);
void UndoBuffEffects(BattleObj& battle, BattleBuff& buff, int32_t rmLayer);

}  // namespace Brask::SpellBuffSvc
