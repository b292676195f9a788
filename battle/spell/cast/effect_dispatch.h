// Running the effect rows of a hit or of a buff activation.
#pragma once

#include "battle/fwd.h"

namespace Brask::BattleSpellSvc {

// The state of one effect row on its spell or buff, made at first use.
Shared<EffectArgs> CreateEffectArgsIfNull(BattleObj& battle, ISpellObj& spellObj, int32_t effectIdx,
                                          int32_t effectType);

}  // namespace Brask::BattleSpellSvc
