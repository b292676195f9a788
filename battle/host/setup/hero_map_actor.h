// A creature's body in the map world.
#pragma once

#include "battle/fwd.h"
#include "core/math/vec3_ref.h"

namespace Brask::BattleInitSvc {

void InitHeroMapActor(BattleHero& hero, Vec3Ref position, Fixed64 facing);

}  // namespace Brask::BattleInitSvc
