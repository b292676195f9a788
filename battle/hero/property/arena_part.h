// The daily bonuses of the exploration arena.
#pragma once

#include <optional>

#include "battle/fwd.h"
#include "battle/host/record/id_value.h"

namespace Brask {

namespace ArenaPart {

std::optional<std::vector<IDValue32>> GetAddProps(int32_t seasonNum, int32_t day, const std::vector<int32_t>& heros);

}  // namespace ArenaPart
}  // namespace Brask
