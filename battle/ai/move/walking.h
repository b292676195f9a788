// Walking orders and standing checks. Integer lengths are thousandths of a map unit.
#pragma once

#include "battle/fwd.h"
#include "core/math/vec3_ref.h"

namespace Brask::AIHeroMoveSvc {

// The overlap with other bodies that the AI accepts where it stands.
inline constexpr int32_t StandTolerance = 100;

bool CanMove(BattleHero& hero);

// Orders do nothing for a creature that casts or cannot move. Each writes the action directly.
void StartMoveToTarget(BattleHero& hero);
void StartMoveToForword(BattleHero& hero);
void StartOnlyMove(BattleHero& hero, const MoveToPosParam& toPosParam);

// Stealth walking goes straight, through bodies and past the path finder. False unless the creature is in stealth.
bool StartStealthToTarget(BattleHero& hero);
void UpdateStealth(BattleHero& hero);

// Leaves the action as it is.
void StopMove(BattleHero& hero, bool setSpeedToZero);
void SetForceNoMoveTime(BattleHero& hero, int32_t timeMs);

// A free point within reach of the target. Failing that, the target's own position vector, clamped to the grid.
Vec3Ref SelectMoveTargetPos(BattleHero& hero, BattleHero& target);

// On the map, and overlapping every other body by less than `permitOverDistance`. Bodies of the fight side
// `ignoreSide` do not count, nor with `ignoreNoBlock` those that block nobody.
bool CheckPosCanStand(const BattleObj& battle, const Fixed64Vector3& pos, int32_t checkRadius,
                      int32_t permitOverDistance, uint32_t ignoreObjId, bool ignoreNoBlock, int32_t ignoreSide);
bool PosValidCanStand(const BattleHero& hero, const Fixed64Vector3& pos, int32_t permitOverDistance, bool ignoreNoBlock,
                      int32_t ignoreSide);
bool PosValidCanStand(const BattleObj& battle, int32_t checkRadius, const Fixed64Vector3& pos);

}  // namespace Brask::AIHeroMoveSvc
