// The registry from effect type to effect.
#pragma once

#include "battle/fwd.h"

namespace Brask {

// The one instance of an effect class. Source files provide it with BRASK_EFFECT (effect_instance.h).
template <class Effect>
const IEffect& EffectInstance();

namespace EffectMgr {

// Whether the number is in the range of the types, with an effect or not.
bool IsValidEffect(int32_t effectType);

// None for a number without an effect. The caller logs that, with its own context.
Ptr<const IEffect> GetEffect(int32_t effectType);

}  // namespace EffectMgr
}  // namespace Brask
