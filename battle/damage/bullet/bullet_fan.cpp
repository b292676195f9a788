/*
 * Works out the first facing and the step of a fan once, so that a bullet's heading follows from
 * its index alone.
 */
#include "battle/damage/bullet/bullet_fan.h"

#include "battle/hero/state/battle_hero.h"
#include "battle/world/map/ai_map_actor.h"
#include "core/math/game_utils.h"

namespace Brask {

BulletFan::BulletFan(int32_t bulletNum, int32_t selectPosX, int32_t selectPosZ, int32_t totalAngle,
                     const BattleHero& caster) {
  const Fixed64Vector3 toAim = GameUtils::IntFloatToFixedPos(selectPosX, selectPosZ) - *caster.MapActor->WorldPos();
  first_ = toAim.IsNearlyZero() ? caster.facing : GameUtils::Vec3ToFacing(toAim).AsInt();
  if (bulletNum <= 1) return;
  first_ -= totalAngle / 2;
  // The division truncates: 5 bullets over 90 degrees step by 22, from -45 to +43 about the aim.
  step_ = totalAngle / (bulletNum - 1);
}

}  // namespace Brask
