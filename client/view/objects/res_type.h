// The kinds of pooled view objects.
#pragma once

#include "core/record/named_enum.h"

namespace Brask {

// It chooses where a pool keeps its idle instances, and which controllers each instance gets.
BRASK_ENUM(ResType, RT_Unknown = 0, RT_Hero = 1, RT_Bullet = 2, RT_Effect = 3, RT_UI = 4, RT_HealthBar = 5,
           RT_Audio = 6, RT_Trajectory = 7, RT_Max = 8);

}  // namespace Brask
