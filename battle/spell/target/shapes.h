// Shapes on the ground. Each is a predicate: whether a creature's body meets it. Lengths are thousandths of a map unit,
// and angles degrees from +x toward +z.
#pragma once

#include "battle/hero/state/battle_hero.h"
#include "battle/host/state/battle_const.h"
#include "core/math/il_math.h"
#include "core/math/int_position.h"

namespace Brask::Shape {

inline int32_t AngleTo(Vector3IntFloat from, Vector3IntFloat to) {
  return ILMath::GetAngle(from.x, from.z, to.x, to.z);
}

inline Vector3IntFloat Along(Vector3IntFloat from, int32_t angle, int32_t distance) {
  return {from.x + ILMath::Cos(angle) * distance / PerMille, 0, from.z + ILMath::Sin(angle) * distance / PerMille};
}

struct Circle {
  bool operator()(const BattleHero& hero) const {
    return ILMath::IsCollisionCircleCircle(hero.posX, hero.posZ, hero.ModelRadius, centre.x, centre.z, radius);
  }

  Vector3IntFloat centre;
  int32_t radius;
};

// Its length lies along its angle.
struct Rect {
  static Rect StartingAt(Vector3IntFloat start, int32_t angle, int32_t width, int32_t length) {
    return {Along(start, angle, length / 2), angle, width, length};
  }

  bool operator()(const BattleHero& hero) const {
    return ILMath::IsCollisionCircleRect(hero.posX, hero.posZ, hero.ModelRadius, centre.x, centre.z, length, width,
                                         angle);
  }

  Vector3IntFloat centre;
  int32_t angle;
  int32_t width;
  int32_t length;
};

struct Sector {
  bool operator()(const BattleHero& hero) const {
    return ILMath::IsCollisionCircleSector(hero.posX, hero.posZ, hero.ModelRadius, tip.x, tip.z, radius, angle,
                                           opening);
  }

  Vector3IntFloat tip;
  int32_t angle;
  int32_t radius;
  int32_t opening;
};

}  // namespace Brask::Shape
