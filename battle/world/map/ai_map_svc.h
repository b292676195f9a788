// How actors enter, cross and leave the map, and which positions the battle may use.
#pragma once

#include "core/base/checked.h"
#include "core/math/fixed64_vector3.h"
#include "core/math/il_math.h"

namespace Brask {

class AIMapActor;
class GameApp;

namespace AIMapSvc {

// Registers the actor and, on the grid, puts it in its vision cell. The first ChangePosition records its grid cell.
void ActorEnterMap(AIMapActor& actor);
void ActorLeaveMap(AIMapActor& actor);

// Moves the actor with its grid cell and vision cell. For an actor already in the map, dstPos is first clamped in
// place.
void ChangePosition(AIMapActor& actor, Fixed64Vector3& dstPos);

// Clamps the caller's vector, y included, into the grid's bounds and returns it.
Fixed64Vector3& AdjustiToValidPos(const GameApp& game, Fixed64Vector3& pos);

// On the grid and, where there is a polygon, inside it.
bool IsValidPos(const GameApp& game, const Fixed64Vector3& pos, Ptr<const ILMath::Quadrilateral> polygonVertex);
bool IsWalkalbePos(const GameApp& game, const AIMapActor& mapActor, const Fixed64Vector3& pos);

}  // namespace AIMapSvc
}  // namespace Brask
