/*
 * Runs one frame of a magic field: timers first, then expiry, movement and the destroy event, so
 * the event is judged at the position reached in this frame. The move type and the destroy event
 * kept in `aiData` choose the branch. Patterns that head for a point share `UpdateMoveToTargetPos`
 * and learn from its result whether the field stopped, while the orbits set the position straight
 * from an angle. `_moveDirType` changes its meaning with the pattern: a phase for back-and-forth,
 * degrees for an orbit around the creator, thousandths of a degree for an orbit around a point.
 */
#include "battle/ai/behavior/magic_field_behavior.h"

#include <algorithm>

#include "battle/ai/body.h"
#include "battle/ai/select/target_select.h"
#include "battle/hero/rules/hero_queries.h"
#include "battle/hero/rules/hero_state_svc.h"
#include "battle/host/battle_log.h"
#include "battle/host/frame/battle_logic_update.h"
#include "battle/host/rules/battle_map_svc.h"
#include "battle/host/rules/magic_field_svc.h"
#include "battle/world/map/game_time.h"
#include "core/containers/list_sort.h"

namespace Brask::AIMagicFieldBehavior {
namespace {

using namespace AIBody;
using BattleLogicUpdate::UpdateTimeLeft;
using BattleMagicFieldSvc::DestroyMagicField;

// The phases of a back-and-forth move, kept in `_moveDirType`.
constexpr int32_t kOutward = 1;
// No move below sets the phase back to `kOutward`, so a field that has turned keeps heading for
// its creator.
constexpr int32_t kBack = 2;

// In thousandths of a map unit, like the other orbit radii, so 2 units.
constexpr int32_t kSmallestOrbit = 2000;

MoveResult Halt(BattleHero& field) {
  field.aiData._moving = false;
  field.aiData._action = HeroActionType::Idle;
  return MoveResult::Stopped;
}

// A field whose target died before its first step has no point, and stays where it is.
MoveResult MoveToOwnPoint(BattleHero& field) {
  const Vec3Ref point = field.aiData._targetMovePos;
  return point ? UpdateMoveToTargetPos(field, *point) : Halt(field);
}

// The fields of experienced creators widen their orbit out to the creator's enemy.
void AimOrbitAtEnemy(BattleHero& field) {
  constexpr int32_t kLeastLevel = 60;
  constexpr int32_t kCheckIntervalMs = 300;
  constexpr int32_t kNearEnemy = 3000;
  constexpr int32_t kWidestOrbit = 8000;
  BattleHeroAIData& ai = field.aiData;
  BattleHero& creator = *field.creator;
  ai._moveRoundRadiusCheckTimeLeft -= BattleConst::LogicFrameMs;
  // The timer also runs down for a creator below the level, so one that reaches level 60 later
  // gets its first check at once.
  if (creator.level < kLeastLevel || ai._moveRoundRadiusCheckTimeLeft > 0) return;

  // Set before the search, so a search that finds nobody also waits the full interval and the last
  // wanted radius stays in use.
  ai._moveRoundRadiusCheckTimeLeft = kCheckIntervalMs;
  const auto enemy = AIHeroTargetSelect::HeroSelectAITargetNearEnemy(creator);
  if (!enemy || !enemy->MapActor->IsInMap()) return;
  const auto distance =
      static_cast<int32_t>(std::min<int64_t>(BattleMapSvc::GetDistance(creator, *enemy), kWidestOrbit));
  // Rounded down to a multiple of 100, the step by which `UpdateMoveRoundOwner` changes the
  // radius, so that the steps can meet it exactly. A distance of 3000 gives 2000, 4750 gives 4700,
  // and 9500 was already cut to 8000.
  ai._newmoveRoundRadius = distance <= kNearEnemy ? kSmallestOrbit : distance - distance % 100;
}

// For this event the parameter is the arrival distance. Both sides are squared in 64 bits, since a
// limit of 50000 squared is 2500000000, too much for 32. A field without a destination never
// arrives.
bool HasArrived(const BattleHero& field) {
  const BattleHeroAIData& ai = field.aiData;
  if (!ai._targetMovePos) return false;
  const Vector3IntFloat point = GameUtils::FixedToIntFloat(*ai._targetMovePos);
  const int64_t limit = ai._magicFieldDestroyEventParam1;
  return BattleMapSvc::GetDistanceSqr(point.x, point.z, field.posX, field.posZ) <= limit * limit;
}

void DestroyWithCreator(BattleHero& field) {
  BATTLE_TRACE(field.Battle, "AIMagicFieldBehavior.UpdateDestroyEvent magicField {0}-{1}, creator dead, need destroy",
               field.objId, field.DescId);
  DestroyMagicField(field, HeroDieReason::CreatorDie);
}

// Under this event a missing or dead creator ends the field even when `_destoryOnOwnerDie` is not
// set; only the reason differs from that of a controlled creator.
void CheckOwnerControlled(BattleHero& field) {
  if (!field.creator || field.creator->isDead) return DestroyWithCreator(field);
  if (!HeroStateSvc::IsInControlState(*field.creator)) return;
  BATTLE_TRACE(field.Battle,
               "AIMagicFieldBehavior.UpdateDestroyEvent magicField {0}-{1}, creator be controled, need destroy",
               field.objId, field.DescId);
  DestroyMagicField(field, HeroDieReason::SKillRemove);
}

void CheckEnemyAround(BattleHero& field) {
  // The parameter that is an arrival distance in `HasArrived` is the search radius around the
  // field here.
  const int32_t radius = field.aiData._magicFieldDestroyEventParam1;
  if (BattleHeroSvc::GetEnemyAroundPos(*field.Battle, field, field.posX, field.posZ, radius) != 0) return;
  BATTLE_TRACE(field.Battle, "AIMagicFieldBehavior.UpdateDestroyEvent magicField {0}-{1}, NoEnemyAround need destroy",
               field.objId, field.DescId);
  DestroyMagicField(field, HeroDieReason::SKillRemove);
}

}  // namespace

void Update(BattleHero& field) {
  UpdateTimeLeft(field.aiData._selectTargetTimeLeft);
  UpdateTimeLeft(field.aiData._forceNoMoveTimeLeft);
  // Lowered before the move, so the frame in which it reaches 0 already uses the ordinary speed.
  UpdateTimeLeft(field.aiData._skillMoveTimeLeft);
  UpdateTimeLeft(field.survieTime);
  // Only an exact 0 ends the field; a negative time passes this test. The return keeps an expired
  // field from moving or being destroyed a second time by its event.
  if (field.survieTime == 0) {
    DestroyMagicField(field, HeroDieReason::SurvieTimeLimit);
    return;
  }
  UpdateMove(field);
  UpdateDestroyEvent(field);
}

void UpdateMove(BattleHero& field) {
  switch (field.aiData._magicFieldMoveType) {
    case MagicFieldMoveType::MoveToTarget: UpdateMoveToTarget(field); break;
    case MagicFieldMoveType::MoveBackAndForth: UpdateMoveBackAndForth(field); break;
    case MagicFieldMoveType::MoveRoundOwner: UpdateMoveRoundOwner(field); break;
    case MagicFieldMoveType::MoveToCenterPos: MoveToOwnPoint(field); break;
    case MagicFieldMoveType::CommonMoveRoundOwner: UpdateCommonMoveRoundOwner(field); break;
    case MagicFieldMoveType::MoveRoundPos: UpdateMoveRoundPos(field); break;
    default: break;
  }
}

MoveResult UpdateMoveToTargetPos(BattleHero& field, const Fixed64Vector3& targetPos) {
  // A squared distance: the field counts as arrived within about 0.316 map units.
  constexpr Fixed64 kArrivedSqr = Fixed64::FromDouble(0.1);
  BattleHeroAIData& ai = field.aiData;
  const Fixed64Vector3 pos = Pos(field);
  const Fixed64Vector3 way = targetPos - pos;
  if (way.SqrMagnitude() < kArrivedSqr) return Halt(field);

  // The step is not shortened near the point, so a fast field can overshoot it.
  const Fixed64 speed = ai._skillMoveTimeLeft > 0 ? ai._skillMoveSpeed : BattleHeroExt::GetMoveSpeedFixed(field);
  const Fixed64Vector3 next = pos + way.Normalized() * speed * GameTime::LogicTimeMoveFixed64;
  // The test looks at the end of the step. A step that would leave the map is dropped whole, not
  // shortened, and a field whose actor is not in the map skips the test.
  if (field.MapActor->IsInMap() && !IsOnMap(*field.Battle, next)) return Halt(field);

  ai._moving = true;
  ai._action = HeroActionType::MoveToTargetPos;
  BattleMapSvc::ForceSetPosition(field, Vec3Ref(next));
  return MoveResult::Moving;
}

MoveResult UpdateMoveToTarget(BattleHero& field) {
  BattleHeroAIData& ai = field.aiData;
  if (ai._targetInView && BattleHeroExt::IsDead(*ai._targetInView)) {
    BATTLE_TRACE(field.Battle, "AIMagicFieldBehavior.UpdateMoveToTarget magicfield {0} , move target {1} dead, clear",
                 field.DescId, ai._targetInView->objId);
    ai._targetInView = nullptr;
  }
  // Takes the target's own vector, not a copy. After the target's death the last reference stays,
  // so the field still flies on to that point.
  if (ai._targetInView) ai._targetMovePos = LivePos(*ai._targetInView);
  return MoveToOwnPoint(field);
}

// A stop at the map's edge turns the field back just as an arrival does. The turning frame makes
// no step home; that begins in the next one. The way back reads the creator's position afresh each
// frame and leaves `_targetMovePos` alone, so an arrival event still measures to the outward
// point.
void UpdateMoveBackAndForth(BattleHero& field) {
  int32_t& phase = field.aiData._moveDirType;
  if (phase == kOutward) {
    if (UpdateMoveToTarget(field) == MoveResult::Stopped) phase = kBack;
  } else if (phase == kBack && field.creator) {
    UpdateMoveToTargetPos(field, Pos(*field.creator));
  }
}

void UpdateMoveRoundOwner(BattleHero& field) {
  constexpr int32_t kRadiusStep = 100;
  BattleHeroAIData& ai = field.aiData;
  // 0 stands for a radius not yet chosen.
  if (ai._newmoveRoundRadius == 0) ai._newmoveRoundRadius = kSmallestOrbit;
  AimOrbitAtEnemy(field);
  // The orbit widens or shrinks gradually: from 0 to 2000 it takes 20 frames.
  ai._moveRoundRadius += kRadiusStep * Compare(ai._newmoveRoundRadius, ai._moveRoundRadius);
  UpdateCommonMoveRoundOwner(field);
}

// Three degrees a frame make a full circle in 120 frames; 357 goes to 360 and folds to 0. The
// centre is read each frame, so the orbit travels with the creator, which must exist.
void UpdateCommonMoveRoundOwner(BattleHero& field) {
  constexpr int32_t kDegreesPerStep = 3;
  int32_t& angle = field.aiData._moveDirType;
  angle += kDegreesPerStep;
  if (angle >= 360) angle -= 360;
  BattleMapSvc::ForceSetPosition(field,
                                 Vec3Ref(OffsetPoint(Pos(*field.creator), angle, field.aiData._moveRoundRadius)));
}

void UpdateMoveRoundPos(BattleHero& field) {
  BattleHeroAIData& ai = field.aiData;
  // The sum is kept unfolded in thousandths of a degree, so slow speeds do not lose their
  // fractions: at 1500 a frame, two frames give 3 degrees. A sum of -5000 reads as -5 and becomes
  // 355.
  ai._moveDirType += ai._moveRoundSpeed;

  // Folded by one turn at most; recorded battles depend on it.
  int32_t angle = ai._moveDirType / 1000;
  if (angle < 0) angle += 360;
  if (angle >= 360) angle -= 360;

  const Fixed64Vector3 next = OffsetPoint(*ai._targetMovePos, angle, ai._moveRoundRadius);
  // The field faces along its circle, a quarter turn from its angle. The added 360 keeps the
  // remainder from going negative: angle 10 with a negative speed gives 280, and angle 350 with a
  // positive one gives 800, which is 80.
  const int32_t travel = (angle + 360 + (ai._moveRoundSpeed > 0 ? 90 : -90)) % 360;
  field.MapActor->SetFacing(travel);
  BattleMapSvc::ForceSetPosition(field, Vec3Ref(next));
}

void UpdateDestroyEvent(BattleHero& field) {
  // Holds for every destroy event and comes first; the return keeps the field from being destroyed
  // twice.
  if (field.aiData._destoryOnOwnerDie == 1 && field.creator && field.creator->isDead) return DestroyWithCreator(field);

  switch (field.aiData._magicFieldDestroyEvent) {
    case MagicFieldDestroyEvent::ArriveTargetPos:
      if (HasArrived(field)) DestroyMagicField(field, HeroDieReason::SKillRemove);
      break;
    case MagicFieldDestroyEvent::OwnerBeControled: CheckOwnerControlled(field); break;
    case MagicFieldDestroyEvent::NoEnemyAround: CheckEnemyAround(field); break;
    default: break;
  }
}

}  // namespace Brask::AIMagicFieldBehavior
