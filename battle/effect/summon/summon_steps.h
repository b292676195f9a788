// What the summoning effects share. Lengths are thousandths of a map unit.
#pragma once

#include "battle/fwd.h"
#include "core/math/fixed64_vector3.h"

namespace Brask {

// A place for a summon.
struct SummomPosObj {
  SummomPosObj(int32_t posX, int32_t posZ) : x(posX), z(posZ) {}
  SummomPosObj(int32_t posX, int32_t posZ, int32_t posR) : x(posX), z(posZ), r(posR), setRatation(true) {}

  int32_t x;
  int32_t z;
  int32_t r = 0;  // Its facing, when `setRatation` is set.
  bool setRatation = false;
};

using SummonPosList = std::vector<SummomPosObj>;

namespace SummonSteps {

// The feature and property rows of a summon whose strength is then copied from a creature.
inline constexpr int32_t PlainFeatureId = 1002;
inline constexpr int32_t PlainPropId = 10001;

inline constexpr int32_t CenterSlot = 5;  // Of a side's line-up.

// Those of one row id, oldest first.
HeroList LivingSummons(const BattleHero& creator, int32_t descId);

// Toward the enemy's end of the map, unless the place brings a facing.
int32_t DefaultFacing(const BattleHero& caster);
int32_t FacingAt(const SummomPosObj& place, const BattleHero& caster);

SummomPosObj PlaceAt(const Fixed64Vector3& point);

// The point itself when a body can stand there, else the result of a search around it.
Fixed64Vector3 FreePointAround(const BattleObj& battle, const Fixed64Vector3& point, int32_t radius,
                               int32_t startAngle);

// The squared distance to the nearest of the places; the largest value when there is none.
int64_t NearestDistanceSqr(const SummonPosList& places, const SummomPosObj& place);

// All of them, without a draw, when there are no more than `count`.
SummonPosList DrawPlaces(BattleObj& battle, SummonPosList candidates, int32_t count);

// A monster of the plain rows on the caster's side, not yet linked or filed. None on failure.
Ptr<BattleHero> CreatePlainMonster(BattleHero& caster, int32_t monsterId, const SummomPosObj& place, int32_t facing);

// Makes it the creator's summon, in the creator's slot.
void Link(BattleHero& summon, BattleHero& creator);

// Files and shows the summon, and gives it its passives and the stage's buffs.
void Enter(BattleObj& battle, BattleHero& summon);

}  // namespace SummonSteps
}  // namespace Brask
