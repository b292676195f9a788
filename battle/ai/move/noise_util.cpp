#include "battle/ai/move/noise_util.h"

namespace Brask::NoiseUtil {
namespace {

// The plastic number. Multiples of its two inverse powers fill a square evenly.
constexpr Fixed64 Phi2 = Fixed64::FromDouble(1.3247179572447458);
constexpr Fixed64 A1 = 1 / (Phi2 * Phi2);
constexpr Fixed64 A2 = 1 / Phi2;

}  // namespace

void GetPosNoise(Fixed64Vector3& targetPos, int32_t castSeq, Fixed64 point) {
  const Fixed64 half = point / 2;
  targetPos.x += (half + A2 * castSeq) % point - half;
  targetPos.z += (half + A1 * castSeq) % point - half;
}

}  // namespace Brask::NoiseUtil
