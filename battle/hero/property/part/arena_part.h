// The daily bonuses of the exploration arena.
#pragma once

#include <optional>

#include "battle/fwd.h"
#include "battle/host/record/id_value.h"

namespace Brask::ArenaPart {

// The day's properties, once for each recommended hero among `heros`. None when the day has no rule.
std::optional<std::vector<IDValue32>> GetAddProps(int32_t seasonNum, int32_t day, const std::vector<int32_t>& heros);
void AddProps(HeroProp& heroProp, const std::vector<IDValue32>& props);

}  // namespace Brask::ArenaPart
