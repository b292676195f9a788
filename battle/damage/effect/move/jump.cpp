// The jump effect: it chooses who jumps and where to, and the AI carries the jump out.
#include <algorithm>

#include "battle/ai/move/position_search.h"
#include "battle/ai/move/walking.h"
#include "battle/ai/select/target_select.h"
#include "battle/ai/state/movement.h"
#include "battle/damage/effect/effect_geometry.h"
#include "battle/damage/effect/effect_log.h"
#include "battle/damage/effect/move/move_steps.h"
#include "battle/hero/rules/hero_queries.h"
#include "battle/host/record/hero_info.h"
#include "battle/host/rules/battle_map_svc.h"
#include "battle/host/setup/line_pos_svc.h"
#include "battle/spell/effect/effect_instance.h"
#include "battle/spell/state/cast_param.h"
#include "config/battle/spell_effect_desc.h"

namespace Brask {
namespace {

using namespace EffectGeometry;
using namespace EffectLog;
using namespace MoveSteps;

// `param1`. The distance is `param2` unless stated, and the time is always `param3`.
enum class JumpMode : int32_t {
  ToTarget = 0,
  Away = 1,
  ToLineUp = 2,
  Past = 3,
  Beside = 4,
  Onto = 5,
  ToPosGroup = 6,  // Group `param4`.
  ToLastManualPos = 7,
  Toward = 8,
  BesideAndFace = 9,
  ShortOf = 10,  // By `param4`.
  BackToStart = 11,
  Straight = 12,
  FreeSpotOnLine = 13,
  KnockByTrigger = 14,  // At a position it is a jump in place.
  BesideIgnoringBodies = 15,
  ToEnemyCentre = 16,  // Shifted along z by `param4`.
  // KeepDistance and Behind are worked out only when the effect is aimed at a position. Against a
  // creature they reach the default branch of PlanJump, which logs an error and leaves everyone in
  // place.
  KeepDistance = 17,
  Behind = 18,
};

// Without a destination there is no jump.
struct JumpPlan {
  // The one who moves, which is the target rather than the caster for ToLineUp and ToEnemyCentre.
  // It is null in an empty plan, so read it only once the destination is known to be set.
  Ptr<BattleHero> jumper;
  Vec3Ref destination;
  bool endChangeFacing = false;
};

// A friend can't be an AI target, so landing by one leaves the caster with none, while an enemy
// becomes the new one. KnockByTrigger calls this with the trigger's caster, not the effect's.
void DoAiTargetBySide(BattleHero& caster, BattleHero& target, const SpellCastParam& cast) {
  if (BattleHeroSvc::CheckIsFriend(caster, target)) {
    caster.aiData._targetInView = nullptr;
    BATTLE_TRACE(caster.Battle, "SpellEffectJump.DoAiTargetBySide hero {0} spell {1} change ai target to null",
                 caster.objId, cast.SpellId());
    return;
  }
  AIHeroBehavior::SetAITarget(caster, &target);
  BATTLE_TRACE(caster.Battle, "SpellEffectJump.DoAiTargetBySide hero {0} spell {1} change ai target to {2}",
               caster.objId, cast.SpellId(), target.objId);
}

// Modes that bring the caster to or past the target. The others leave the caster's AI target as it
// was, except ToPosGroup, which clears it in its own branch of PlanJump.
bool ChangesAiTarget(JumpMode mode) {
  switch (mode) {
    case JumpMode::ToTarget:
    case JumpMode::Past:
    case JumpMode::Beside:
    case JumpMode::Onto:
    case JumpMode::Toward:
    case JumpMode::BesideAndFace:
    case JumpMode::BesideIgnoringBodies: return true;
    default: return false;
  }
}

// The direction to the point is negated, so the caster moves away from it. With the caster at x
// 3000, the point at x 1000 and a distance of 500, the search is asked for x 3500.
Vec3Ref CalcReverseDirectionJumpPos(BattleHero& caster, const Fixed64Vector3& point, int32_t distance) {
  return AIHeroMoveSvc::CalcValidFlyJumpTargetPos(caster, -Direction(Pos(caster), point), distance);
}

// The slot is looked up for the side the hero started on. If the battle has no such slot, the
// position stored in the hero's own info stands in, so there is a result either way.
Vec3Ref LineUpPos(const BattleHero& hero) {
  const HeroInfo& info = *hero.heroInfo;
  const auto slot = BattleLinePosSvc::GetLinePos(*hero.Battle, hero.initSide, info.LineupPos);
  return Vec3Ref(slot.value_or(LinePos{info.PosX, info.PosZ}).IntFloatToFixedPos());
}

// The null returned after the error means no jump to both DoEffect overloads.
Vec3Ref LastManualPos(const BattleHero& caster, const SpellCastParam& cast) {
  if (caster.lastManualPos) return Vec3Ref(caster.lastManualPos->ToFixed64());
  ErrorOne("SpellEffectJump.DoEffect hero {0}-{1} spell {2} no manual cast position", caster, cast.SpellId());
  return nullptr;
}

// `gap` from `point`, on the caster's side of `aim`. The aim is the point in whole thousandths.
Vec3Ref PosShortOf(const BattleHero& caster, const Fixed64Vector3& point, const Fixed64Vector3& aim, int32_t gap) {
  // The caster's position is rounded so that it can be compared with the aim at the same
  // precision. When both are equal there is no direction between them, and the caster's forward is
  // used instead. With the caster at x 0, the point at x 5000 and a gap of 1000, the result is x
  // 4000.
  const Fixed64Vector3 own = RoundedPos(caster);
  const Fixed64Vector3 pos = Advance(point, own == aim ? Forward(caster) : Direction(aim, own), gap);
  // A spot off the map is not moved to a nearby one: the caster jumps in place.
  return IsOnMap(*caster.Battle, pos) ? Vec3Ref(pos) : LivePos(caster);
}

// Tries the distance, then longer and shorter ones in turn.
Vec3Ref FreeSpotOnLine(const BattleHero& caster, const Fixed64Vector3& direction, int32_t distance) {
  constexpr int32_t kStep = 200;
  // The allowance grows with the body but is at least 100: a radius of 900 gives 400, and a radius
  // of 600 or less gives 100.
  const int32_t overlap = std::max(100, caster.ModelRadius - 500);
  const auto spotAt = [&](int32_t length) {
    const Fixed64Vector3 pos = Advance(Pos(caster), direction, length);
    const bool free = AIHeroMoveSvc::PosValidCanStand(caster, pos, overlap, /*ignoreNoBlock=*/true, /*ignoreSide=*/0);
    return free ? Vec3Ref(pos) : nullptr;
  };

  if (const Vec3Ref spot = spotAt(distance)) return spot;
  // A distance of 1000 is tried as 1000, 1200, 800, 1400, 600, 1600, 400, 1800 and 200. Since the
  // offset stays below the distance, no spot lies behind the caster. A distance of 200 or less
  // gets the first try only. If nothing is free, the caster jumps in place.
  for (int64_t offset = kStep; offset < distance; offset += kStep) {
    if (const Vec3Ref spot = spotAt(static_cast<int32_t>(distance + offset))) return spot;
    if (const Vec3Ref spot = spotAt(static_cast<int32_t>(distance - offset))) return spot;
  }
  return LivePos(caster);
}

// Both radii are added to the way between the centres, so that the bodies clear each other on the
// far side. Radii of 500 and 400 with centres 3000 apart ask for a jump of 3900.
Vec3Ref PosPast(BattleHero& caster, const BattleHero& target) {
  const Fixed64Vector3 way = Pos(target) - Pos(caster);
  const int32_t distance = target.ModelRadius + way.Magnitude().AsThousandths() + caster.ModelRadius;
  return AIHeroMoveSvc::CalcValidFlyJumpTargetPos(caster, way.Normalized(), distance);
}

// It is the target that is moved here, to slot 5 of the side opposite the caster's starting side.
// A shift of 500 and a slot z of 1700 add up to 2200 and give a z of 2, while x keeps its
// thousandths.
Vec3Ref EnemyCentrePos(const BattleHero& caster, const BattleHero& target, int32_t shiftZ) {
  constexpr int32_t kCentreSlot = 5;
  const int32_t side = caster.initSide == BattleSide::SideA ? BattleSide::SideB : BattleSide::SideA;
  const LinePos slot = BattleLinePosSvc::GetLinePos(*caster.Battle, side, kCentreSlot, target);

  // The z is cut to whole map units; recorded battles depend on it.
  const Fixed64Vector3 pos(Fixed64::FromThousandths(slot.PosX), 0, (shiftZ + slot.PosZ) / 1000);
  return StandableNear(target, pos, target.ModelRadius, FacingOf(Pos(target) - pos));
}

// None where the target may not go.
Vec3Ref KnockPos(const BattleHero& caster, BattleHero& target, int32_t distance) {
  constexpr int32_t kOverlap = 500;
  // The direction is a fixed one on the map and doesn't depend on where the two stand: facing 180
  // for a friend of the caster, a full turn for an enemy.
  const int32_t facing = BattleHeroSvc::CheckIsFriend(caster, target) ? 180 : 360;
  const Vec3Ref pos = AIHeroMoveSvc::CalcValidKnockBackTargetPos(target, GameUtils::FacingToVec3(facing), distance);

  // Both tests must hold to cancel the knock. If just one does, the spot still has to pass the
  // standing check below.
  const bool crossesBorder = BattleMapSvc::BossSpacelogic(target, nullptr, *pos, BossSpaceLogic::Move) &&
                             BattleMapSvc::IsInBossSpace(*target.Battle, target.ModelRadius, *pos);
  if (crossesBorder) return nullptr;
  const bool free = AIHeroMoveSvc::PosValidCanStand(target, *pos, kOverlap, /*ignoreNoBlock=*/true, /*ignoreSide=*/0);
  return free ? pos : nullptr;
}

// Picks the jumper, the destination and whether the facing changes at the end, but moves nobody:
// DoEffect carries the plan out. What it does change is the caster's AI target, and that stands
// even if the plan has no destination.
JumpPlan PlanJump(const EffectContext& context, BattleHero& target) {
  BattleHero& caster = context.caster;
  const NewSpellEffectDesc& desc = context.desc;
  const SpellCastParam& cast = context.castParam;
  const JumpMode mode{desc.param1};
  const int32_t distance = desc.param2;
  if (ChangesAiTarget(mode)) DoAiTargetBySide(caster, target, cast);

  switch (mode) {
    case JumpMode::ToTarget: return {&caster, AIHeroMoveSvc::SelectJumpValidPos(caster, &target, LivePos(target))};
    case JumpMode::Away: return {&caster, CalcReverseDirectionJumpPos(caster, RoundedPos(target), distance)};
    case JumpMode::ToLineUp: return {&target, LineUpPos(target)};
    case JumpMode::Past: return {&caster, PosPast(caster, target)};
    case JumpMode::Beside:
    case JumpMode::BesideAndFace:
      // BesideAndFace finds its spot just as Beside does and differs only in the flag for the
      // facing at the end.
      return {&caster, AIHeroMoveSvc::CalcValidPosAroundTarget(caster, target, FacingOf(Pos(target) - Pos(caster))),
              mode == JumpMode::BesideAndFace};
    case JumpMode::Onto: return {&caster, LivePos(target)};
    case JumpMode::ToPosGroup: {
      caster.aiData._targetInView = nullptr;
      const Vec3Ref pos = FirstPosOfGroup(desc.param4, caster.initSide);
      // A group without a position leads to a jump in place, whereas the position overload falls
      // back to the aim.
      return {&caster, pos ? pos : LivePos(caster)};
    }
    case JumpMode::ToLastManualPos: return {&caster, LastManualPos(caster, cast)};
    case JumpMode::Toward:
      return {&caster, AIHeroMoveSvc::CalcValidFlyJumpTargetPos(caster, Direction(caster, target), distance)};
    case JumpMode::ShortOf:
      // The gap is measured from the target's exact position, but the direction comes from the
      // rounded one. A param6 of 0 is what turns the change of facing on.
      return {&caster, PosShortOf(caster, Pos(target), RoundedPos(target), desc.param4), desc.param6 == 0};
    case JumpMode::BackToStart:
      // Without a recorded start position there is no jump, whereas the position overload then
      // goes to the aim.
      return {&caster, cast.casterPosOnStart ? Vec3Ref(cast.casterPosOnStart->ToFixed64()) : nullptr, true};
    case JumpMode::Straight: return {&caster, Vec3Ref(RoundedPos(target))};
    case JumpMode::FreeSpotOnLine: return {&caster, FreeSpotOnLine(caster, Direction(caster, target), distance)};
    case JumpMode::BesideIgnoringBodies:
      return {&caster,
              AIHeroMoveSvc::CalcValidPosAroundIgnoreNoBlock(caster, target, FacingOf(Pos(target) - Pos(caster)))};
    case JumpMode::ToEnemyCentre: return {&target, EnemyCentrePos(caster, target, desc.param4)};
    default: ErrorOne("SpellEffectJump.DoEffect hero {0}-{1} spell {2} not handle", caster, cast.SpellId()); return {};
  }
}

// A target that is the caster itself gives no direction to face, so it is left out.
void TurnIfAsked(const NewSpellEffectDesc& desc, BattleHero& caster, const BattleHero& target) {
  if (&target != &caster && desc.param5 > 0) AIBody::Face(caster, target);
}

// The cast behind the trigger supplies both creatures.
void KnockByTrigger(const EffectContext& context, BattleHero& effectTarget) {
  const SpellCastParam& cast = context.castParam;
  const auto trigger = cast.effectTrigger;
  if (!trigger || !trigger->triggerCaster) {
    ErrorOne("SpellEffectJump.DoEffect hero {0}-{1} spell {2} need effectTrigger", context.caster, cast.SpellId());
    return;
  }
  BattleHero& caster = *trigger->triggerCaster;
  // The trigger may have a caster but no target, and the creature this effect was applied to then
  // takes the target's place.
  BattleHero& target = trigger->triggerCastTarget ? *trigger->triggerCastTarget : effectTarget;
  DoAiTargetBySide(caster, target, cast);

  const Vec3Ref pos = KnockPos(caster, target, context.desc.param2);
  // The AI target has already been changed when a refused landing spot ends the effect here. The
  // turn is skipped too, unlike in DoEffect, where it happens even without a jump.
  if (!pos) return;
  Jump(caster, cast, target, pos, context.desc.param3);
  TurnIfAsked(context.desc, caster, target);
}

// On the line through the caster and the aim, `gap` from the aim.
Vec3Ref PosAtDistance(const EffectContext& context, int32_t posX, int32_t posZ, int32_t gap) {
  constexpr int32_t kSearchAngleStep = 22;
  const BattleHero& caster = context.caster;
  const int32_t total = BattleMapSvc::GetDistance(caster.posX, caster.posZ, posX, posZ);
  // A positive excess means the caster is too far away and moves toward the aim, and otherwise it
  // backs off. With a gap of 3000, a total of 5000 gives 2000 forward and a total of 2000 gives
  // 1000 backward.
  const int32_t excess = total - gap;
  const int32_t length = excess > 0 ? excess : -excess;
  const Fixed64Vector3 toAim = Direction(Pos(caster), GameUtils::IntFloatToFixedPos(posX, posZ));

  Vec3Ref pos(Advance(Pos(caster), excess > 0 ? toAim : -toAim, length));
  if (!CanStand(caster, *pos)) {
    // The angle is that of the point as seen from the map's origin; recorded battles depend on it.
    const int32_t startAngle = GameUtils::FacingToAngle(GameUtils::Vec3ToFacing(*pos)).AsInt();
    pos = AIHeroMoveSvc::CalcValidPosAround(context.battle, pos, gap, startAngle, kSearchAngleStep);
  }
  // The logged actual distance is the length first worked out, even if the search above has since
  // moved the point.
  BATTLE_TRACE(context.battle, "SpellEffectJump.DoEffect param1 {0} totalDistance {1} actualDistance {2} jumpPos {3}",
               context.desc.param1, total, length, *pos);
  return pos;
}

// The caster's own radius is added so that its body, not its centre, keeps the gap. With the
// caster at x 0, the aim at x 4000, a radius of 500 and a gap of 300, the spot first looked at is
// x 4800.
Vec3Ref PosBehind(const BattleHero& caster, const Fixed64Vector3& aim, int32_t gap) {
  const int32_t radius = caster.ModelRadius + gap;
  return StandableNear(caster, Advance(aim, Direction(Pos(caster), aim), radius), radius, FacingOf(aim - Pos(caster)));
}

// None for no jump.
Vec3Ref Destination(const EffectContext& context, int32_t posX, int32_t posZ) {
  BattleHero& caster = context.caster;
  const NewSpellEffectDesc& desc = context.desc;
  const SpellCastParam& cast = context.castParam;
  const int32_t distance = desc.param2;
  const Vec3Ref aim(GameUtils::IntFloatToFixedPos(posX, posZ));

  // Modes that need a creature to measure from, such as Past or Beside, have no branch here and go
  // straight to the aim.
  switch (JumpMode{desc.param1}) {
    case JumpMode::ToTarget: return AIHeroMoveSvc::SelectJumpValidPos(caster, nullptr, aim);
    case JumpMode::Away: return CalcReverseDirectionJumpPos(caster, *aim, distance);
    // With no target creature it is the caster that goes back to its own slot.
    case JumpMode::ToLineUp: return LineUpPos(caster);
    case JumpMode::ToPosGroup: {
      const Vec3Ref pos = FirstPosOfGroup(desc.param4, caster.initSide);
      return pos ? pos : aim;
    }
    case JumpMode::ToLastManualPos: return LastManualPos(caster, cast);
    case JumpMode::Toward: {
      const Fixed64Vector3 way = GameUtils::IntFloatToFixedPos(posX - caster.posX, posZ - caster.posZ);
      return AIHeroMoveSvc::CalcValidFlyJumpTargetPos(caster, way.Normalized(), distance);
    }
    case JumpMode::ShortOf: return PosShortOf(caster, *aim, *aim, desc.param4);
    case JumpMode::BackToStart: return cast.casterPosOnStart ? Vec3Ref(cast.casterPosOnStart->ToFixed64()) : aim;
    case JumpMode::Straight:
      // With a param4 of 1 the aim gives only the direction and param2 the length, so the caster
      // may stop short of the aim or fly beyond it.
      return desc.param4 == 1 ? Vec3Ref(Advance(Pos(caster), Direction(Pos(caster), *aim), distance)) : aim;
    case JumpMode::FreeSpotOnLine: return FreeSpotOnLine(caster, Direction(Pos(caster), *aim), distance);
    case JumpMode::KnockByTrigger: return LivePos(caster);
    case JumpMode::KeepDistance:
      // A manual cast goes for the chosen point itself, and only an automatic one keeps the
      // distance.
      return cast.isManualCast ? AIHeroMoveSvc::SelectJumpValidPos(caster, nullptr, aim)
                               : PosAtDistance(context, posX, posZ, distance);
    case JumpMode::Behind: return cast.isManualCast ? aim : PosBehind(caster, *aim, distance);
    default: return aim;
  }
}

}  // namespace

class SpellEffectJump : public SpellEffectBase {
 public:
  void DoEffect(const EffectContext& context, BattleHero& target) const override {
    BattleHero& caster = context.caster;
    const NewSpellEffectDesc& desc = context.desc;
    // Set before the modes part ways, so the caster's jump info holds param7 even if no jump
    // follows.
    EnsureJumpInfo(caster).endJumpTransientPhysics = desc.param7;
    if (JumpMode{desc.param1} == JumpMode::KnockByTrigger) return KnockByTrigger(context, target);

    const JumpPlan plan = PlanJump(context, target);
    if (plan.destination) {
      Jump(caster, context.castParam, *plan.jumper, plan.destination, desc.param3,
           {.endChangeFacing = plan.endChangeFacing});
    }
    TurnIfAsked(desc, caster, target);
  }

  void DoEffect(const EffectContext& context, int32_t posX, int32_t posZ) const override {
    BattleHero& caster = context.caster;
    BATTLE_TRACE(context.battle, "SpellEffectJump.DoEffect to pos, hero {0} spell {1} change ai target to null",
                 caster.objId, context.castParam.SpellId());
    // Every jump to a position drops the AI target before the destination is searched for. Only
    // KeepDistance gets it back, just before the jump, so that the caster can go on with the same
    // enemy. If no destination is found, it stays dropped.
    const Ptr<BattleHero> oldTarget = caster.aiData._targetInView;
    caster.aiData._targetInView = nullptr;

    const Vec3Ref destination = Destination(context, posX, posZ);
    if (!destination) return;
    const bool keepsTarget = JumpMode{context.desc.param1} == JumpMode::KeepDistance;
    if (keepsTarget) caster.aiData._targetInView = oldTarget;
    Jump(caster, context.castParam, caster, destination, context.desc.param3, {.endChangeFacing = keepsTarget});
  }
};
BRASK_EFFECT(SpellEffectJump);

}  // namespace Brask
