// Dragging a creature to a point or around the caster, and cutting its movement short.
#include "battle/ai/move/skill_move_steps.h"
#include "battle/ai/move/skill_moves.h"
#include "battle/buff/rules/buff_event.h"
#include "battle/buff/state/battle_buff.h"
#include "battle/damage/effect/effect_geometry.h"
#include "battle/damage/effect/effect_log.h"
#include "battle/damage/effect/move/move_steps.h"
#include "battle/hero/rules/hero_queries.h"
#include "battle/host/frame/battle_outputs.h"
#include "battle/host/record/io_type.h"
#include "battle/host/record/spell_outputs.h"
#include "battle/spell/cast/effect_dispatch.h"
#include "battle/spell/cast/spell_control.h"
#include "battle/spell/effect/effect_instance.h"
#include "battle/spell/state/cast_param.h"
#include "battle/spell/target/filter_type.h"
#include "battle/spell/target/target_filter.h"
#include "config/battle/spell_effect_desc.h"
#include "core/base/arith.h"

namespace Brask {

using namespace EffectGeometry;
using namespace EffectLog;
using namespace MoveSteps;

namespace {

// In map units: nobody is dragged a shorter way.
constexpr Fixed64 kShortestDrag = Fixed64::FromThousandths(500);

// `pos`, or else the first point on the map as the length from `base` is shortened; none when no length is left.
Vec3Ref ShortenOntoMap(const BattleObj& battle, Fixed64Vector3 pos, const Fixed64Vector3& base,
                       const Fixed64Vector3& direction, Fixed64 length) {
  // The given point is tested first, so one already on the map comes back unchanged whatever the
  // length. The length is tested before a step is taken off, so the last point tried can lie past
  // `base` by less than one step.
  while (!IsOnMap(battle, pos)) {
    if (length <= 0) return nullptr;
    length -= ShortenStep;
    pos = base + direction * length;
  }
  return Vec3Ref(pos);
}

// Swings a creature around a centre. It stops at the edge of the map, and waits there until the time is up.
class ForceMoveCircle : public ForceMoveAction {
 public:
  void DoFrameAction(BattleHero& hero) override {
    if (isEnd) return;
    // The next frame's place is worked out and tested before it is taken, and the counter grows
    // only on success. Each place is computed from the starting angle, not from the last place, so
    // rounding does not add up over the swing.
    const Fixed64Vector3 pos = CalcNewPos(moveFrameCount + 1);
    isEnd = !IsOnMap(*hero.Battle, pos);
    if (isEnd) return;
    ++moveFrameCount;
    BattleMapSvc::ForceSetPosition(hero, Vec3Ref(pos));
  }

  // The action never reports its own end, so the length of the movement comes from the time given
  // to StartForcaMove.
  bool IsFinished() const override { return false; }

  Fixed64Vector3 center;
  Fixed64 radius;             // Thousandths of a map unit.
  int32_t oriAngle = 0;       // Thousandths of a degree.
  int32_t intervalAngle = 0;  // The same, for each frame.
  bool isClockwise = false;

 private:
  Fixed64Vector3 CalcNewPos(int32_t frame) const {
    // Thousandths are kept until this division, so fractions of a degree carry over between
    // frames. From 90000 with 1500 a frame, frame 1 gives 91 and frame 2 gives 93 degrees;
    // clockwise, frame 2 gives 87.
    const int32_t angle = (oriAngle + (isClockwise ? -1 : 1) * frame * intervalAngle) / 1000;
    return center + UnitAtAngle(angle) * radius / 1000;
  }

  int32_t moveFrameCount = 0;
  // Once set it is never cleared, so a creature stopped at the edge does not resume its swing.
  bool isEnd = false;
};

}  // namespace

// Drags the target up to `param2` toward an anchor, unseen by the view.
class SpellEffectForceMove : public SpellEffectBase {
 public:
  // The checks run from cheap refusals to the path itself: hold, anchor, least distance, then a
  // point on the map. Any of them can end the effect with the target unmoved, and nothing is
  // changed before the last has passed.
  void DoEffect(const EffectContext& context, BattleHero& target) const override {
    if (!TakesHold(context, target)) return;
    const Maybe<Fixed64Vector3> anchor = AnchorPos(context);
    if (!anchor) return;

    const Fixed64Vector3 from = Pos(target);
    const Fixed64 distance = Fixed64Vector3::Distance(*anchor, from);
    if (distance < kShortestDrag) return;
    const Fixed64 most = Fixed64::FromThousandths(context.desc.param2);
    // Stops one ShortenStep before the anchor when the reach exceeds the distance. With a reach of
    // 5 and an anchor 3 units away the length is 3 less that step; with a reach of 2 it is 2. A
    // reach equal to the distance ends on the anchor itself.
    const Fixed64 length = most > distance ? distance - ShortenStep : most;
    const Fixed64Vector3 direction = Direction(from, *anchor);
    // The base is the target's own place, so shortening draws the end point back toward where the
    // target stands.
    const Vec3Ref pos = ShortenOntoMap(context.battle, from + direction * length, from, direction, length);
    if (!pos) return;

    const int32_t timeMs = context.desc.param3;
    // One logic frame is added so that this time outlasts the jump. A jump with no duration leaves
    // it untouched.
    if (timeMs > 0) target.MapActor->ForceSetPhsicsSyncEndTime(timeMs + BattleConst::LogicFrameMs);
    Jump(context.caster, context.castParam, target, pos, timeMs, {.notifyClient = false});
  }

 private:
  // The numbers of `param1`, counted from 0; any other number is logged in AnchorPos and moves
  // nobody.
  enum class Anchor : int32_t { Aim, Caster, AheadOfCaster };

  static bool TakesHold(const EffectContext& context, BattleHero& target) {
    BattleHero& caster = context.caster;
    const bool ignoresImmunity = context.desc.param5 == 1;
    // Immunity is not asked when the caster drags itself or when `param5` is 1. The test for
    // different spaces below applies even then.
    if (&target != &caster && !ignoresImmunity && HeroStateSvc::ImmuneBeForceMove(target)) {
      TracePair(
          "SpellEffectForceMove.DoEffectInner caster {0}-{1} target {2}-{3} skip effect by ImmuneBeControlled state",
          caster, target);
      return false;
    }
    if (InDifferentSpaces(caster, target)) {
      TracePair("SpellEffectForceMove.DoEffectInner caster {0}-{1}， target {2}-{3} not in the same space ", caster,
                target);
      return false;
    }
    TracePair("SpellEffectForceMove.DoEffectInner caster {0}-{1} target {2}-{3}", caster, target);
    return true;
  }

  static Maybe<Fixed64Vector3> AnchorPos(const EffectContext& context) {
    const BattleHero& caster = context.caster;
    switch (Anchor{context.desc.param1}) {
      case Anchor::Aim: return AimPos(context.castParam);
      case Anchor::Caster: return Pos(caster);
      // `param4` is in thousandths of a map unit along the caster's facing, so 2000 puts the
      // anchor 2 units ahead.
      case Anchor::AheadOfCaster: return Advance(Pos(caster), Forward(caster), context.desc.param4);
      default:
        BattleLogExtension::Error(context.battle, "SpellEffectForceMove.DoEffectInner error param {0}",
                                  context.castParam.SpellId());
        return std::nullopt;
    }
  }
};
BRASK_EFFECT(SpellEffectForceMove);

// Brings the target before the caster or nearer to it. From a buff, a remembered point can stand in for the caster's.
class SpellEffectForceMoveToCaster : public SpellEffectBase {
 public:
  void DoEffect(const EffectContext& context, BattleHero& target) const override {
    const NewSpellEffectDesc& desc = context.desc;
    const auto buff = context.castParam.Buff();
    const bool usesRememberedBase = desc.param7 == 1;
    // When this runs from a buff with `param6` 1, the buff's owner takes the caster's part in
    // everything below: the immunity test, the base, the facing and the jump.
    BattleHero& caster = buff && desc.param6 == 1 ? *buff->owner : context.caster;
    // Done before TakesHold, so the point is remembered at the first run even if that run's target
    // cannot be moved.
    const auto remembered = buff && usesRememberedBase ? RememberFarthestEnemy(context, caster, *buff) : nullptr;
    if (!TakesHold(caster, target)) return;

    // `param7` 1 needs a buff to keep the point in. Without one there is no base to measure from,
    // and falling back to the caster's place would drag the target somewhere else.
    if (usesRememberedBase && !remembered) {
      BATTLE_TRACE(context.battle,
                   "SpellEffectForceMoveToCaster.DoEffect【ERROR】-> effect must be buffEffect,SpellId :{0}",
                   context.castParam.SpellId());
      return;
    }
    const Fixed64Vector3 base = remembered ? GameUtils::IntFloatToFixedPos(static_cast<int32_t>(remembered->arg1),
                                                                           static_cast<int32_t>(remembered->arg2))
                                           : Pos(caster);
    const Drag drag = desc.param4 == 1 ? Closer(desc, base, target) : Ahead(desc, base, caster);
    // Only the drag with `param4` 0 has a least distance. Closer expresses staying by returning
    // the target's own place, and that still goes on to the jump.
    if (desc.param4 == 0 && Fixed64Vector3::Distance(drag.destination, Pos(target)) < kShortestDrag) return;
    // Fields leave here before the map test, so their destination is used as computed.
    if (target.heroType == HeroType::MagicField && desc.param8 == 1) {
      return SendField(target, drag.destination, /*timeMs=*/desc.param2);
    }

    // Here the length runs from the base outward, so shortening pulls the destination toward the
    // base and not toward the target, unlike in SpellEffectForceMove.
    const Vec3Ref pos = ShortenOntoMap(context.battle, drag.destination, base, drag.direction, drag.length);
    if (!pos) return;
    Jump(caster, context.castParam, target, pos, /*timeMs=*/desc.param2);
    if (desc.param3 >= 1) target.MapActor->ForceSetPhsicsSyncEndTime(desc.param3);
  }

  // The friendly magic fields whose desc id is `param8`.
  HeroList SelectEffectTargetList(BattleObj& battle, SpellCastParam& castParam, BattleBuff&, EffectArgs&,
                                  const NewSpellEffectDesc& desc) const override {
    HeroList fields;
    for (const Ptr<BattleHero> field : battle.magicFields) {
      if (BattleHeroSvc::CheckIsFriend(*castParam.caster, *field) && field->DescId == desc.param8) {
        fields.push_back(field);
      }
    }
    return fields;
  }

 private:
  // The direction and length from the base serve to shorten a destination that is off the map.
  struct Drag {
    Fixed64Vector3 destination;
    Fixed64Vector3 direction;
    Fixed64 length;
  };

  // `arg1` and `arg2` keep where the farthest enemy stood at the first run.
  static Shared<EffectArgs> RememberFarthestEnemy(const EffectContext& context, BattleHero& caster, BattleBuff& buff) {
    const NewSpellEffectDesc& desc = context.desc;
    // The arguments are tied to the buff and to this effect's index, so effects of one buff that
    // have different indexes keep separate points.
    const auto args =
        BattleSpellSvc::CreateEffectArgsIfNull(context.battle, buff, desc.GetEffectIdx(), desc.effectType);
    // Two zeros stand for nothing remembered yet. While no enemy is found they stay zero, and the
    // next run searches again; once filled, the point stays fixed even if that enemy moves or
    // dies.
    if (!args || args->arg1 != 0 || args->arg2 != 0) return args;

    HeroList enemies = BattleHeroSvc::GetAliveEnemy(context.battle, caster);
    // The entry at index 0 is read afterwards, so the filter has to leave the farthest enemy
    // first.
    TargetFilterSvc::FilterTarget(context.battle, caster, &buff, TargetFliterType::DistanceFar, 0, enemies, nullptr);
    if (enemies.empty()) return args;
    args->arg1 = enemies[0]->posX;
    args->arg2 = enemies[0]->posZ;
    return args;
  }

  // Unlike the check in SpellEffectForceMove, no parameter lifts the immunity here; only a caster
  // moving itself is exempt.
  static bool TakesHold(BattleHero& caster, BattleHero& target) {
    if (&target != &caster && HeroStateSvc::ImmuneBeForceMove(target)) {
      TraceOne("SpellEffectForceMoveToCaster.DoEffectInner target {0}-{1} is ImmuneBeControlled", target);
      return false;
    }
    if (InDifferentSpaces(caster, target)) {
      TracePair("SpellEffectForceMoveToCaster.DoEffectInner caster {0}-{1}， target {2}-{3} not in the same space ",
                caster, target);
      return false;
    }
    TracePair("SpellEffectForceMoveToCaster.DoEffectInner caster {0}-{1} target {2}-{3}", caster, target);
    return true;
  }

  // The facing is the caster's even when the base is a remembered point. A `param1` of 1500 gives
  // a destination 1.5 map units from the base.
  static Drag Ahead(const NewSpellEffectDesc& desc, const Fixed64Vector3& base, const BattleHero& caster) {
    return {Advance(base, Forward(caster), desc.param1), Forward(caster), Fixed64::FromThousandths(desc.param1)};
  }

  // Pulls the target along the line to the base, but no nearer than `param5`. With a pull of 3000
  // and a nearest of 1000, a target at 6000 ends at 3000, one at 2500 ends at 1000, and one at 800
  // stays where it is.
  static Drag Closer(const NewSpellEffectDesc& desc, const Fixed64Vector3& base, const BattleHero& target) {
    const int32_t pull = desc.param1;
    const int32_t nearest = desc.param5;
    const Vector3IntFloat at = GameUtils::FixedToIntFloat(base);
    const int32_t distance = BattleMapSvc::GetDistance(target.posX, target.posZ, at.x, at.z);
    const Fixed64Vector3 direction = Direction(base, Pos(target));
    const Fixed64 length = Fixed64::FromThousandths(pull);

    if (distance > pull + nearest) return {Advance(base, direction, distance - pull), direction, length};
    // At exactly the sum of the two, the target stays; recorded battles depend on it.
    if (distance > nearest && distance < pull + nearest) return {Advance(base, direction, nearest), direction, length};
    return {Pos(target), direction, 0};
  }

  static void SendField(BattleHero& field, const Fixed64Vector3& destination, int32_t timeMs) {
    constexpr int32_t kDefaultMs = 100;
    BattleHeroAIData& ai = field.aiData;
    // A move type that is already set is kept; only a field with none is switched to moving toward
    // a point.
    if (ai._magicFieldMoveType == MagicFieldMoveType::None) ai._magicFieldMoveType = MagicFieldMoveType::MoveToTarget;
    // The default also keeps the divisor of the speed below from being zero.
    ai._skillMoveTimeLeft = timeMs < 1 ? kDefaultMs : timeMs;
    const Fixed64 distance = Fixed64Vector3::Distance(destination, Pos(field));
    // Map units divided by seconds, stored as a whole number: 6 units in 2000 ms give 3.
    ai._skillMoveSpeed = (distance / Fixed64::FromThousandths(ai._skillMoveTimeLeft)).AsInt();
    ai._targetMovePos = Vec3Ref(destination);
    AIBody::ClearTargetFacing(field);
  }
};
BRASK_EFFECT(SpellEffectForceMoveToCaster);

// Swings the target around the caster.
class SpellEffectForceMoveAction : public SpellEffectBase {
 public:
  void DoEffect(const EffectContext& context, BattleHero& target) const override {
    constexpr int32_t kCircle = 1;
    constexpr int32_t kLargestIgnoredRadius = 100;
    constexpr int32_t kFramesPerSecond = 30;
    BattleHero& caster = context.caster;
    const NewSpellEffectDesc& desc = context.desc;
    const int32_t timeMs = desc.param2;
    const int32_t degrees = desc.param3;
    // Both must be positive: the time is a divisor below, and the direction of the swing comes
    // from `param4`, not from the sign of the degrees.
    if (timeMs < 1 || degrees < 1) {
      return ErrorPair("SpellEffectForceMoveAction.DoEffect caster {0}-{1} target {2}-{3} param2 {4} param3 {5}",
                       caster, target, timeMs, degrees);
    }
    const int32_t radius = Apart(caster, target);
    // So close to the centre the target is left alone, without a log entry.
    if (radius <= kLargestIgnoredRadius) return;
    if (HeroStateSvc::ImmuneBeForceMove(target)) {
      return TracePair("SpellEffectForceMoveAction.DoEffect caster {0}-{1} target {2}-{3} is ImmuneBeForceMove", caster,
                       target);
    }
    // Tested after immunity, so a wrong `param1` is logged only for a target that could have been
    // swung.
    if (desc.param1 != kCircle) {
      return ErrorPair("SpellEffectForceMoveAction.DoEffect caster {0}-{1} target {2}-{3} param1 {4}", caster, target,
                       desc.param1);
    }

    const auto circle = MakeShared<ForceMoveCircle>();
    // The centre is a copy of the caster's place at the start, so the circle does not follow a
    // caster that moves during the swing.
    circle->center = Pos(caster);
    circle->radius = radius;
    circle->oriAngle = AngleTo(caster, target) * 1000;
    // `param3` is the whole swing, spread over the time at 30 frames a second. 90 degrees in 1000
    // ms give 90000000 / 1000 / 30 = 3000, or 3 degrees a frame. The product is formed in 32 bits,
    // which holds up to 2147 degrees.
    circle->intervalAngle = degrees * 1000000 / timeMs / kFramesPerSecond;
    circle->isClockwise = desc.param4 == 1;
    AIHeroMoveSvc::StartForcaMove(caster, target, *context.castParam.spellObj, circle, timeMs);
  }
};
BRASK_EFFECT(SpellEffectForceMoveAction);

// Ends a skill movement that an enemy of the caster started: the target's own, or with `param1` 1 anybody's.
class SpellEffectInterruptMove : public SpellEffectBase {
 public:
  void DoEffect(const EffectContext& context, BattleHero& target) const override {
    constexpr int32_t kRemainingMs = 100;
    BattleHeroAIData& ai = target.aiData;
    if (ai._skillMoveTimeLeft < 1) return;
    // The starter may have died since the movement began, so dead creatures are accepted too; only
    // one that cannot be found ends the effect.
    const auto starter = BattleHeroSvc::GetHeroByObjID(context.battle, ai._skillMoveCasterObjid, /*needAlive=*/false);
    if (!starter) return;
    const bool ownMove = starter == &target;
    if ((!ownMove && context.desc.param1 != 1) || BattleHeroSvc::CheckIsFriend(context.caster, *starter)) return;

    // The movement is not removed but left to run out: a short rest of time with no speed, and the
    // present place as its goal, so the creature stands still until then.
    ai._skillMoveTimeLeft = kRemainingMs;
    ai._skillMoveSpeed = 0;
    ai._skillMoveVelocity = Fixed64Vector3::zero;
    ai._targetMovePos = LivePos(target);
    // Has to come before SetAIAction, because it reads the current action and could no longer
    // recognise a jump once that is Idle.
    InterruptJumpEnd(target, ownMove);
    BattleSpellControl::InterruptSpell(context.battle, target, SpellInterruptEvent::SystemInterrup, &context.caster);
    BattleHeroExt::SetAIAction(target, HeroActionType::Idle);
    // Raised last, so buffs that react to it find the movement stopped and the creature idle.
    SpellBuffEvent::ActiveBuffOnEvent(context.battle, target, BuffEffectEvent::MoveInterrup);
  }

 private:
  // The view hears of the end of its own jump through the interrupted cast.
  static void InterruptJumpEnd(const BattleHero& target, bool notBeMove) {
    const BattleHeroAIData& ai = target.aiData;
    if (ai._action != HeroActionType::Jump || notBeMove) return;
    // The attacker named here is the one who started the movement, not the caster of the
    // interrupting effect.
    const SpellInterruptOutput output{.heroObjId = target.objId,
                                      .spellId = ai._skillMoveSpellId,
                                      .spellLv = ai._skillMoveSpellLv,
                                      .attackerId = ai._skillMoveCasterObjid,
                                      .reason = ToInt(SpellInterruptEvent::SystemInterrup)};
    BattleObjExt::SendOutput(*target.Battle, BattleIOType::SpellInterrupt, output);
  }
};
BRASK_EFFECT(SpellEffectInterruptMove);

}  // namespace Brask
