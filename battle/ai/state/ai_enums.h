// Codes of the creature AI and its movements.
#pragma once

#include "core/record/named_enum.h"

namespace Brask {

// What a creature is doing. Charge, Jump, KnockBack, Fly and ForceMove are the skill movements.
BRASK_ENUM(HeroActionType, EnterMap = 0, Idle = 1, MoveToTargetPos = 2, Attacking = 3, Charge = 4, Jump = 5,
           KnockBack = 6, Fly = 7, OnlyMove = 8, Stealth = 9, ForceMove = 10, Flash = 11);

// What a creature does at the end of a walking order.
BRASK_ENUM(ArrivePosAction, None = 0, FaceForwardAndIdle = 1);

// What a charge does to the creatures in its way.
BRASK_ENUM(ChargeType, PushBackEnemy = 1, PushAroundEnemy = 2, PositionBehindTarget = 3, PushFriendStopEnemy = 4,
           PushNMW = 5, TargetDirectionIgnoreBlock = 6, PushCQBZ = 7, PushAroundEnemyAndIgnorBlock = 8, Take = 9,
           CaptureTake = 10, TakeForceZ = 11);

// How a magic field is placed and moves.
BRASK_ENUM(MagicFieldMoveType, None = 0, MoveToTarget = 1, MoveBackAndForth = 2, MoveToPosGroup = 3, MoveRoundOwner = 4,
           InitRandomPos = 5, InitPosGroup = 6, NoMoveSetAiTarget = 7, MoveToCenterPos = 8, CommonMoveRoundOwner = 9,
           MoveRoundPos = 10, InitMapCenterPos = 11);

// What ends a magic field before its time.
BRASK_ENUM(MagicFieldDestroyEvent, None = 0, DamageEnemy = 1, NoEnemyAround = 2, OwnerBeControled = 3,
           ArriveTargetPos = 4);

}  // namespace Brask
