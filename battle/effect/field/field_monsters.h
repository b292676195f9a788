// Field monsters with rules of their own, and the position group that belongs to a field monster.
#pragma once

#include <cstdint>

namespace Brask::FieldMonster {

inline constexpr int32_t FullCircle = 10011;         // Spread over the whole circle.
inline constexpr int32_t Behind = 10012;             // Starts behind its centre.
inline constexpr int32_t AtBuffOwner = 10033;        // Centred on the owner of the running buff.
inline constexpr int32_t FacesOwnersTarget = 10035;  // Faces the AI target of that owner.
inline constexpr int32_t AcrossTheMap = 10041;       // Starts at x = 0 beside the caster, facing +x.

constexpr int32_t PosGroupId(int32_t monsterId) { return monsterId * 100 + 1; }

}  // namespace Brask::FieldMonster
