/*
 * Geometry tests on positions, plus the rules that decide where a hero may stand, move or select
 * while the battle's boss space is open. A position passes `IsValidPos` if the map and polygon
 * accept it and the boss space then allows it. The space state is read from `booSpace` of the
 * battle; membership goes by its buff, not by where the hero stands. `BossSpacelogic` answers in
 * the opposite sense: true means blocked.
 */
#include "battle/host/rules/battle_map_svc.h"

#include <algorithm>

#include "battle/buff/effect/boss_space.h"
#include "battle/buff/rules/buff_queries.h"
#include "battle/hero/battle_hero_ext.h"
#include "battle/host/state/battle_obj.h"
#include "battle/world/map/ai_map_actor.h"
#include "battle/world/map/ai_map_svc.h"
#include "core/math/il_math.h"

namespace Brask::BattleMapSvc {
namespace {

constexpr int32_t kRetreatStep = 500;

enum class BossArea { Circle = 0, BeyondBand = 1 };

// Who may not cross the border.
enum class BossRule { Sealed = 0, OutsidersStay = 1 };

// Callers widen an operand to 64 bits before they add or subtract, so the sum or difference does
// not wrap before it is squared.
constexpr int64_t Square(int64_t value) { return value * value; }

bool IsOnMap(const BattleObj& battle, const Fixed64Vector3& pos) {
  return AIMapSvc::IsValidPos(*battle._game, pos, battle.polygonVertex.get());
}

// Only z counts, and the edges still belong to the band: with centre 0 and length 4000, z = 2000
// is not beyond it, 2001 is.
bool IsBeyondBand(const BossSpace& space, const Fixed64Vector3& pos) {
  const int32_t z = pos.z.AsThousandths();
  return z < space.centerZ - space.length / 2 || z > space.centerZ + space.length / 2;
}

int64_t DistanceSqrToCenter(const BossSpace& space, const Fixed64Vector3& pos) {
  return GetDistanceSqr(space.centerX, space.centerZ, pos.x.AsThousandths(), pos.z.AsThousandths());
}

// Matters only when exactly one of the two belongs to the space; then `IsCanSelect` decides with
// the space's limit level. Under the sealed rule `target` is dereferenced, so it must not be null.
bool BlocksSelection(const BossSpace& space, BattleHero& hero, Ptr<BattleHero> target) {
  if (BossRule{space.type} != BossRule::Sealed || IsInBossSpace(hero) == IsInBossSpace(*target)) return false;
  return !BuffEffectBossSpace::IsCanSelect(hero, *target, space.limitLevel);
}

// The sealed rule keeps members in but does not stop outsiders here. The model radius narrows a
// circular area: with radius 3000 and model radius 400, the centre must stay within 2600.
bool BlocksMove(const BossSpace& space, BattleHero& hero, const Fixed64Vector3& pos) {
  switch (BossRule{space.type}) {
    case BossRule::Sealed: return IsInBossSpace(hero) && !IsInBossSpace(*hero.Battle, hero.ModelRadius, pos);
    case BossRule::OutsidersStay: return !IsInBossSpace(hero);
    default: return false;
  }
}

}  // namespace

int64_t GetDistanceSqr(const BattleHero& a, const BattleHero& b) {
  return GetDistanceSqr(a.posX, a.posZ, b.posX, b.posZ);
}

int32_t GetDistance(int32_t x1, int32_t z1, int32_t x2, int32_t z2) {
  return ILMath::reckon_sqrt(GetDistanceSqr(x1, z1, x2, z2));
}

int64_t GetDistance(const BattleHero& a, const BattleHero& b) { return GetDistance(a.posX, a.posZ, b.posX, b.posZ); }

// Touching from inside counts: radii 1000 and 300 pass up to a centre distance of 700.
bool CirclePositionalRelation(int32_t x1, int32_t z1, int32_t r1, int32_t x2, int32_t z2, int32_t r2) {
  return Square(int64_t{r1} - r2) >= GetDistanceSqr(x1, z1, x2, z2);
}

// Overlap is enough: a circle of radius 500 meets a ring from 2000 to 3000 at centre distances
// from 1500 to 3500.
bool IsCircleInRing(int32_t x, int32_t y, int32_t radius, int32_t ringX, int32_t ringY, int32_t innerRadius,
                    int32_t outerRadius) {
  const int64_t distanceSqr = GetDistanceSqr(x, y, ringX, ringY);
  return distanceSqr <= Square(int64_t{radius} + outerRadius) && distanceSqr >= Square(int64_t{innerRadius} - radius);
}

bool RectangleCircleIntersection(int32_t rectX, int32_t rectZ, int32_t width, int32_t length, int32_t circleX,
                                 int32_t circleZ, int32_t radius) {
  // Clamping finds the rectangle's point nearest to the circle's centre. With `rectX` 0, width
  // 1000 and `circleX` 800 that is 500, so `dx` is 300; a centre within the width gives 0.
  const int32_t dx = circleX - std::max(rectX - width / 2, std::min(circleX, rectX + width / 2));
  const int32_t dz = circleZ - std::max(rectZ - length / 2, std::min(circleZ, rectZ + length / 2));
  return radius * radius >= dx * dx + dz * dz;
}

bool CircleAtABLine(const Fixed64Vector3& center, Fixed64 radius, const Fixed64Vector3& a, const Fixed64Vector3& b) {
  const Fixed64Vector3 ab = b - a;
  // The centre's projection as a fraction of the segment: 0 at `a`, 1 at `b`.
  const Fixed64 t = Fixed64Vector3::Dot(center - a, ab) / Fixed64Vector3::Dot(ab, ab);
  return t >= 0 && t <= 1 && Fixed64Vector3::Distance(a + ab * t, center) <= radius;
}

Fixed64Vector3 GetPosAlongLine(const BattleObj& battle, const Fixed64Vector3& targetPos,
                               const Fixed64Vector3& casterPos, int32_t dist) {
  const Fixed64Vector3 direction = (targetPos - casterPos).Normalized();
  // Tries the full distance first, then retreats towards the caster: 1200, 700, 200, then gives
  // up. Only the map is checked, not the boss space, and the fallback position is not tested at
  // all.
  do {
    const Fixed64Vector3 pos = casterPos - direction * dist / 1000;
    if (IsOnMap(battle, pos)) return pos;
    dist -= kRetreatStep;
  } while (dist >= 1);
  return casterPos;
}

void ForceSetPosition(BattleHero& hero, Vec3Ref pos) {
  // The actor moves first, since the hero's own position is then synced from it.
  hero.MapActor->ForceSetPosition(pos);
  BattleHeroExt::SyncPosFacingFromAIMapActor(hero);
}

bool IsValidPos(BattleHero& hero, const Fixed64Vector3& pos) {
  return IsOnMap(*hero.Battle, pos) && CheckBossSpacePosVaild(hero, pos);
}

bool CheckBossSpacePosVaild(BattleHero& hero, const Fixed64Vector3& pos) {
  const BossSpace& space = hero.Battle->booSpace;
  if (!space.bOpen) return true;
  if (BossArea{space.areaType} == BossArea::BeyondBand) return IsBeyondBand(space, pos);
  if (BossArea{space.areaType} != BossArea::Circle) return true;

  // `IsInBossSpace` already looks at the creator's buff, so asking it about the creator reaches
  // one generation further, to a summon's summon.
  const bool belongsInside = IsInBossSpace(hero) || (hero.creator && IsInBossSpace(*hero.creator));
  const int32_t radiusSqr = space.radius * space.radius;  // Wraps at 32 bits.
  const int64_t distanceSqr = DistanceSqrToCenter(space, pos);
  // The border itself is valid for both groups, and the hero's size is ignored.
  return belongsInside ? distanceSqr <= radiusSqr : distanceSqr >= radiusSqr;
}

bool IsInBossSpace(BattleHero& hero) {
  const BossSpace& space = hero.Battle->booSpace;
  if (!space.bOpen) return false;
  return SpellBuffSvc::GetBuff(hero, space.buffId) ||
         (hero.creator && SpellBuffSvc::GetBuff(*hero.creator, space.buffId));
}

bool IsInBossSpace(const BattleObj& battle, int32_t radius, const Fixed64Vector3& pos) {
  const BossSpace& space = battle.booSpace;
  if (!space.bOpen) return false;
  switch (BossArea{space.areaType}) {
    case BossArea::Circle: return Square(int64_t{space.radius} - radius) >= DistanceSqrToCenter(space, pos);
    case BossArea::BeyondBand: return IsBeyondBand(space, pos);
    default: return false;
  }
}

bool BossSpacelogic(BattleHero& hero, Ptr<BattleHero> target, const Fixed64Vector3& pos, BossSpaceLogic logic) {
  const BossSpace& space = hero.Battle->booSpace;
  if (!space.bOpen) return false;
  if (logic == BossSpaceLogic::Select) return BlocksSelection(space, hero, target);
  return logic == BossSpaceLogic::Move && BlocksMove(space, hero, pos);
}

}  // namespace Brask::BattleMapSvc
