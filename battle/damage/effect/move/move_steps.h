// What the movement effects share.
#pragma once

#include "battle/ai/state/movement.h"
#include "battle/spell/effect/effect.h"
#include "core/math/vec3_ref.h"

namespace Brask::MoveSteps {

// By how much a move that would leave the map is shortened at a time, in map units.
inline constexpr Fixed64 ShortenStep = Fixed64::FromDouble(0.2);

struct JumpOptions {
  bool notifyClient = true;
  int32_t showSpell = 0;
  bool endChangeFacing = false;
};

// A jump or a knock-back of `hero` under the cast's spell. The creature keeps `pos` itself as its destination.
void Jump(BattleHero& caster, const SpellCastParam& cast, BattleHero& hero, Vec3Ref pos, int32_t timeMs,
          const JumpOptions& options = {});
void KnockBack(BattleHero& caster, const SpellCastParam& cast, BattleHero& hero, Vec3Ref pos, int32_t timeMs);

// Its jump settings, made at first need.
JumpInfo& EnsureJumpInfo(BattleHero& hero);

// Whether the creature fits there, with the usual tolerance.
bool CanStand(const BattleHero& hero, const Fixed64Vector3& pos);
// `pos` if it does; else a point around it, searched from the side opposite `facing`.
Vec3Ref StandableNear(const BattleHero& hero, const Fixed64Vector3& pos, int32_t radius, int32_t facing);

// The cast's selected position, or where its caster stands when it has none.
Fixed64Vector3 AimPos(const SpellCastParam& cast);

// Whether the border of an open boss space lies between the two.
bool InDifferentSpaces(BattleHero& a, BattleHero& b);

// Turns the creature at once, and keeps it aligned with `lookAt`.
void TurnTo(BattleHero& hero, Fixed64 facing, const Fixed64Vector3& lookAt);

// The first point of a position group, or none without the row.
Vec3Ref FirstPosOfGroup(int32_t groupId, int32_t side);

}  // namespace Brask::MoveSteps
