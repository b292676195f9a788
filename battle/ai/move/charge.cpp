// How a charge starts and ends. Its frames are in charge_frame.cpp.
#include "battle/ai/move/charge.h"

#include <cmath>
#include <numbers>
#include <utility>

#include "battle/ai/move/noise_util.h"
#include "battle/ai/move/skill_move_steps.h"
#include "battle/ai/move/walking.h"
#include "battle/ai/state/movement.h"
#include "battle/buff/effect/special_space.h"
#include "battle/buff/rules/buff_event.h"
#include "battle/buff/state/buff_enums.h"
#include "battle/hero/rules/hero_state_svc.h"
#include "battle/host/battle_log.h"
#include "battle/host/battle_obj_ext.h"
#include "battle/host/frame/battle_outputs.h"
#include "battle/host/record/io_type.h"
#include "battle/host/record/spell_outputs.h"
#include "battle/host/rules/battle_map_svc.h"
#include "battle/spell/state/cast_param.h"
#include "config/world/mainland_desc.h"
#include "core/base/arith.h"

namespace Brask::AIHeroMoveSvc {
namespace {

using namespace AIBody;

constexpr int32_t kDefaultSpeed = 15;  // Map units per second.

// A given time wins over a given speed and is in milliseconds: 6 units in 400 ms make 15 units per
// second.
Fixed64 ChargeSpeed(const ChargeInfo& charge, Fixed64 distance) {
  if (charge.time > 0) return distance / charge.time * 1000;
  return charge.speed > 0 ? charge.speed : kDefaultSpeed;
}

// False when an event of the release has ended or replaced the charge, which leaves nothing for the caller to end.
bool ReleaseCarried(BattleHero& hero) {
  // This copy keeps the old charge alive during the release, so the comparison cannot mistake a
  // new object for it. With no charge at all, null equals null and the caller goes on.
  const auto charge = hero.aiData._chargeInfo;
  DoTakeHeroEnd(hero);
  return hero.aiData._chargeInfo == charge;
}

void FinishCharge(BattleHero& hero, ChargeEndType endType) {
  // Cleared before the events below, so a new charge that one of them starts is not wiped out
  // here.
  hero.aiData._chargeInfo = nullptr;
  hero.aiData._chargetEffectedTargets.clear();
  LeaveSkillMove(hero, HeroActionType::Attacking);

  if (endType == ChargeEndType::Blocked) SpellBuffEvent::OnChargeBeBlock(*hero.Battle, hero);
  SpellBuffEvent::OnSkillMoveEnd(*hero.Battle, hero);
  NotifyChargeEnd(hero, endType);
}

// `number` counts the carried creatures from 1.
void Release(BattleHero& hero, const ChargeInfo& charge, BattleHero& carried, int32_t number) {
  HeroStateSvc::SubState(carried, HeroStateID::Stun);
  SpellBuffEvent::ActiveBuffOnEvent(*hero.Battle, carried, BuffEffectEvent::BeSkillMoveEnd,
                                    hero.aiData._skillMoveSpellId);
  // Cleared only after the event, whose handlers can still see the carrier.
  carried.beTakeSource = nullptr;
  carried.beTakeCD = 0;
  if (charge.chargeType != ChargeType::CaptureTake || HeroStateSvc::ImmuneBeForceMove(carried)) return;

  // In place: its cell and its physics body stay where they are.
  const int32_t index = number + charge.castParam->CastSeq * Count(charge.TakeInfo->TakeHero);
  NoiseUtil::GetPosNoise(*LivePos(carried), index, Fixed64(carried.ModelRadius) * 2 / 1000);
}

}  // namespace

void StartCharge(BattleHero& caster, BattleHero& hero, Vec3Ref pos, int32_t spellId, int32_t spellLv,
                 Shared<ChargeInfo> chargeInfo) {
  BattleObj& battle = *hero.Battle;
  BattleHeroAIData& ai = hero.aiData;
  BattleHeroExt::SetAIAction(hero, HeroActionType::Charge);
  ai._targetMovePos = BuffEffectSpecialSpace::GetSpaceBorderWithType(hero, pos);
  hero.MapActor->StopMove(/*setSpeedToZero=*/true);
  ClearTargetFacing(hero);

  // Measured to the destination after the border call, not to `pos`, so direction, speed and time
  // all fit the point where the charge is to end.
  const Fixed64Vector3 way = *ai._targetMovePos - Pos(hero);
  const Fixed64Vector3 direction = way.Normalized();
  const Fixed64 distance = way.Magnitude();
  const Fixed64 speed = ChargeSpeed(*chargeInfo, distance);
  ai._skillMoveVelocity = direction * speed;
  // Only the whole part is kept: at 7.5 the velocity still carries 7.5 and this holds 7. The time
  // below uses the full speed, so 6 units at 15 give 400 ms.
  ai._skillMoveSpeed = speed.AsInt();
  // At speed 0 this is -1000, which never runs out: the charge then lasts as long as its cast.
  ai._skillMoveTimeLeft = (distance / speed).AsThousandths();

  // `ChargeSelectAroundHero` measures the charge's age from this frame.
  ai._skillMoveStartFrame = BattleObjExt::GetLogicFrame(battle);
  RecordSkillMove(hero, HeroActionType::Charge, caster, spellId, spellLv);
  // The parameter is empty after the move, so anything that reads it must come before.
  ai._chargeInfo = std::move(chargeInfo);
  // Forgets whom an earlier charge met, so each creature can get this charge's buff.
  ai._chargetEffectedTargets.clear();

  // Only the facing is turned by 90 degrees here; the velocity keeps the true direction.
  const bool sideways = caster.Battle->mainlandDesc->mainlandType == ToInt(MainlandType::UnionBoss);
  hero.MapActor->SetFacing(GameUtils::Vec3ToFacing(direction) - (sideways ? 90 : 0));

  // Raised once all fields of the charge are set, so its handlers find a complete charge.
  SpellBuffEvent::OnSkillMoveBegin(battle, hero, /*isFlash=*/false);
  BATTLE_TRACE(battle, "AIHeroMoveSvc.StartCharge hero {0}-{1} pos {2} charge pos {3}", hero.objId, hero.DescId,
               Pos(hero), DestinationText(hero));
}

void ChargeEnd(BattleHero& hero) {
  if (!ReleaseCarried(hero)) return;
  BATTLE_TRACE(hero.Battle, "AIHeroMoveSvc.ChargeEnd hero {0} desc {1} jump end, set to pos {2}", hero.objId,
               hero.DescId, DestinationText(hero));

  const BattleHeroAIData& ai = hero.aiData;
  // Steps are whole frames, so the last one may end beside the destination. The correction must
  // come before `FinishCharge`, which drops the charge that holds the flag.
  if (ai._chargeInfo && ai._chargeInfo->targetCorrection && Pos(hero) != *ai._targetMovePos) {
    BattleMapSvc::ForceSetPosition(hero, ai._targetMovePos);
  }
  FinishCharge(hero, ChargeEndType::Normal);
}

// Unlike `ChargeEnd`, this never pulls the charger to its destination: it stays where it was
// stopped, unless the release itself had to shift it.
void ChargeBeBlock(BattleHero& hero) {
  if (!ReleaseCarried(hero)) return;
  BATTLE_TRACE(hero.Battle, "AIHeroMoveSvc.ChargeBeBlock hero {0} desc {1} jump end, set to pos {2}", hero.objId,
               hero.DescId, DestinationText(hero));
  FinishCharge(hero, ChargeEndType::Blocked);
}

void DoTakeHeroEnd(BattleHero& hero) {
  const auto charge = hero.aiData._chargeInfo;
  if (!charge || !charge->TakeInfo || !charge->Carries()) return;
  const auto take = charge->TakeInfo;
  if (take->TakeHero.empty() || take->releasing) return;

  // An event raised by `Release` can end the charge and lead back here. The flag makes that inner
  // call return at once, so nobody is released twice and the list is not walked again.
  take->releasing = true;
  int32_t number = 0;
  for (const Ptr<BattleHero> carried : take->TakeHero) Release(hero, *charge, *carried, ++number);
  take->releasing = false;
  if (hero.aiData._chargeInfo != charge) return;

  // A charger without room is put at a shifted destination. The shift changes the stored
  // destination itself, so the correction in `ChargeEnd` does not undo it.
  if (!PosValidCanStand(hero, Pos(hero), ChargeOverlap, /*ignoreNoBlock=*/false, hero.fightSide)) {
    CalcPosForFacing(hero, hero.facing, /*offsetFacing=*/180, hero.ModelRadius);
  }
}

// Real floating point, with each value at the precision that recorded battles depend on.
void CalcPosForFacing(BattleHero& hero, int32_t facing, int32_t offsetFacing, int32_t heroModelRadius) {
  // For a facing of 270 and an offset of 180 this is 90, a shift along +z alone.
  const int32_t degrees = (facing + offsetFacing) % 360;
  const double angle = static_cast<float>(degrees * std::numbers::pi / 180);
  // A radius of 500 gives 400, or 0.4 units after the division below. Dividing first and in single
  // precision is part of the result; another order may round differently.
  const double length = static_cast<float>(heroModelRadius) / 5.0F * 4.0F;

  // The reference names the stored vector, so whoever else holds it sees the shift too.
  const Vec3Ref destination = hero.aiData._targetMovePos;
  destination->x += Fixed64::FromDouble(std::cos(angle) * length / 1000);
  destination->z += Fixed64::FromDouble(std::sin(angle) * length / 1000);
  BattleMapSvc::ForceSetPosition(hero, destination);
}

// Spell and level come from the creature's own fields because `FinishCharge` has already dropped
// the charge.
void NotifyChargeEnd(BattleHero& hero, ChargeEndType endType) {
  const SpellChargeEndOutput output{.heroObjId = hero.objId,
                                    .spellId = hero.aiData._skillMoveSpellId,
                                    .spellLv = hero.aiData._skillMoveSpellLv,
                                    .endType = ToInt(endType)};
  BattleObjExt::SendOutput(*hero.Battle, BattleIOType::SpellChargeEnd, output);
}

}  // namespace Brask::AIHeroMoveSvc
