// Distances, area tests and the rules of the boss space. Integers are thousandths of a map unit, vectors map units.
#pragma once

#include "battle/fwd.h"
#include "core/math/vec3_ref.h"

namespace Brask {

// What `BossSpacelogic` is asked about.
enum class BossSpaceLogic : int32_t { Move = 0, Select = 1 };

namespace BattleMapSvc {

constexpr int64_t GetDistanceSqr(int32_t x1, int32_t z1, int32_t x2, int32_t z2) {
  const int64_t dx = int64_t{x1} - x2;
  const int64_t dz = int64_t{z1} - z2;
  return dx * dx + dz * dz;
}
int64_t GetDistanceSqr(const BattleHero& a, const BattleHero& b);

// By the approximate root `ILMath::reckon_sqrt`.
int32_t GetDistance(int32_t x1, int32_t z1, int32_t x2, int32_t z2);
int64_t GetDistance(const BattleHero& a, const BattleHero& b);

// Whether one circle lies within the other.
bool CirclePositionalRelation(int32_t x1, int32_t z1, int32_t r1, int32_t x2, int32_t z2, int32_t r2);

bool IsCircleInRing(int32_t x, int32_t y, int32_t radius, int32_t ringX, int32_t ringY, int32_t innerRadius,
                    int32_t outerRadius);

// The rectangle is given by its centre, its width along x and its length along z. Squares wrap at 32 bits.
bool RectangleCircleIntersection(int32_t rectX, int32_t rectZ, int32_t width, int32_t length, int32_t circleX,
                                 int32_t circleZ, int32_t radius);

// Whether the circle touches the segment. One whose centre lies beyond an end does not, even if it covers that end.
bool CircleAtABLine(const Fixed64Vector3& center, Fixed64 radius, const Fixed64Vector3& a, const Fixed64Vector3& b);

// The farthest valid point up to `dist` behind the caster, as seen from the target; else the caster's position.
Fixed64Vector3 GetPosAlongLine(const BattleObj& battle, const Fixed64Vector3& targetPos,
                               const Fixed64Vector3& casterPos, int32_t dist);

// Teleports. The map actor keeps `pos` itself until the end of the frame, and may clamp it in place.
void ForceSetPosition(BattleHero& hero, Vec3Ref pos);

// On the map, inside the battle's polygon and allowed by the boss space.
bool IsValidPos(BattleHero& hero, const Fixed64Vector3& pos);
bool CheckBossSpacePosVaild(BattleHero& hero, const Fixed64Vector3& pos);

// Whether it or its creator carries the buff of the open space.
bool IsInBossSpace(BattleHero& hero);
// Whether a circle lies inside the area of the open space.
bool IsInBossSpace(const BattleObj& battle, int32_t radius, const Fixed64Vector3& pos);

// Whether the space blocks the selection of `target`, or a move to `pos`. Each reads only its own argument.
bool BossSpacelogic(BattleHero& hero, Ptr<BattleHero> target, const Fixed64Vector3& pos, BossSpaceLogic logic);

}  // namespace BattleMapSvc
}  // namespace Brask
