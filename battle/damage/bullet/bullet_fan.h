// The headings of bullets that are fired in a fan.
#pragma once

#include "battle/fwd.h"

namespace Brask {

// `bulletNum` facings spread evenly over `totalAngle` degrees, around the one from the caster to the aim point.
class BulletFan {
 public:
  BulletFan(int32_t bulletNum, int32_t selectPosX, int32_t selectPosZ, int32_t totalAngle, const BattleHero& caster);

  // Of the bullet with that index, counted from 0.
  int32_t Facing(int32_t index) const { return (first_ + 360 + index * step_) % 360; }

 private:
  int32_t first_ = 0;
  int32_t step_ = 0;
};

}  // namespace Brask
