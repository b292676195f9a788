/*
 * Generates candidate points around a centre and, except for the random point on a circle, puts
 * them to a test before one is used. The points come from fans of directions on widening rings,
 * from eight directions sorted against a line of travel, from a line walked back toward the
 * creature, or from the battle's generator. The tests are closures that ask for a point on the
 * map, for room for a bare circle, or for room for one creature. Inside, null means that one fan
 * or line found nothing, and the public searches turn it into a fallback. The order of the points
 * decides the result, so a changed step or count moves creatures elsewhere.
 */
#include "battle/ai/move/position_search.h"

#include <algorithm>
#include <numbers>

#include "battle/ai/body.h"
#include "battle/ai/move/ring_search.h"
#include "battle/ai/move/walking.h"
#include "battle/host/battle_log.h"
#include "battle/host/rules/battle_map_svc.h"
#include "core/containers/list_sort.h"
#include "core/math/fixed_math.h"
#include "core/math/il_math.h"

namespace Brask::AIHeroMoveSvc {
namespace {

using namespace AIBody;

// WideFan also adds it to the axis, because % keeps the sign of a negative direction: from a start
// of 0 the third direction becomes 315, not -45.
constexpr int32_t kFullTurn = 360;
constexpr int32_t kBodyGap = 200;        // Between two bodies on the first ring.
constexpr int32_t kFarthestRing = 5000;  // Of the searches that go all round.

// Directions that swing ever wider about an axis: 0, +step, -step, +2 step and so on.
struct Fan {
  int32_t axis;
  int32_t step;
  // Includes the axis itself. An even count ends on the plus side, one step wider than the minus
  // side.
  int32_t count;

  // Odd indexes swing to the plus side, even ones to the minus side. With axis 360, step 45 and
  // count 7 the directions are 360, 405, 315, 450, 270, 495 and 225.
  int32_t Direction(int32_t index) const { return axis + step * ((index + 1) / 2) * (index % 2 == 1 ? 1 : -1); }
};

// The direction opposite to the axis is never part of it.
Fan WideFan(int32_t startAngle, int32_t step = 45) { return {startAngle + kFullTurn, step, 7}; }

// Null tells the caller that the whole ring failed, so that it can go on to another radius.
template <class Test>
Vec3Ref SearchFan(const Fixed64Vector3& center, int32_t radius, const Fan& fan, Test accepts) {
  for (int32_t i = 0; i < fan.count; ++i) {
    const Fixed64Vector3 point = OffsetPoint(center, fan.Direction(i) % kFullTurn, radius);
    if (accepts(point)) return Vec3Ref(point);
  }
  return nullptr;
}

// The centre itself when nothing passes.
template <class Test>
Vec3Ref SearchFanRings(const Vec3Ref& center, int32_t firstRadius, const Fan& fan, Test accepts) {
  constexpr int32_t kRings = 4;
  constexpr int32_t kRingSpacing = 1000;
  // A ring is finished before a wider one begins, so closeness to the centre counts for more than
  // closeness to the axis. A first radius of 800 gives rings at 800, 1800, 2800 and 3800.
  for (int32_t ring = 0; ring < kRings; ++ring) {
    if (Vec3Ref found = SearchFan(*center, firstRadius + kRingSpacing * ring, fan, accepts)) return found;
  }
  return center;
}

// The first ring leaves a gap between the two bodies: radii of 500 and 300 put its points 500 +
// 300 + 200 = 1000 from the target's centre.
template <class Test>
Vec3Ref SearchBesideTarget(const BattleHero& hero, const BattleHero& target, int32_t startAngle, Test accepts) {
  // A creature cannot stand beside itself, so it stays where it is and nothing is tested.
  if (&hero == &target) return LivePos(hero);
  return SearchFanRings(LivePos(target), hero.ModelRadius + target.ModelRadius + kBodyGap, WideFan(startAngle),
                        accepts);
}

// `srcPos` must not be null: it gives the line of travel to `pos`, and it is the very reference
// returned when all 80 points fail.
template <class Test>
Vec3Ref SearchDirections(const Vec3Ref& srcPos, const Fixed64Vector3& pos, bool priorityForword, Fixed64 radius,
                         Fixed64 growth, Test accepts) {
  constexpr int32_t kPasses = 10;
  // Sorted once, since the line of travel stays the same while the radius grows.
  const auto directions = CalDirListSortByCos(pos - *srcPos, priorityForword);
  for (int32_t pass = 0; pass < kPasses; ++pass, radius += growth) {
    for (const Fixed64Vector3& direction : directions) {
      const Fixed64Vector3 point = pos + direction * radius;
      if (accepts(point)) return Vec3Ref(point);
    }
  }
  return srcPos;
}

// The cap keeps the first radius from exceeding the distance to the source. With a start radius of
// 1000, a source 0.6 units away gives 0.6 and one 4 units away gives 1.
Fixed64 FirstDirectionRadius(const Fixed64Vector3& srcPos, const Fixed64Vector3& pos, int32_t startRadius) {
  return FixedMath::Min(Fixed64Vector3::Distance(srcPos, pos), Fixed64::FromThousandths(startRadius));
}

auto OnMap(const BattleObj& battle) {
  return [&battle](const Fixed64Vector3& point) { return IsOnMap(battle, point); };
}

// For callers that have only a radius and no creature. Like the other tests it holds the battle by
// reference, so it must not outlive it.
auto RoomForCircle(const BattleObj& battle, int32_t radius) {
  return [&battle, radius](const Fixed64Vector3& point) { return PosValidCanStand(battle, radius, point); };
}

auto RoomFor(const BattleHero& hero, int32_t overlap = StandTolerance, bool ignoreNoBlock = true) {
  return [&hero, overlap, ignoreNoBlock](const Fixed64Vector3& point) {
    return PosValidCanStand(hero, point, overlap, ignoreNoBlock, BattleSide::None);
  };
}

// The last point tried can lie up to one step behind the creature.
Vec3Ref RetreatOntoMap(const BattleHero& hero, const Fixed64Vector3& dir, int32_t distance) {
  constexpr Fixed64 kStep = Fixed64::FromDouble(0.2);
  const Fixed64Vector3 from = Pos(hero);
  // The exit is inside the loop, after the test, so even a distance of 0 tests one point. A
  // distance of 500 tries about 0.5, 0.3, 0.1 and -0.1 before giving up.
  for (Fixed64 length = Fixed64::FromThousandths(distance);; length -= kStep) {
    const Fixed64Vector3 point = from + dir * length;
    if (IsOnMap(*hero.Battle, point)) return Vec3Ref(point);
    if (length <= 0) return nullptr;
  }
}

// Covers the half turn behind `facing`: 0 gives the range 90 to 270, and 300 gives 30 to 210.
int32_t DrawAngleBehind(SRandom& random, int32_t facing) {
  // A facing outside 0 to 359 gives 0 without a draw, so the generator does not advance.
  if (facing < 0 || facing >= kFullTurn) return 0;
  if (facing <= 90) return random.Next(facing + 90, facing + 270);
  if (facing > 270) return random.Next(facing - 270, facing - 90);

  // The arc wraps past 0: an angle is drawn from each piece, and then the piece.
  const int32_t low = random.Next(0, facing - 90);
  const int32_t high = random.Next(facing + 90, kFullTurn);
  // The pieces are equally likely whatever their widths. With facing 100 they are 0 to 10 and 190
  // to 360, and half of the results come from the narrow one.
  return random.Next(2) == 0 ? low : high;
}

}  // namespace

// The starting point itself is not tested. On failure `pos` is left as it was.
bool TransToCanStandPos(const BattleObj& battle, int32_t checkRadius, Fixed64Vector3& pos, int32_t angerConfig) {
  constexpr int32_t kRingSpacing = 500;
  constexpr int32_t kEnoughTries = 100;
  const int32_t step = angerConfig == 0 ? 45 : angerConfig;

  int32_t tries = 0;
  // The tries are checked only between rings, so a ring that has begun is completed. A step of 45
  // makes 8 tries a ring and reaches all ten rings; a step of 10 makes 36 and stops after the
  // third, at 108.
  for (int32_t radius = kRingSpacing; radius <= kFarthestRing && tries <= kEnoughTries; radius += kRingSpacing) {
    // The count ends a ring whose step is negative.
    for (int32_t angle = 0, onRing = 0; angle < kFullTurn && onRing < kFullTurn; angle += step, ++onRing, ++tries) {
      const Fixed64Vector3 point = OffsetPoint(pos, angle, radius);
      if (!PosValidCanStand(battle, checkRadius, point)) continue;
      // Only x and z are taken over; the height in `pos` stays.
      pos.x = point.x;
      pos.z = point.z;
      return true;
    }
  }
  return false;
}

bool ForceMoveToCanStandPos(BattleHero& hero) {
  constexpr int32_t kRingSpacing = 200;
  constexpr int32_t kAngleStep = 30;
  const auto hasRoom = RoomFor(hero, /*overlap=*/200);
  // A copy, so the rings stay centred on the place where the search began.
  const Fixed64Vector3 pos = Pos(hero);
  if (hasRoom(pos)) return false;

  for (int32_t radius = kRingSpacing; radius <= kFarthestRing; radius += kRingSpacing) {
    for (int32_t angle = 0; angle < kFullTurn; angle += kAngleStep) {
      const Fixed64Vector3 point = OffsetPoint(pos, angle, radius);
      if (!hasRoom(point)) continue;
      BattleMapSvc::ForceSetPosition(hero, Vec3Ref(point));
      return true;
    }
  }
  return false;
}

Vec3Ref SelectJumpValidPos(BattleHero& hero, Ptr<BattleHero> target, const Vec3Ref& destPos) {
  constexpr int32_t kRingSpacing = 500;
  // The other searches here that test room for a creature pass true for `ignoreNoBlock`.
  const auto hasRoom = RoomFor(hero, StandTolerance, /*ignoreNoBlock=*/false);
  if (hasRoom(*destPos)) return destPos;

  const int32_t distance =
      BattleMapSvc::GetDistance(hero.posX, hero.posZ, destPos->x.AsThousandths(), destPos->z.AsThousandths());
  const int32_t firstRadius = target ? target->ModelRadius + kRingSpacing : kBodyGap;
  // The rings stop short of the creature's own body. With distance 3000, creature radius 500 and
  // target radius 400 they are 900, 1400, 1900 and 2400. If the first radius is already too large,
  // no ring is tried and the creature stays put.
  for (int32_t radius = firstRadius; radius < distance - hero.ModelRadius; radius += kRingSpacing) {
    if (const auto found = NearestOnRing(hero, *destPos, radius, hasRoom)) return Vec3Ref(*found);
  }
  BATTLE_TRACE(hero.Battle, "AIHeroMoveSvc.SelectJumpValidPos hero {0}-{1} dest {2} no valid pos around", hero.objId,
               hero.DescId, *destPos);
  return LivePos(hero);
}

Vec3Ref CalcValidPosAroundTarget(BattleHero& hero, BattleHero& target, int32_t startAngle) {
  return SearchBesideTarget(hero, target, startAngle, RoomFor(hero));
}

Vec3Ref CalcValidPosAroundIgnoreNoBlock(BattleHero& hero, BattleHero& target, int32_t startAngle) {
  return SearchBesideTarget(hero, target, startAngle, OnMap(*hero.Battle));
}

// `modelRadius` is both the size of the body to fit and the radius of the first ring.
// `offsetAngle` is the step between seven directions, so 10 covers only 30 degrees to each side.
Vec3Ref CalcValidPosAround(const BattleObj& battle, const Vec3Ref& targetPos, int32_t modelRadius, int32_t startAngle,
                           int32_t offsetAngle) {
  return SearchFanRings(targetPos, modelRadius, WideFan(startAngle, offsetAngle), RoomForCircle(battle, modelRadius));
}

Vec3Ref CalcValidPosAround180(const BattleObj& battle, const Vec3Ref& targetPos, int32_t modelRadius,
                              int32_t startAngle) {
  // A start angle of 90 gives 270, 275, 265, 280 and 260.
  const Fan behind{.axis = startAngle + 180, .step = 5, .count = 5};
  return SearchFanRings(targetPos, modelRadius, behind, RoomForCircle(battle, modelRadius));
}

Vec3Ref CalcBehindTargetFister(const BattleObj& battle, const Vec3Ref& currentPos, int32_t facing, int32_t dist) {
  constexpr int32_t kRingSpacing = 500;
  const Fixed64Vector3 straight = OffsetPoint(*currentPos, facing, dist);
  if (IsOnMap(battle, straight)) return Vec3Ref(straight);

  const Fan fan{.axis = facing + kFullTurn, .step = 45, .count = 5};
  // All five directions are tried at one distance before a shorter one, so a point 90 degrees off
  // at full distance beats one straight ahead but nearer. A `dist` of 1200 gives radii 1200, 700
  // and 200; 0 or less gives none.
  for (int32_t radius = dist; radius > 0; radius -= kRingSpacing) {
    if (Vec3Ref found = SearchFan(*currentPos, radius, fan, OnMap(battle))) return found;
  }
  return currentPos;
}

Vec3Ref CalcValidPosForwardCasterToTarget(BattleHero& caster, BattleHero& target, int32_t angle) {
  constexpr int32_t kRings = 5;
  constexpr int32_t kRingSpacing = 500;
  constexpr int32_t kAngleStep = 20;
  if (&caster == &target) return LivePos(caster);

  // These directions are angles from +x, not facings. The last one can lie beyond `angle`.
  const Fan fan{.axis = ILMath::GetAngle(caster.posX, caster.posZ, target.posX, target.posZ),
                .step = kAngleStep,
                .count = 2 * std::min(angle, 90) / kAngleStep + 1};
  const int64_t distance = BattleMapSvc::GetDistance(caster, target);
  // Room is tested for the target, since it is the one to be placed, although the rings are
  // centred on the caster.
  const auto hasRoom = RoomFor(target);
  int32_t radius = caster.ModelRadius + target.ModelRadius + kBodyGap;
  // No ring lies beyond the target's present distance. With a first radius of 1000 and a distance
  // of 1800, only 1000 and 1500 are tried; closer than 1000, the target keeps its position.
  for (int32_t ring = 0; ring < kRings && distance >= radius; ++ring, radius += kRingSpacing) {
    for (int32_t i = 0; i < fan.count; ++i) {
      const int32_t direction = fan.Direction(i);
      const Fixed64Vector3 unit = Fixed64Vector3(ILMath::Cos(direction), 0, ILMath::Sin(direction)) / 1000;
      const Fixed64Vector3 point = Pos(caster) + unit * radius / 1000;
      if (hasRoom(point)) return Vec3Ref(point);
    }
  }
  return LivePos(target);
}

Vec3Ref CalcValidFlyJumpTargetPos(BattleHero& hero, const Fixed64Vector3& dir, int32_t distance) {
  // Returns before any test, so the creature's own spot is not checked for room.
  if (distance == 0) return LivePos(hero);

  Vec3Ref landing = RetreatOntoMap(hero, dir, distance);
  if (!landing) {
    landing = LivePos(hero);
    BATTLE_TRACE(hero.Battle,
                 "AIHeroMoveSvc.CalcValidFlyJumpTargetPos hero {0}-{1} can not find valid fly targetPos, use hero pos "
                 "{2} ",
                 hero.objId, hero.DescId, *landing);
  }
  // With no target the rings around the landing point start at `kBodyGap`. If the landing point is
  // the creature's own position, the distance is 0 and no ring is tried.
  return SelectJumpValidPos(hero, nullptr, landing);
}

// Bodies are not looked at, so the landing point may be occupied.
Vec3Ref CalcValidKnockBackTargetPos(BattleHero& hero, const Fixed64Vector3& dir, int32_t distance) {
  if (distance == 0) return LivePos(hero);
  const Vec3Ref landing = RetreatOntoMap(hero, dir, distance);
  return landing ? landing : LivePos(hero);
}

std::array<Fixed64Vector3, 8> CalDirListSortByCos(const Fixed64Vector3& vectorSrc, bool priorityForword) {
  const int32_t facing = GameUtils::Vec3ToFacing(vectorSrc).AsInt();
  const Fixed64Vector3 unit = vectorSrc.Normalized();

  std::array<Vector3Value, 8> keyed;
  for (int32_t k = 0; k < Count(keyed); ++k) {
    const Fixed64Vector3 direction = GameUtils::FacingToVec3(facing + 45 * k);
    // The key is the cosine to `vectorSrc` in whole thousandths, about 1000, 707, 0, -707 and
    // -1000 for turns 0 to 4. The rounding lets mirrored turns such as 1 and 7 tie.
    keyed[k] = {direction, (direction.x * unit.x + direction.z * unit.z).AsThousandths()};
  }
  // Equal keys keep the order of the turns: the AI's only stable ordering.
  std::array<int32_t, 8> turns{0, 1, 2, 3, 4, 5, 6, 7};
  // When mirrored turns tie, `priorityForword` gives the order 4, 3, 5, 2, 6, 1, 7, 0; without it
  // the order is 0, 1, 7, 2, 6, 3, 5, 4.
  ListSort(turns, [&](int32_t a, int32_t b) {
    const int32_t byKey =
        priorityForword ? Compare(keyed[a].Value, keyed[b].Value) : Compare(keyed[b].Value, keyed[a].Value);
    return byKey != 0 ? byKey : Compare(a, b);
  });

  std::array<Fixed64Vector3, 8> directions;
  for (int32_t i = 0; i < Count(directions); ++i) directions[i] = keyed[turns[i]].Vector3;
  return directions;
}

Vec3Ref CalcValidTargetPos(const BattleObj& battle, const Vec3Ref& srcPos, const Fixed64Vector3& pos,
                           int32_t modelRadius, bool priorityForword, int32_t startRadius) {
  return SearchDirections(srcPos, pos, priorityForword, FirstDirectionRadius(*srcPos, pos, startRadius), Fixed64::Half,
                          RoomForCircle(battle, modelRadius));
}

// Starts one growth step out. With a start radius of 1000 and a creature farther off than that,
// the rings run from 1.2 to 3 units; the other form runs from 1 to 5.5.
Vec3Ref CalcValidTargetPos(BattleHero& hero, const Fixed64Vector3& pos, bool priorityForword, int32_t startRadius) {
  constexpr Fixed64 kGrowth = Fixed64::FromDouble(0.2);
  const Fixed64 radius = FirstDirectionRadius(Pos(hero), pos, startRadius) + kGrowth;
  return SearchDirections(LivePos(hero), pos, priorityForword, radius, kGrowth, RoomFor(hero));
}

Vec3Ref CalcRandomValidPos(BattleObj& battle, const Vec3Ref& currentPos, int32_t maxDic) {
  constexpr int32_t kPasses = 4;
  constexpr int32_t kTriesPerPass = 4;
  constexpr int32_t kLeastDistance = 1500;
  constexpr int32_t kShrink = 500;

  for (int32_t pass = 0; pass < kPasses; ++pass) {
    // A bound below the least distance still draws above it; recorded battles depend on it.
    const int32_t distance = maxDic > 0 ? battle.Random.Next(kLeastDistance, maxDic) : kLeastDistance;
    for (int32_t tries = 0; tries < kTriesPerPass; ++tries) {
      const int32_t angle = battle.Random.Next(0, kFullTurn);
      const Fixed64Vector3 point = OffsetPoint(*currentPos, angle, distance);
      if (IsOnMap(battle, point)) return Vec3Ref(point);
    }
    // Later passes draw from a shorter range: 5000 is followed by 4500, 4000 and 3500. A bound of
    // 0 or less uses 1500 for one pass without drawing, and then becomes 1500.
    maxDic = maxDic > 0 ? maxDic - kShrink : kLeastDistance;
  }
  return currentPos;
}

// One attempt only: a point off the map gives `currentPos` at once.
Vec3Ref CalcTargetPosBehind(BattleObj& battle, const Vec3Ref& currentPos, int32_t facing, int32_t dist) {
  const int32_t angle = DrawAngleBehind(battle.Random, facing);
  const Fixed64Vector3 point = OffsetPoint(*currentPos, angle, dist);
  return IsOnMap(battle, point) ? Vec3Ref(point) : currentPos;
}

// The angle runs from +x toward +z, so it is not a facing. The rounding shifts it slightly: 90
// degrees becomes 282 / 180, about 1.567 radians. The height of the result is 0, not the
// creature's.
Vec3Ref GetRandomPointOnCircle(BattleHero& center, float radius) {
  const int32_t degrees = center.Battle->Random.Next(0, kFullTurn);

  // On raw values, so the product is rounded down to a whole 1/180 of a radian; recorded battles depend on it.
  const Fixed64 angle = Fixed64::FromRaw(degrees) * Fixed64::FromDouble(std::numbers::pi) / Fixed64::FromRaw(180);
  const Fixed64 length = Fixed64::FromFloat(radius);
  const Fixed64Vector3 pos = Pos(center);
  return Vec3Ref(pos.x + length * Fixed64::Cos(angle), 0, pos.z + length * Fixed64::Sin(angle));
}

}  // namespace Brask::AIHeroMoveSvc
