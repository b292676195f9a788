// The AI step of a magic field: it ages, moves in its pattern and waits for its destroy event.
#pragma once

#include "battle/fwd.h"
#include "core/math/fixed64_vector3.h"

namespace Brask::AIMagicFieldBehavior {

// The result of a move toward a point. A field at the map's edge stops too.
enum class MoveResult : int32_t { Moving = 0, Stopped = 1 };

void Update(BattleHero& field);
void UpdateMove(BattleHero& field);
void UpdateDestroyEvent(BattleHero& field);

MoveResult UpdateMoveToTargetPos(BattleHero& field, const Fixed64Vector3& targetPos);
MoveResult UpdateMoveToTarget(BattleHero& field);
void UpdateMoveBackAndForth(BattleHero& field);

// Circling its creator at a radius that follows the enemy, its creator at a fixed radius, and a fixed point.
void UpdateMoveRoundOwner(BattleHero& field);
void UpdateCommonMoveRoundOwner(BattleHero& field);
void UpdateMoveRoundPos(BattleHero& field);

}  // namespace Brask::AIMagicFieldBehavior
