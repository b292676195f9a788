// The parameters of an effect row as a list, for effects that treat several of them alike.
#pragma once

#include <array>

#include "config/battle/spell_effect_desc.h"

namespace Brask {

// `param1` is at position 0, as `arg1` is for `EffectArgs::Arg`.
constexpr std::array<int32_t, 10> ParamsOf(const NewSpellEffectDesc& desc) {
  return {desc.param1, desc.param2, desc.param3, desc.param4, desc.param5,
          desc.param6, desc.param7, desc.param8, desc.param9, desc.param10};
}

}  // namespace Brask
