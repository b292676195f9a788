// Lists of property amounts, and how they enter a property set.
#pragma once

#include "battle/fwd.h"
#include "battle/hero/state/hero_prop.h"
#include "battle/host/record/id_value.h"

namespace Brask {

using PropList = std::vector<IDValue32IL>;

// An id outside the slots, such as that of an empty cell, adds nothing.
inline void AddTableProp(HeroProp& heroProp, int32_t id, int64_t value) {
  heroProp.AddValue(CSPropIDType{id}, value, true);
}

inline void AddPropList(HeroProp& heroProp, const PropList& props) {
  for (const auto& [id, value] : props) AddTableProp(heroProp, id, value);
}

}  // namespace Brask
