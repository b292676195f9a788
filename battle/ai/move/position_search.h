// Searches for a place to stand. Each tries a fixed pattern of points and gives the first that passes, or a fallback.
// Integer lengths are thousandths of a map unit, and angles are facings in degrees.
//
// A fallback is never a copy: it is the vector that was passed in, or the creature's own position vector.
#pragma once

#include <array>

#include "battle/fwd.h"
#include "core/math/vec3_ref.h"

namespace Brask::AIHeroMoveSvc {

// Writes a free point up to 5 map units away into `pos`. `angerConfig` is the angle step; 0 means 45.
bool TransToCanStandPos(const BattleObj& battle, int32_t checkRadius, Fixed64Vector3& pos, int32_t angerConfig);

// Moves a creature out of other bodies. False when it need not move, or finds no room.
bool ForceMoveToCanStandPos(BattleHero& hero);

// `destPos` if it is free; else the free point around it that is nearest to the creature; else where it stands.
Vec3Ref SelectJumpValidPos(BattleHero& hero, Ptr<BattleHero> target, const Vec3Ref& destPos);

// Four rings beside the target, fanning out from `startAngle`; else the target's position. The second form asks only
// that the point is on the map.
Vec3Ref CalcValidPosAroundTarget(BattleHero& hero, BattleHero& target, int32_t startAngle);
Vec3Ref CalcValidPosAroundIgnoreNoBlock(BattleHero& hero, BattleHero& target, int32_t startAngle);

// Four rings around a point, fanning out from `startAngle` or, narrowly, from its opposite; else `targetPos`.
Vec3Ref CalcValidPosAround(const BattleObj& battle, const Vec3Ref& targetPos, int32_t modelRadius, int32_t startAngle,
                           int32_t offsetAngle = 45);
Vec3Ref CalcValidPosAround180(const BattleObj& battle, const Vec3Ref& targetPos, int32_t modelRadius,
                              int32_t startAngle);

// The farthest point on the map up to `dist` away and up to 90 degrees off `facing`; else `currentPos`.
Vec3Ref CalcBehindTargetFister(const BattleObj& battle, const Vec3Ref& currentPos, int32_t facing, int32_t dist);

// A free place for the target in front of the caster, about `angle` to either side; else the target's position.
Vec3Ref CalcValidPosForwardCasterToTarget(BattleHero& caster, BattleHero& target, int32_t angle);

// The farthest point on the map along the unit vector `dir`. The first form then looks for room there.
Vec3Ref CalcValidFlyJumpTargetPos(BattleHero& hero, const Fixed64Vector3& dir, int32_t distance);
Vec3Ref CalcValidKnockBackTargetPos(BattleHero& hero, const Fixed64Vector3& dir, int32_t distance);

// Eight unit vectors, 45 degrees apart. With `priorityForword` those that point back against `vectorSrc` come first.
std::array<Fixed64Vector3, 8> CalDirListSortByCos(const Fixed64Vector3& vectorSrc, bool priorityForword);

// Ten rings around `pos` in those directions; else `srcPos`, or the creature's position.
Vec3Ref CalcValidTargetPos(const BattleObj& battle, const Vec3Ref& srcPos, const Fixed64Vector3& pos,
                           int32_t modelRadius, bool priorityForword, int32_t startRadius);
Vec3Ref CalcValidTargetPos(BattleHero& hero, const Fixed64Vector3& pos, bool priorityForword, int32_t startRadius);

// These draw from the battle's generator. The first two give a point on the map, else `currentPos`.
Vec3Ref CalcRandomValidPos(BattleObj& battle, const Vec3Ref& currentPos, int32_t maxDic);
Vec3Ref CalcTargetPosBehind(BattleObj& battle, const Vec3Ref& currentPos, int32_t facing, int32_t dist);
// The radius is in map units, and the point is not tested.
Vec3Ref GetRandomPointOnCircle(BattleHero& center, float radius);

}  // namespace Brask::AIHeroMoveSvc
