// The charge: a straight run during a cast, which pushes, carries or is stopped by the creatures in its way.
// Integer lengths are thousandths of a map unit.
#pragma once

#include "battle/fwd.h"
#include "core/math/vec3_ref.h"

namespace Brask {

// The `endType` of the output that ends a charge.
enum class ChargeEndType : int32_t { Normal = 0, Blocked = 1 };

namespace AIHeroMoveSvc {

// How deep a charger may run into an enemy and still stand.
inline constexpr int32_t ChargeOverlap = 500;

// The creature keeps `pos` itself as its destination. A running charge is replaced without its end.
void StartCharge(BattleHero& caster, BattleHero& hero, Vec3Ref pos, int32_t spellId, int32_t spellLv,
                 Shared<ChargeInfo> chargeInfo);

// Both release the carried creatures and leave the charger attacking. The first is also the rule for leaving Charge.
void ChargeEnd(BattleHero& hero);
void ChargeBeBlock(BattleHero& hero);

void DoTakeHeroEnd(BattleHero& hero);
void NotifyChargeEnd(BattleHero& hero, ChargeEndType endType);

// Shifts the destination in place by 0.8 of the radius and puts the creature there. The sum of the two facings is
// read as an angle from +x toward +z.
void CalcPosForFacing(BattleHero& hero, int32_t facing, int32_t offsetFacing, int32_t heroModelRadius);

}  // namespace AIHeroMoveSvc

namespace AIHeroBehavior {

void UpdateCharge(BattleHero& hero);
void UpdateChargeMoveFrame(BattleObj& battle, BattleHero& hero);

// Each removes the creatures that the charger does not meet: by a cone around it, or by a rectangle ahead of it.
void ChargeSelectAroundHero(BattleObj& battle, BattleHero& hero, HeroList& heroes, int32_t radius);
void ChargeSelectAroundHeroByRect(BattleHero& hero, HeroList& heroes, int32_t radius, bool needTake);
void HalfRectCircleRelation(BattleHero& caster, int32_t radius, HeroList& targets);

// Moves a met creature. The first meeting also gives it the charge's buff.
void ChargeDealBePullHero(BattleObj& battle, BattleHero& caster, BattleHero& target, const Vec3Ref& newPos);

// A chance of 0 always takes.
bool CheckTakeTargetAcc(BattleHero& hero, BattleHero& target, int32_t accTake);

// The carried creatures share the charger's new position vector until the end of the frame.
void StartTakeHero(BattleObj& battle, const ChargeInfo& chargeInfo, BattleHero& caster, const Vec3Ref& nextChargePos,
                   bool canStand);
void DoTakeState(BattleHero& takeHero, const Vec3Ref& nextChargePos, BattleHero& caster, bool canStand);

}  // namespace AIHeroBehavior
}  // namespace Brask
