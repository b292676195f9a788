/*
 * Runs the movements that skills force on a creature: jump, knock-back, flight and force move. A
 * start function sets the AI action, stops the walking, fills the movement fields of `aiData` and
 * then raises the begin event. Each update makes one step from those fields, and the end functions
 * give the creature back to the steering and raise the end event. Jump and knock-back head for
 * `_targetMovePos` at a fixed velocity, while flight and force move follow an action object. The
 * updates do not count the time down: they read the time-left fields, or set them to 0 to finish
 * early.
 */
#include "battle/ai/move/skill_moves.h"

#include <algorithm>
#include <utility>

#include "battle/ai/behavior/hero_behavior.h"
#include "battle/ai/move/skill_move_steps.h"
#include "battle/ai/move/walking.h"
#include "battle/ai/state/movement.h"
#include "battle/buff/effect/boss_space.h"
#include "battle/buff/effect/special_space.h"
#include "battle/buff/rules/buff_event.h"
#include "battle/buff/state/buff_enums.h"
#include "battle/host/battle_log.h"
#include "battle/host/battle_obj_ext.h"
#include "battle/host/frame/battle_outputs.h"
#include "battle/host/record/io_type.h"
#include "battle/host/record/spell_outputs.h"
#include "battle/host/rules/battle_map_svc.h"
#include "battle/spell/state/spell_obj.h"
#include "battle/world/map/game_time.h"

namespace Brask {
namespace {

using namespace AIBody;

// Stands in for a jump time of 0 or less, which also keeps the speed calculation from dividing by
// zero.
constexpr int32_t kDefaultJumpMs = 100;
constexpr int32_t kKnockBackOverlap = 200;

// The speed of a knock-back is a distance divided by this time, so it must not be 0.
int32_t AtLeastOneFrame(int32_t timeMs) { return std::max(timeMs, BattleConst::LogicFrameMs); }

// Sends the creature toward `pos`, as far as hostile spaces let it, and gives the speed that gets it there in time.
Fixed64 AimStraightMove(BattleHero& hero, const Vec3Ref& pos, int32_t timeMs) {
  BattleHeroAIData& ai = hero.aiData;
  // Stored before the speed is worked out, because a hostile space can shorten the way. The time
  // stays the same, so a shortened move is slower.
  ai._targetMovePos = BuffEffectSpecialSpace::GetSpaceBorderWithType(hero, pos);
  AIHeroMoveSvc::StopMove(hero, /*setSpeedToZero=*/true);
  ClearTargetFacing(hero);

  const Fixed64Vector3 way = *ai._targetMovePos - Pos(hero);
  // The time must be above 0. A way of 3 units in 500 ms gives 3 / 0.5 = 6 units a second.
  const Fixed64 speed = way.Magnitude() / Fixed64::FromThousandths(timeMs);
  ai._skillMoveTimeLeft = timeMs;
  ai._skillMoveVelocity = way.Normalized() * speed;
  // Drops the fraction. The steps use the velocity, which keeps it.
  ai._skillMoveSpeed = speed.AsInt();
  ai._skillMoveStartFrame = BattleObjExt::GetLogicFrame(*hero.Battle);
  return speed;
}

// Raises a buff event where the step touches a hostile line, so it is asked for once a step.
Vec3Ref NextStraightPoint(BattleHero& hero, Fixed64 seconds) {
  // Not limited to the destination, so a last step can fall short of it or pass it.
  const Vec3Ref wanted(Pos(hero) + hero.aiData._skillMoveVelocity * seconds);
  return BuffEffectSpecialSpace::GetSpaceBorderWithType(hero, wanted);
}

// Reads the destination and the time from `aiData`, so it must run after AimStraightMove. A
// positive `showSpell` replaces the spell's id in the output, but the level is still that of
// `spell`.
void NotifyJump(const BattleHero& caster, const ISpellObj& spell, BattleHero& hero, int32_t showSpell) {
  const BattleHeroAIData& ai = hero.aiData;
  const SpellJumpOutput output{.heroObjId = hero.objId,
                               .spellId = showSpell > 0 ? showSpell : spell.DescId,
                               .spellLv = spell.Level,
                               .jumpPosX = ai._targetMovePos->x.AsThousandths(),
                               .jumpPosZ = ai._targetMovePos->z.AsThousandths(),
                               .jumpTime = ai._skillMoveTimeLeft,
                               .casterObjId = caster.objId};
  BattleObjExt::SendOutput(*hero.Battle, BattleIOType::SpellJump, output);
}

// Looks at the whole battle, not just at spaces near the creature.
bool AnySpecialSpaceOpen(const BattleObj& battle) {
  return std::any_of(battle.specialSpaceMap.begin(), battle.specialSpaceMap.end(),
                     [](const auto& entry) { return entry.second->open; });
}

// Decides whether a finished jump is set exactly on its destination. It is not while a forced
// physics sync is still running, when the jump had no distance to cover, or while a special space
// is open.
bool LandsOnDestination(const BattleHero& hero) {
  const BattleObj& battle = *hero.Battle;
  return BattleObjExt::GetLogicTimeMs(battle) > hero.MapActor->_forcePhsicsSyncEndTime &&
         !hero.aiData._skillMoveVelocity.IsNearlyZero() && !AnySpecialSpaceOpen(battle) && hero.aiData._targetMovePos;
}

}  // namespace

namespace AIHeroMoveSvc {

void StartJumpTo(BattleHero& caster, const ISpellObj& spell, BattleHero& hero, Vec3Ref pos, int32_t jumpTimeLeft,
                 bool notifyClient, int32_t spellId, int32_t spellLv, int32_t showSpell, bool endChangeFacing) {
  BattleObj& battle = *hero.Battle;
  BattleHeroExt::SetAIAction(hero, HeroActionType::Jump);
  // Comes before the aim, so that destination, velocity and notification all use the corrected
  // position.
  if (BattleMapSvc::BossSpacelogic(hero, nullptr, *pos, BossSpaceLogic::Move)) {
    pos = Vec3Ref(BuffEffectBossSpace::ToBossSpacePos(hero, *pos));
  }

  const int32_t time = jumpTimeLeft > 0 ? jumpTimeLeft : kDefaultJumpMs;
  const Fixed64 speed = AimStraightMove(hero, pos, time);
  RecordSkillMove(hero, HeroActionType::Jump, caster, spellId, spellLv);
  // Kept for JumpEnd, which turns the creature only if this is set.
  hero.aiData._skillMoveEndChangeFacing = endChangeFacing;
  BATTLE_TRACE(battle, "AIHeroMoveSvc.StartJumpTo hero {0} desc {1} from {2} to pos {3} time {4} speed {5}", hero.objId,
               hero.DescId, Pos(hero), DestinationText(hero), time, speed);

  if (notifyClient) NotifyJump(caster, spell, hero, showSpell);
  // The jump info asked here is the caster's, not that of the creature that jumps. Without one the
  // event is raised.
  if (!caster.aiData.JumpInfo || caster.aiData.JumpInfo->OnJumpEvent) {
    SpellBuffEvent::OnSkillMoveBegin(battle, hero, /*isFlash=*/false);
  }
}

void JumpEnd(BattleHero& hero) {
  BattleHeroAIData& ai = hero.aiData;
  LeaveSkillMove(hero, HeroActionType::Attacking);
  // Makes up for what the fixed steps fall short or overshoot. When the test fails, the creature
  // stays where the last step left it.
  if (LandsOnDestination(hero)) BattleMapSvc::ForceSetPosition(hero, ai._targetMovePos);
  // The target may have died or been lost during the jump, so both are checked before turning.
  if (ai._skillMoveEndChangeFacing && ai._targetInView && !BattleHeroExt::IsDead(*ai._targetInView)) {
    Face(hero, *ai._targetInView);
  }
  BATTLE_TRACE(hero.Battle, "AIHeroMoveSvc.JumpEnd hero {0} desc {1} jump end, set to pos {2}", hero.objId, hero.DescId,
               DestinationText(hero));

  if (ai.JumpInfo) {
    // Read before Clean is called on the same object. The landing test above has already used the
    // actor's physics end time.
    const int32_t physicsMs = ai.JumpInfo->endJumpTransientPhysics;
    if (physicsMs > 0) hero.MapActor->ForceSetPhsicsSyncEndTime(physicsMs);
    ai.JumpInfo->Clean();
  }
  // Raised last, when position, facing and jump info are settled.
  SpellBuffEvent::OnSkillMoveEnd(*hero.Battle, hero);
}

void StartKnockBack(BattleHero& caster, const ISpellObj& spell, BattleHero& hero, Vec3Ref pos, int32_t timeLeft,
                    int32_t spellId, int32_t spellLv) {
  BattleObj& battle = *hero.Battle;
  BattleHeroExt::SetAIAction(hero, HeroActionType::KnockBack);

  const int32_t time = AtLeastOneFrame(timeLeft);
  const Fixed64 speed = AimStraightMove(hero, pos, time);
  // Must precede the two events below, which can then read who caused the movement and with which
  // spell.
  RecordSkillMove(hero, HeroActionType::KnockBack, caster, spellId, spellLv);
  BATTLE_TRACE(battle, "AIHeroMoveSvc.StartKnockBack hero {0} desc {1} from {2} to pos {3} time {4} speed {5}",
               hero.objId, hero.DescId, Pos(hero), DestinationText(hero), time, speed);

  SpellBuffEvent::OnSkillMoveBegin(battle, hero, /*isFlash=*/false);
  SpellBuffEvent::ActiveBuffOnEvent(battle, hero, BuffEffectEvent::BeKnockBack, spell.DescId);
}

// Tests one step of a knock-back against the bodies of other creatures, skipping itself and those
// that do not block.
bool PosValidCanStandKnockBack(const BattleHero& hero, int32_t posX, int32_t posZ, int32_t permitOverDistance) {
  // So a knock-back passes through bodies; recorded battles depend on it.
  if (AIHeroBehavior::CheckInMoveAction(hero)) return true;

  for (const Ptr<BattleHero> other : hero.Battle->creatures) {
    if (other == &hero || other->noBlock || !HasBody(*other)) continue;
    // How near the centres may come: radii of 500 and 400 with 200 permitted give 700. The
    // comparison is made on squares, in 64 bits.
    const int64_t limit = hero.ModelRadius + other->ModelRadius - permitOverDistance;
    const int64_t distanceSqr = BattleMapSvc::GetDistanceSqr(posX, posZ, other->posX, other->posZ);
    // The second condition refuses only steps that bring the two closer, so creatures that already
    // overlap can still move apart.
    if (distanceSqr <= limit * limit && distanceSqr < BattleMapSvc::GetDistanceSqr(hero, *other)) return false;
  }
  return true;
}

// No destination or velocity is set, because the flight action supplies each position.
void StartFly(BattleHero& caster, BattleHero& target, const ISpellObj& spell, Shared<FlyAction> flyAction,
              int32_t timeLeft) {
  BattleHeroExt::SetAIAction(target, HeroActionType::Fly);
  StopMove(target, /*setSpeedToZero=*/true);
  ClearTargetFacing(target);
  target.aiData._skillMoveTimeLeft = AtLeastOneFrame(timeLeft);
  target.aiData._flyActionInfo = std::move(flyAction);
  RecordSkillMove(target, HeroActionType::Fly, caster, spell.DescId, spell.Level);
  BATTLE_TRACE(target.Battle, "AIHeroMoveSvc.StartFly hero {0}_{1} fly begin", target.objId, target.DescId);
  SpellBuffEvent::OnSkillMoveBegin(*target.Battle, target, /*isFlash=*/false);
}

void FlyEnd(BattleHero& hero) {
  // A flight without its action cannot go on: UpdateFlyFrame answers null by setting the time to
  // 0.
  hero.aiData._flyActionInfo = nullptr;
  LeaveSkillMove(hero, HeroActionType::Attacking);
  BATTLE_TRACE(hero.Battle, "AIHeroMoveSvc.FlyEnd hero {0}_{1} fly end", hero.objId, hero.DescId);
  SpellBuffEvent::OnSkillMoveEnd(*hero.Battle, hero);
}

void StartForcaMove(BattleHero& caster, BattleHero& target, const ISpellObj& spell,
                    Shared<ForceMoveAction> forceMoveAction, int32_t timeLeft) {
  BattleHeroExt::SetAIAction(target, HeroActionType::ForceMove);
  StopMove(target, /*setSpeedToZero=*/true);
  // A force move has a time field of its own; `_skillMoveTimeLeft` is not touched.
  target.aiData._skillForceMoveTimeLeft = AtLeastOneFrame(timeLeft);
  target.aiData._forceMoveInfo = std::move(forceMoveAction);
  RecordSkillMove(target, HeroActionType::ForceMove, caster, spell.DescId, spell.Level);
  BATTLE_TRACE(target.Battle, "AIHeroMoveSvc.startForcaMove hero {0}_{1} fly begin", target.objId, target.DescId);
  SpellBuffEvent::OnSkillMoveBegin(*target.Battle, target, /*isFlash=*/false);
}

void ForceMoveEnd(BattleHero& hero) {
  hero.aiData._forceMoveInfo = nullptr;
  LeaveSkillMove(hero, HeroActionType::Attacking);
  SpellBuffEvent::OnSkillMoveEnd(*hero.Battle, hero);
}

}  // namespace AIHeroMoveSvc

namespace AIHeroBehavior {

// Unlike a charge, a jump still moves in the step that finds its time at 0.
void UpdateJump(BattleHero& hero) {
  // The step comes first because JumpEnd may then put the creature on its destination; in the
  // other order the step would carry it off again.
  BattleMapSvc::ForceSetPosition(hero, NextStraightPoint(hero, GameTime::LogicTimeOneFrameFixed64));
  if (hero.aiData._skillMoveTimeLeft == 0) AIHeroMoveSvc::JumpEnd(hero);
}

void UpdateKnockBack(BattleHero& hero) {
  BattleObj& battle = *hero.Battle;
  UpdateKnockBackMoveFrame(battle, hero);
  // Tested after the step, which may itself have set the time to 0, so a cancelled knock-back ends
  // in the same update.
  if (hero.aiData._skillMoveTimeLeft != 0) return;

  // Goes to Idle, where a jump goes to Attacking, and does not set the creature on its
  // destination.
  LeaveSkillMove(hero, HeroActionType::Idle);
  BATTLE_TRACE(battle, "AIHeroBehavior.UpdateKnockBack hero {0} desc {1} jump end, set to pos {2}", hero.objId,
               hero.DescId, DestinationText(hero));
  SpellBuffEvent::OnSkillMoveEnd(battle, hero);
}

void UpdateKnockBackMoveFrame(BattleObj& battle, BattleHero& hero) {
  const Vec3Ref next = NextStraightPoint(hero, GameTime::LogicTimeMoveFixed64);
  // Ends the movement only if the destination is off the map as well. With a destination on the
  // map, a step may cross ground that is off it.
  if (!IsOnMap(battle, *next) && !IsOnMap(battle, *hero.aiData._targetMovePos)) {
    hero.aiData._skillMoveTimeLeft = 0;
    return;
  }
  // A refused step leaves the creature in place without ending the movement; the next one starts
  // from there at the same velocity.
  if (AIHeroMoveSvc::PosValidCanStandKnockBack(hero, next->x.AsThousandths(), next->z.AsThousandths(),
                                               kKnockBackOverlap)) {
    BattleMapSvc::ForceSetPosition(hero, next);
  }
}

void UpdateFly(BattleHero& hero) {
  UpdateFlyFrame(*hero.Battle, hero);
  if (hero.aiData._skillMoveTimeLeft == 0) BattleHeroExt::SetAIAction(hero, HeroActionType::Idle);
}

void UpdateFlyFrame(BattleObj& battle, BattleHero& hero) {
  // A copy of the shared pointer, so the action lives through the tick even if the field is
  // cleared meanwhile.
  const auto path = hero.aiData._flyActionInfo;
  if (!path) {
    hero.aiData._skillMoveTimeLeft = 0;
    return;
  }
  // Must come before GetNowPos, which would otherwise give the position of the previous step.
  // Neither map nor bodies are tested.
  path->OnTick();
  BattleMapSvc::ForceSetPosition(hero, Vec3Ref(path->GetNowPos()));
}

void UpdateForceMove(BattleHero& hero) {
  // A missing or finished action falls through to Idle, even with time left.
  if (const auto move = hero.aiData._forceMoveInfo; move && !move->IsFinished()) {
    move->DoFrameAction(hero);
    // Time is checked only after the frame action, so the step that finds 0 still moves the
    // creature.
    if (hero.aiData._skillForceMoveTimeLeft != 0) return;
  }
  BattleHeroExt::SetAIAction(hero, HeroActionType::Idle);
}

}  // namespace AIHeroBehavior
}  // namespace Brask
