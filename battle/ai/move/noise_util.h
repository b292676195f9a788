// An even scatter of positions that draws no random number.
#pragma once

#include "core/math/fixed64_vector3.h"

namespace Brask::NoiseUtil {

// Shifts x and z within a square that is `point` map units wide. Neighbouring indexes land far apart; 0 is the centre.
void GetPosNoise(Fixed64Vector3& targetPos, int32_t castSeq, Fixed64 point);

}  // namespace Brask::NoiseUtil
