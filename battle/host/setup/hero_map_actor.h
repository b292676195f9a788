// A creature's body in the map world.
#pragma once

#include "battle/fwd.h"
#include "core/math/vec3_ref.h"

namespace Brask::BattleInitSvc {

// Gives the creature its map actor, which takes the next object id; the caller copies that into `objId`.
// The actor keeps `position` itself until the end of the frame.
void InitHeroMapActor(BattleHero& hero, Vec3Ref position, Fixed64 facing);

// Take the body off the map, and put it back where it left.
void OnHeroLeaveBattle(BattleHero& hero);
void OnHeroReturnBattle(BattleHero& hero);

}  // namespace Brask::BattleInitSvc
