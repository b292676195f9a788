// Points and directions as the movement and bullet effects work them out. Vectors are in map units, and integer
// lengths are thousandths of one.
#pragma once

#include "battle/ai/body.h"
#include "battle/host/rules/battle_map_svc.h"
#include "core/math/game_utils.h"
#include "core/math/il_math.h"

namespace Brask::EffectGeometry {

using AIBody::IsOnMap;
using AIBody::LivePos;
using AIBody::Pos;

// Its position as of the last frame, in whole thousandths. It differs from `Pos` in the low bits.
inline Fixed64Vector3 RoundedPos(const BattleHero& hero) { return GameUtils::IntFloatToFixedPos(hero.posX, hero.posZ); }

inline Fixed64Vector3 Direction(const Fixed64Vector3& from, const Fixed64Vector3& to) {
  return (to - from).Normalized();
}
inline Fixed64Vector3 Direction(const BattleHero& from, const BattleHero& to) { return Direction(Pos(from), Pos(to)); }
inline Fixed64Vector3 Forward(const BattleHero& hero) { return GameUtils::FacingToVec3(hero.facing); }

// Centre to centre.
inline int32_t Apart(const BattleHero& a, const BattleHero& b) {
  return static_cast<int32_t>(BattleMapSvc::GetDistance(a, b));
}

// Rounded down, so the facing of -x is -90.
inline int32_t FacingOf(const Fixed64Vector3& vector) { return GameUtils::Vec3ToFacing(vector).AsInt(); }

// Angles, unlike facings, are whole degrees from +x toward +z.
inline int32_t AngleTo(const BattleHero& from, const BattleHero& to) {
  return ILMath::GetAngle(from.posX, from.posZ, to.posX, to.posZ);
}
inline Fixed64Vector3 UnitAtAngle(int32_t angle) {
  return Fixed64Vector3(ILMath::Cos(angle), 0, ILMath::Sin(angle)) / 1000;
}

// The distance becomes map units before it scales the direction.
inline Fixed64Vector3 Advance(const Fixed64Vector3& from, const Fixed64Vector3& direction, int32_t distance) {
  return from + direction * Fixed64::FromThousandths(distance);
}

}  // namespace Brask::EffectGeometry
