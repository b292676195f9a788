// Steps that the property effects of this folder have in common.
#pragma once

#include <string>
#include <string_view>

#include "battle/fwd.h"

namespace Brask {

struct BuffEffectContext;

namespace PropEffectSteps {

// The owner, the buff and its layers, for trace lines.
std::string Describe(const BattleBuff& buff);

// For an effect that keeps its whole contribution when the buff loses layers: writes its error line.
void RefuseLayerLoss(const BuffEffectContext& context, std::string_view errorLine);

// The cast that an activation has left on the buff for the undo. The rows of a buff share it, and one of them may
// have dropped it already: a bare cast of the buff then stands in.
Shared<SpellCastParam> KeptCast(BattleBuff& buff);

// Takes back what `AddPropByEveryIdFromBuff` has reported, under the kept cast.
void TakeBack(BattleBuff& buff, int64_t propId, int64_t amount);

// The extra rate that a row's code 1 to 4 names, or `None`.
CSPropIDType GetPropIDType(int32_t code);

}  // namespace PropEffectSteps
}  // namespace Brask
