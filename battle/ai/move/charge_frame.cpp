// One frame of a running charge. Buff events in the middle of it can end or replace the charge; the frame then stops.
#include <algorithm>

#include "battle/ai/body.h"
#include "battle/ai/move/charge.h"
#include "battle/ai/move/walking.h"
#include "battle/ai/state/movement.h"
#include "battle/buff/effect/special_space.h"
#include "battle/buff/rules/buff_event.h"
#include "battle/buff/state/buff_enums.h"
#include "battle/damage/effect/move/charge_effect.h"
#include "battle/effect/buff/add_buff.h"
#include "battle/hero/rules/hero_queries.h"
#include "battle/hero/rules/hero_state_svc.h"
#include "battle/host/battle_log.h"
#include "battle/host/battle_obj_ext.h"
#include "battle/host/rules/battle_map_svc.h"
#include "battle/spell/cast/effect_dispatch.h"
#include "battle/spell/cast/spell_control.h"
#include "battle/spell/target/area_select.h"
#include "battle/world/map/game_time.h"
#include "core/containers/list.h"
#include "core/math/fixed_math.h"

namespace Brask::AIHeroBehavior {
namespace {

using namespace AIBody;

constexpr int32_t kRectangleRadiusType = 4;
constexpr int32_t kTouchOverlap = 100;
constexpr int32_t kNarrowConeFrames = 100;

// The models must overlap by more than 100: with radii of 500 and 600 the limit is 1000, so a
// distance of 999 touches and 1000 does not.
bool Touches(const BattleHero& charger, const BattleHero& other) {
  const int64_t limit = charger.ModelRadius + other.ModelRadius - kTouchOverlap;
  return BattleMapSvc::GetDistanceSqr(charger, other) < limit * limit;
}

// The work of a single frame, built anew each time and needing a running charge. `Run` finds the
// enemies met, deals with them by charge type, and then either ends the charge as blocked or moves
// the charger and those it carries. Each call that can raise buff events is followed by a check
// that the same charge still runs.
class ChargeFrame {
 public:
  ChargeFrame(BattleObj& battle, BattleHero& hero)
      : battle_(battle), hero_(hero), ai_(hero.aiData), charge_(ai_._chargeInfo), start_(Pos(hero)) {}

  void Run() {
    if (charge_->ignoreBlock && hero_.MapActor->_forcePhsicsSyncEndTime > 0)
      hero_.MapActor->_forcePhsicsSyncEndTime = 0;

    // Fixed before anyone is dealt with, so events that move the charger do not alter this frame's
    // step.
    const Vec3Ref wanted(start_ + OwnStep());
    const HeroList met = MeetEnemies();
    // A shadow is not stopped by touch here, though `DealWith` can still set the flag for some
    // charge types.
    blocked_ = !IsShadow() && std::any_of(met.begin(), met.end(), [&](Ptr<BattleHero> enemy) {
      return enemy->stopCharge && Touches(hero_, *enemy);
    });
    // Comes before the block is acted on, so creatures met in the blocking frame still get their
    // buff and push.
    DealWith(met);
    if (!IsRunning()) return;

    // A blocked charger does not take this frame's step. One that ignores blocks goes on, whatever
    // set the flag.
    if (blocked_ && !charge_->ignoreBlock) {
      ai_._skillMoveTimeLeft = 0;
      AIHeroMoveSvc::ChargeBeBlock(hero_);
      return;
    }
    Advance(wanted);
  }

 private:
  // Compares identity, not content: a new charge with equal values still counts as a different
  // one.
  bool IsRunning() const { return ai_._chargeInfo == charge_; }
  bool IsShadow() const { return hero_.specialType == HeroSpecialType::Shadow; }
  Fixed64Vector3 OwnStep() const { return ai_._skillMoveVelocity * GameTime::LogicTimeMoveFixed64; }
  // By the speed's integer part, so it can fall short of the charger's own step.
  Fixed64 PushLength() const { return Fixed64(ai_._skillMoveSpeed) * GameTime::LogicTimeMoveFixed64; }

  HeroList MeetEnemies() {
    HeroList enemies = BattleHeroSvc::GetAliveEnemy(battle_, hero_);
    // The rectangle selection reads the carried list, so it may be chosen only when there is a
    // `TakeInfo`.
    if (charge_->TakeInfo && charge_->TakeInfo->RadiusType == kRectangleRadiusType) {
      ChargeSelectAroundHeroByRect(hero_, enemies, charge_->effectRadius, /*needTake=*/true);
    } else {
      ChargeSelectAroundHero(battle_, hero_, enemies, charge_->effectRadius);
    }
    return enemies;
  }

  void DealWith(const HeroList& met) {
    switch (charge_->chargeType) {
      case ChargeType::PushBackEnemy:
        return MoveEach(met, [&](BattleHero& enemy) { return Vec3Ref(Pos(enemy) + OwnStep()); });
      case ChargeType::PushAroundEnemy:
      case ChargeType::PushCQBZ:
      case ChargeType::PushAroundEnemyAndIgnorBlock: return PushAside(met);
      case ChargeType::PushFriendStopEnemy: return StopAtEnemiesAndPushFriends(met);
      case ChargeType::PushNMW:
        return MoveEach(met, [&](BattleHero& enemy) {
          // One immune enemy stops the whole charge. It is asked before the enemy is dealt with,
          // so a buff given in this meeting comes too late to change the answer.
          if (HeroStateSvc::ImmuneBeForceMove(enemy)) blocked_ = true;
          return Vec3Ref(Pos(enemy) + PushLength() * ai_._skillMoveVelocity.Normalized());
        });
      case ChargeType::Take: return Take(met);
      // Enemies met are left alone; whoever is already on the carried list is moved in `Advance`.
      case ChargeType::CaptureTake: return;
      // Each creature is moved to where it already stands, so the meeting has only its buff and
      // events.
      default: return MoveEach(met, LivePos);
    }
  }

  // `newPosition` is asked just before each creature's turn and so sees what earlier turns
  // changed. The check in the loop matters because a first meeting reads the charge from the
  // charger.
  template <class NewPosition>
  void MoveEach(const HeroList& met, NewPosition newPosition) {
    for (const Ptr<BattleHero> creature : met) {
      if (!IsRunning()) return;
      ChargeDealBePullHero(battle_, hero_, *creature, newPosition(*creature));
    }
  }

  void PushAside(const HeroList& met) {
    MoveEach(met, [&](BattleHero& creature) {
      const Fixed64Vector3 pos = Pos(creature);
      // Pushes away from where the charger began the frame, by a third of its step: a step of 0.9
      // pushes by 0.3.
      return Vec3Ref(pos + PushLength() / 3 * (pos - start_).Normalized());
    });
  }

  void StopAtEnemiesAndPushFriends(const HeroList& enemies) {
    // Any touched enemy blocks here, with or without `stopCharge`. Friends are still pushed in the
    // blocking frame.
    blocked_ |=
        std::any_of(enemies.begin(), enemies.end(), [&](Ptr<BattleHero> enemy) { return Touches(hero_, *enemy); });
    HeroList friends = BattleHeroSvc::GetAliveFriendNoSelf(battle_, hero_);
    ChargeSelectAroundHero(battle_, hero_, friends, charge_->effectRadius);
    PushAside(friends);
  }

  void Take(const HeroList& met) {
    const auto take = charge_->TakeInfo;
    // A limited take grabs only in the first frame that catches someone. The test stands outside
    // the loop, so that frame may take several: with `takeNum` 3 and two enemies caught, both are
    // taken and the third place stays free.
    if (!take || (take->takeSeq != 0 && !take->IsUnlimitedTake)) return;

    for (const Ptr<BattleHero> enemy : met) {
      if (!IsRunning() || Count(take->TakeHero) >= take->takeNum) return;
      // Creatures already carried or immune are passed over before the hit check and use up no
      // place.
      if (take->TakeHero.Contains(enemy) || HeroStateSvc::ImmuneBeForceMove(*enemy)) continue;
      if (!CheckTakeTargetAcc(hero_, *enemy, take->AccActiveTake)) continue;

      SpellEffectCharge::TakeSourceChange(enemy->beTakeSource, hero_, *enemy);
      ++take->takeSeq;  // Also when its present carrier keeps it.
    }
  }

  // An ordinary charger needs standing room, while a shadow or one that ignores blocks needs only
  // a point on the map. One that ignores blocks and carries may even pass over a point off the
  // map, provided its destination is on it.
  bool CanStandAt(const Fixed64Vector3& pos) const {
    if (!IsShadow() && !charge_->ignoreBlock) {
      return AIHeroMoveSvc::PosValidCanStand(hero_, pos, AIHeroMoveSvc::ChargeOverlap, /*ignoreNoBlock=*/false,
                                             hero_.fightSide);
    }
    return IsOnMap(battle_, pos) ||
           (charge_->ignoreBlock && charge_->Carries() && IsOnMap(battle_, *ai_._targetMovePos));
  }

  void Advance(const Vec3Ref& wanted) {
    const Vec3Ref next = BuffEffectSpecialSpace::GetSpaceBorderWithType(hero_, wanted);
    // The border call can raise events that end the charge, and then neither charger nor carried
    // may move.
    if (!IsRunning()) return;

    const bool canStand = CanStandAt(*next);
    // Without room the charger waits in place and the charge runs on; the next frame tries again.
    if (canStand) BattleMapSvc::ForceSetPosition(hero_, next);
    if (charge_->TakeInfo) StartTakeHero(battle_, *charge_, hero_, next, canStand);
  }

  BattleObj& battle_;
  BattleHero& hero_;
  BattleHeroAIData& ai_;
  // An own share, so the charge's data outlives an event that ends it in mid-frame, and the object
  // `IsRunning` compares with.
  const Shared<ChargeInfo> charge_;
  const Fixed64Vector3 start_;
  bool blocked_ = false;
};

// A push that would end off the map is dropped whole, not shortened. Other creatures in the way
// are not looked at.
void MoveIfOnMap(const BattleObj& battle, BattleHero& target, const Vec3Ref& pos) {
  if (IsOnMap(battle, *pos)) BattleMapSvc::ForceSetPosition(target, pos);
}

void MeetFirstTime(BattleObj& battle, BattleHero& caster, BattleHero& target, const Vec3Ref& newPos) {
  BattleHeroAIData& ai = caster.aiData;
  // Noted before the buff, so a meeting raised by the buff's own events would count as a later
  // one. Immune targets are noted and buffed as well.
  ai._chargetEffectedTargets.push_back(&target);
  if (const auto charge = ai._chargeInfo; charge->buffId > 0) {
    SpellEffectAddBuff::AddBuff(battle, caster, target, charge->buffId, std::max(charge->buffLevel, 1), /*addLayer=*/1,
                                /*duration=*/0, charge->castParam.get(), /*hitIdx=*/1);
  }
  // Tested after the buff, which may grant or lift the immunity.
  if (HeroStateSvc::ImmuneBeForceMove(target)) return;

  // Begin and end enclose this single step. Later frames of the same charge push the target
  // without events.
  SpellBuffEvent::ActiveBuffOnEvent(battle, target, BuffEffectEvent::BeSkillMoveBegin, ai._skillMoveSpellId);
  MoveIfOnMap(battle, target, newPos);
  SpellBuffEvent::ActiveBuffOnEvent(battle, target, BuffEffectEvent::BeSkillMoveEnd, ai._skillMoveSpellId);
}

}  // namespace

void UpdateCharge(BattleHero& hero) { UpdateChargeMoveFrame(*hero.Battle, hero); }

// Ends the charge once the cast is gone or its time is exactly 0; a negative time keeps it running
// for as long as the cast.
void UpdateChargeMoveFrame(BattleObj& battle, BattleHero& hero) {
  if (!hero.spellCastingInst._castParam || hero.aiData._skillMoveTimeLeft == 0) {
    AIHeroMoveSvc::ChargeEnd(hero);
    return;
  }
  ChargeFrame(battle, hero).Run();
}

void ChargeSelectAroundHero(BattleObj& battle, BattleHero& hero, HeroList& heroes, int32_t radius) {
  TargetSelectSvc::SelectCircle(battle, hero, nullptr, BattleHeroExt::GetPosition(hero), radius + hero.ModelRadius,
                                heroes, /*special=*/0);

  // What is cut away is a cone behind the charger, so the part that meets widens from 85 to 135 degrees a side.
  const int32_t age = BattleObjExt::GetLogicFrame(battle) - hero.aiData._skillMoveStartFrame;
  // The product below compares the heading with the way from the creature back to the charger, so
  // it is -1 straight ahead and 1 straight behind. A creature exactly to the side gives 0: above
  // cos 95, about -0.09, and dropped at first, but below cos 45, about 0.71, and kept later.
  const Fixed64 rearCosine = FixedMath::Cos(Fixed64(age <= kNarrowConeFrames ? 95 : 45) * FixedMath::Deg2Rad);
  const Fixed64Vector3 heading = hero.aiData._skillMoveVelocity.Normalized();
  std::erase_if(heroes, [&](Ptr<BattleHero> other) {
    const Fixed64Vector3 toCharger = (Pos(hero) - Pos(*other)).OnlyXZ();
    return Fixed64Vector3::Dot(heading, toCharger / toCharger.Magnitude()) > rearCosine;
  });
}

void ChargeSelectAroundHeroByRect(BattleHero& hero, HeroList& heroes, int32_t radius, bool needTake) {
  if (needTake) {
    const auto& carried = hero.aiData._chargeInfo->TakeInfo->TakeHero;
    // Carried creatures are close to the charger and would otherwise be met again each frame.
    std::erase_if(heroes, [&](Ptr<BattleHero> other) { return carried.Contains(other); });
  }
  if (!heroes.empty()) HalfRectCircleRelation(hero, radius, heroes);
}

void HalfRectCircleRelation(BattleHero& caster, int32_t radius, HeroList& targets) {
  // The rectangle is aimed by the facing, not the velocity; the two differ where `StartCharge`
  // turned the charger sideways. The point lies one unit ahead.
  const Vector3IntFloat ahead = GameUtils::FixedToIntFloat(Pos(caster) + GameUtils::FacingToVec3(caster.facing));
  TargetSelectSvc::SelectRect(*caster.Battle, caster, ahead, /*width=*/radius, /*length=*/caster.ModelRadius, targets);
}

void ChargeDealBePullHero(BattleObj& battle, BattleHero& caster, BattleHero& target, const Vec3Ref& newPos) {
  if (!Contains(caster.aiData._chargetEffectedTargets, &target)) {
    MeetFirstTime(battle, caster, target, newPos);
  } else if (!HeroStateSvc::ImmuneBeForceMove(target)) {
    MoveIfOnMap(battle, target, newPos);
  }
  BATTLE_TRACE(battle, "AIHeroBehavior.ChargeDealBePullHero caster {0} {1} target {2} {3} spell {4} pos {5}",
               caster.objId, caster.DescId, target.objId, target.DescId, caster.aiData._skillMoveSpellId, *newPos);
}

bool CheckTakeTargetAcc(BattleHero& hero, BattleHero& target, int32_t accTake) {
  return accTake == 0 || BattleSpellSvc::CheckSpellHit(*hero.Battle, hero, &target, accTake, /*ignoreHit=*/false);
}

void StartTakeHero(BattleObj& battle, const ChargeInfo& chargeInfo, BattleHero& caster, const Vec3Ref& nextChargePos,
                   bool canStand) {
  const auto take = chargeInfo.TakeInfo;
  if (take->takeNum < 1 || !chargeInfo.Carries()) return;

  const auto running = caster.aiData._chargeInfo;
  for (const Ptr<BattleHero> carried : take->TakeHero) {
    // A plain take breaks the spells of those it carries in every frame and leaves immune ones
    // behind for that frame; a capture does neither.
    if (chargeInfo.chargeType == ChargeType::Take) {
      if (HeroStateSvc::ImmuneBeForceMove(*carried)) continue;
      BattleSpellControl::InterruptSpell(battle, *carried, SpellInterruptEvent::SystemInterrup, carried);
    }
    // The interruption, and the event in `DoTakeState` below, can end the charge and release
    // everyone. Going on would drag released creatures along and walk a list that may have
    // changed.
    if (caster.aiData._chargeInfo != running) return;
    DoTakeState(*carried, nextChargePos, caster, canStand);
    if (caster.aiData._chargeInfo != running) return;
  }
}

// The begin event is raised in each frame of the carry, even when there was no room to move; the
// matching end event comes once, from the release.
void DoTakeState(BattleHero& takeHero, const Vec3Ref& nextChargePos, BattleHero& caster, bool canStand) {
  if (canStand) BattleMapSvc::ForceSetPosition(takeHero, nextChargePos);
  SpellBuffEvent::ActiveBuffOnEvent(*caster.Battle, takeHero, BuffEffectEvent::BeSkillMoveBegin,
                                    caster.aiData._skillMoveSpellId);
}

}  // namespace Brask::AIHeroBehavior
