// Gives an effect class its one instance. Included by the source file that defines the class.
#pragma once

#include "battle/spell/effect/effect.h"
#include "battle/spell/effect/effect_mgr.h"

namespace Brask {

template <class Effect>
const IEffect& EffectInstance() {
  static constexpr Effect instance{};
  return instance;
}

}  // namespace Brask

// Follows the class, directly in namespace Brask. It registers nothing: it lets the catalogue in effect_mgr.cpp link
// to the class without seeing its definition.
#define BRASK_EFFECT(Effect) template const IEffect& EffectInstance<Effect>()
