// How a spell that moves its caster gets there, as a spell row's `displacementType` gives it.
#pragma once

#include <cstdint>

namespace Brask {

// Charge states stop a charge, and flash states a flash.
enum class SpellDisplacementType : int32_t { None = 0, Charge = 1, Flash = 2 };

}  // namespace Brask
