// Effects that fire a single straight bullet.
#include "battle/damage/effect/bullet/create_bullet.h"

#include "battle/damage/effect/bullet/bullet_steps.h"
#include "battle/damage/effect/effect_geometry.h"
#include "battle/damage/effect/effect_log.h"
#include "battle/damage/state/bullet.h"
#include "battle/hero/rules/hero_queries.h"
#include "battle/spell/book/spell_queries.h"
#include "battle/spell/condition/condition_type.h"
#include "battle/spell/condition/spell_condition.h"
#include "battle/spell/effect/effect_instance.h"
#include "battle/spell/state/battle_spell.h"
#include "battle/spell/state/cast_param.h"
#include "battle/spell/target/filter_type.h"
#include "battle/spell/target/target_filter.h"
#include "config/battle/spell_effect_desc.h"
#include "core/base/arith.h"

namespace Brask {

using namespace BulletSteps;
using namespace EffectGeometry;
using namespace EffectLog;

namespace {

// `param3` of CreateBullet. A bullet to a position knows only the first two.
enum class Origin : int32_t { Caster, CarryingBullet, TriggerTarget, Target };

// None when the cast lacks what the row names.
Vec3Ref OriginPos(const EffectContext& context, Ptr<const BattleHero> target) {
  // Finds the point that the start is measured from. When it returns none, both forms of DoEffect
  // fire nothing. A value outside the enum ends at the caster, like Caster itself.
  const SpellCastParam& cast = context.castParam;
  const Origin origin{context.desc.param3};
  // Comes before the tests on the target because a carrying bullet serves both forms, with or
  // without a target.
  if (origin == Origin::CarryingBullet) {
    if (cast.bullet) return cast.bullet->_pos;
    ErrorOne("SpellEffectCreateBullet.DoEffect caster {0}-{1} need castParam.bullet info", context.caster);
    return nullptr;
  }
  if (target && origin == Origin::Target) return LivePos(*target);
  if (target && origin == Origin::TriggerTarget) {
    const auto& trigger = cast.effectTrigger;
    // A missing trigger target yields none without a log line; it does not fall back to the
    // caster.
    return trigger && trigger->triggerTarget ? LivePos(*trigger->triggerTarget) : nullptr;
  }
  // The form for a position passes no target, so Target and TriggerTarget end up here as well.
  return LivePos(context.caster);
}

Fixed64Vector3 StartPos(const EffectContext& context, const Fixed64Vector3& origin, const Fixed64Vector3& aim) {
  const int32_t distance = context.desc.param4;
  const int32_t angle = context.desc.param5;
  // Without a distance there is no offset, so the row's angle has no effect either.
  if (distance < 1) {
    BATTLE_TRACE(context.battle, "SpellEffectCreateBullet.DoEffect create on caster pos {0}", origin);
    return origin;
  }
  // An angle of 0 skips the rotation because Turned changes the low bits even then, which would
  // shift the start.
  const Fixed64Vector3 direction = angle == 0 ? Direction(origin, aim) : Turned(Direction(origin, aim), angle);
  const Fixed64Vector3 start = Advance(origin, direction, distance);
  BATTLE_TRACE(context.battle, "SpellEffectCreateBullet.DoEffect casterPos {0} create dir {1} dist {2} create pos {3}",
               origin, direction, distance, start);
  return start;
}

// The view draws the second hit of one hero as a bullet of its own.
int32_t NotifyId(const EffectContext& context) {
  constexpr int32_t kHeroId = 505;
  constexpr int32_t kSecondHitSpellId = 5051079;
  return context.hitIdx == 2 && context.caster.RelatedHeroDescId == kHeroId ? kSecondHitSpellId : 0;
}

// Ties a fresh cast to the creature and spell that fire. The caller decides how the cast is
// numbered: made from an existing sequence number it stays under that number, made from the battle
// it counts as a new cast. The starting position is the creature's present one, not that of the
// running cast.
Shared<SpellCastParam> CastOf(Shared<SpellCastParam> cast, BattleHero& caster, BattleSpell& spell) {
  cast->caster = &caster;
  cast->spellObj = Share(spell);
  cast->casterPosOnStart = BattleHeroExt::GetPosition(caster);
  return cast;
}

}  // namespace

// Type and speed come as arguments and are not written to the spell, so its own bullet fields stay
// as they were. The spell is still required, and without one the call logs an error and creates
// nothing.
void SpellEffectCreateBullet::CreateBulletToPos(BattleObj& battle, BattleHero& caster, SpellBulletType bulletType,
                                                int32_t bulletSpeed, const Vec3Ref& createPos, int32_t posX,
                                                int32_t posZ, const SpellCastParam& castParam, int32_t bulletHitIndex) {
  const auto spell = castParam.Spell();
  if (!spell) return ErrorOne("SpellEffectCreateBullet.CreateBulletToPos caster {0}-{1} need BattleSpell", caster);
  BattleSpellBulletControl::CreateBullet(battle, caster, bulletType, bulletSpeed, createPos,
                                         *PositionTarget(posX, posZ), *spell, castParam, bulletHitIndex);
}

void SpellEffectCreateBullet::DoEffect(const EffectContext& context, BattleHero& target) const {
  const NewSpellEffectDesc& desc = context.desc;
  TracePair("SpellEffectCreateBullet.DoEffect caster {0}-{1} target {2}-{3} hitIdx {4}", context.caster, target,
            context.hitIdx);
  const auto spell = RequireSpell(context, "SpellEffectCreateBullet.DoEffect caster {0}-{1} need BattleSpell");
  if (!spell) return;
  // Has to precede Fire, which takes type and speed from the spell and not from the row. The
  // fields are written even if no origin is found afterwards and nothing is fired.
  SetBulletFields(*spell, desc.param1, desc.param2, desc.param4, desc.param5);

  // The aim and the origin are chosen separately. With param3 at 3 and param7 at 1, the bullet
  // starts from the target and flies to the caster.
  const auto aim = HeroTarget(desc.param7 == 1 ? context.caster : target);
  const Vec3Ref origin = OriginPos(context, &target);
  if (!origin) return;
  const Fixed64Vector3 start = StartPos(context, *origin, BattleSpellBulletControl::GetAimPos(*aim));
  Fire(context, *spell, start, aim, /*hitIndex=*/desc.param6, {.notifyId = NotifyId(context)});
}

// Unlike the form for a creature, this one leaves the spell's fields alone, ignores param7 and
// gives no id for the view. The spell is checked here although CreateBulletToPos checks it too, so
// that the error comes before any work on the origin.
void SpellEffectCreateBullet::DoEffect(const EffectContext& context, int32_t posX, int32_t posZ) const {
  const NewSpellEffectDesc& desc = context.desc;
  if (!RequireSpell(context, "SpellEffectCreateBullet.DoEffect caster {0}-{1} need BattleSpell")) return;
  const Vec3Ref origin = OriginPos(context, nullptr);
  if (!origin) return;
  const Vec3Ref start(StartPos(context, *origin, GameUtils::IntFloatToFixedPos(posX, posZ)));
  CreateBulletToPos(context.battle, context.caster, SpellBulletType{desc.param1}, /*bulletSpeed=*/desc.param2, start,
                    posX, posZ, context.castParam, /*bulletHitIndex=*/desc.param6);
}

BRASK_EFFECT(SpellEffectCreateBullet);

// Fires straight ahead, from the caster's right and left in turn.
class SpellEffectForwardCreateBullet : public SpellEffectCreateBullet {
 public:
  // The target does not set the course: the bullet flies to a point at a fixed distance ahead. The
  // target only takes part in the check that may start a turn.
  void DoEffect(const EffectContext& context, BattleHero& target) const override {
    BattleHero& caster = context.caster;
    const NewSpellEffectDesc& desc = context.desc;
    TracePair("SpellEffectForwardCreateBullet.DoEffect caster {0}-{1} target {2}-{3} hitIdx {4}", caster, target,
              context.hitIdx);
    if (desc.param6 > 0) TurnIfNobodyAhead(context, target);

    const int32_t spellId = context.castParam.SpellId();
    // The spell comes from the caster's own list by id, so a cast whose id the caster does not
    // hold ends in an error.
    const auto spell = BattleSpellSvc::GetHeroSpell(caster, spellId);
    if (!spell) {
      return ErrorOne("SpellEffectForwardCreateBullet.DoEffectInner caster {0}-{1} need BattleSpell {2}", caster,
                      spellId);
    }
    // Speed, distance and angle are renewed on each hit, but the bullet type is not, so the spell
    // must already have the right one.
    spell->bulletSpeed = desc.param2;
    spell->bulletCreateDis = desc.param4;
    // With an angle of 30, hits 1 and 3 start at 30 and hit 2 at -30. It must be set before
    // Muzzle, which reads it from the spell.
    spell->bulletCreateAngle = context.hitIdx % 2 != 0 ? desc.param5 : -desc.param5;

    const Fixed64Vector3 start = Muzzle(*spell, Pos(caster), Forward(caster));
    // Measured from the muzzle and not from the caster, so bullets from either side fly parallel
    // to the facing and cover the full distance in param1.
    const Fixed64Vector3 end = Advance(start, Forward(caster), desc.param1);
    Fire(context, *spell, start, PositionTarget(end), /*hitIndex=*/desc.param3);
  }

 private:
  // The turn takes frames, so this bullet still leaves along the old facing.
  static void TurnIfNobodyAhead(const EffectContext& context, BattleHero& target) {
    BattleHero& caster = context.caster;
    // Only creatures that need to turn while they attack on the move go further; for the others
    // the area is not even checked.
    if (!BattleHeroExt::NeedTurnOnMoveAttack(caster)) return;
    const bool nobodyAhead = SpellConditionSvc::CheckCasterTargetCondition(
        context.battle, caster, &target, ToInt(SpellConditionType::CasterFacingNoAliveEnemy), context.desc.areaParam1,
        context.desc.areaParam2, &context.castParam);
    if (!nobodyAhead) return;

    HeroList enemies = BattleHeroSvc::GetAliveEnemy(context.battle, caster);
    // At(enemies, 0) below needs at least one entry. With no living enemy the caster keeps its
    // facing.
    if (enemies.empty()) return;
    // Works on the list itself and puts the nearest enemy first, which is why the next line takes
    // the first entry.
    TargetFilterSvc::FilterTarget(context.battle, caster, context.castParam.spellObj.get(),
                                  TargetFliterType::DistanceNear, 0, enemies, nullptr);
    caster.MapActor->SetAlignWithTarget(Pos(*At(enemies, 0)));
  }
};
BRASK_EFFECT(SpellEffectForwardCreateBullet);

// Fires a bullet of another of the caster's spells.
class SpellEffectCreateBulletById : public SpellEffectBase {
 public:
  void DoEffect(const EffectContext& context, BattleHero& target) const override {
    FireAt(context, HeroTarget(target));
  }
  void DoEffect(const EffectContext& context, int32_t posX, int32_t posZ) const override {
    FireAt(context, PositionTarget(posX, posZ));
  }

 private:
  // Both forms meet here, so a creature is aimed at through the coordinates in its EffectTarget,
  // just like a position. The row gives only the spell and the hit index; type, speed and create
  // offset are those the other spell holds at present. The bullet still runs under the running
  // cast, not under one for the fired spell.
  static void FireAt(const EffectContext& context, const Shared<EffectTarget>& target) {
    const BattleHero& caster = context.caster;
    const int32_t spellId = context.desc.param1;
    const auto spell = FindBulletSpell(caster, spellId);
    if (!spell)
      return ErrorOne("SpellEffectCreateBulletById.DoEffect caster {0} {1} error spellID {2}", caster, spellId);

    const Fixed64Vector3 direction = Direction(Pos(caster), GameUtils::IntFloatToFixedPos(target->posX, target->posZ));
    Fire(context, *spell, Muzzle(*spell, Pos(caster), direction), target, /*hitIndex=*/context.desc.param2);
  }
};
BRASK_EFFECT(SpellEffectCreateBulletById);

// Sends a bullet of another of the caster's spells a fixed way along a direction. A rotating one comes back.
class SpellEffectCreateBulletPosDir : public SpellEffectBase {
 public:
  // Position and facing are passed as two values because a position has no facing of its own, and
  // FireFor needs both.
  void DoEffect(const EffectContext& context, BattleHero& target) const override {
    TracePair("SpellEffectCreateBulletPosDir.DoEffect caster {0}-{1} target {2}-{3} hitIdx {4}", context.caster, target,
              context.hitIdx);
    FireFor(context, Pos(target), Forward(target));
  }

  // A position serves as its own facing, unnormalised; recorded battles depend on it.
  void DoEffect(const EffectContext& context, int32_t posX, int32_t posZ) const override {
    const Fixed64Vector3 pos = GameUtils::IntFloatToFixedPos(posX, posZ);
    FireFor(context, pos, pos);
  }

 private:
  enum class Heading : int32_t { CasterFacing, OnwardFromTarget, ToTarget };

  // OnwardFromTarget starts at the target and follows the target's facing; the other headings
  // start at the caster. A value outside the enum acts like CasterFacing.
  static void FireFor(const EffectContext& context, const Fixed64Vector3& targetPos,
                      const Fixed64Vector3& targetFacing) {
    const BattleHero& caster = context.caster;
    const Heading heading{context.desc.param3};
    if (heading == Heading::OnwardFromTarget) return FireAlong(context, targetPos, targetFacing);
    const Fixed64Vector3 way = targetPos - Pos(caster);
    // A target that stands on the caster gives no direction to normalise, so the caster's facing
    // is used instead.
    const bool aimed = heading == Heading::ToTarget && !way.IsNearlyZero();
    FireAlong(context, Pos(caster), aimed ? way.Normalized() : Forward(caster));
  }

  static void FireAlong(const EffectContext& context, const Fixed64Vector3& origin, const Fixed64Vector3& direction) {
    BattleHero& caster = context.caster;
    const NewSpellEffectDesc& desc = context.desc;
    const auto spell = FindBulletSpell(caster, desc.param1);
    if (!spell) {
      return ErrorOne("SpellEffectCreateBulletPosDir.DoEffect caster {0}-{1} error spell {2}", caster, desc.param1);
    }

    // The new cast keeps the running cast's sequence number but names the fired spell, so the
    // bullet still belongs to the same cast.
    const auto cast = CastOf(MakeShared<SpellCastParam>(context.castParam.CastSeq), caster, *spell);
    // The new cast does not take this over by itself. Effects such as SpellEffectHeal in its
    // RecordedRate mode read it from the cast and would otherwise use the row's rate.
    cast->transParam = context.castParam.transParam;
    const Fixed64Vector3 start = Muzzle(*spell, origin, direction);
    // The context is rebuilt because Fire takes the cast from it; the old one would bring back the
    // running cast. The way in param4 is counted from the muzzle.
    Fire({context.battle, caster, *cast, context.hitIdx, desc}, *spell, start,
         PositionTarget(Advance(start, direction, desc.param4)), /*hitIndex=*/desc.param2,
         {.hitIndexArriveRotatingPos = desc.param5, .hitIndexRotating = desc.param6});
  }
};
BRASK_EFFECT(SpellEffectCreateBulletPosDir);

// A summon fires a bullet of its creator's, which counts as a new cast of the creator.
class SpellEffectHelpOtherCreateBullet : public SpellEffectBase {
 public:
  void DoEffect(const EffectContext& context, BattleHero& target) const override {
    const NewSpellEffectDesc& desc = context.desc;
    const Ptr<BattleHero> creator = Shooter(context);
    if (!creator) return;
    auto spell = BattleSpellSvc::GetHeroSpell(*creator, desc.param2);
    // The second id is tried only when the creator lacks the first spell. A first spell that
    // exists but has no bullet type leads to the error below, not to the second.
    if (!spell) spell = BattleSpellSvc::GetHeroSpell(*creator, desc.param4);
    if (!spell || spell->bulletType == SpellBulletType::None) {
      return ErrorOne("SpellEffectHelpOtherCreateBullet.DoEffect bulletCaster {0} {1} error spellID {2} {3}", *creator,
                      desc.param2, desc.param4);
    }
    FireFor(*creator, context, *spell, HeroTarget(target), /*hitIndex=*/desc.param3);
  }

  // This form reads each column one place early; recorded battles depend on it.
  void DoEffect(const EffectContext& context, int32_t posX, int32_t posZ) const override {
    const NewSpellEffectDesc& desc = context.desc;
    const Ptr<BattleHero> creator = Shooter(context);
    if (!creator) return;
    const auto spell = BattleSpellSvc::GetHeroSpell(*creator, desc.param1);
    if (!spell) {
      return ErrorOne("SpellEffectHelpOtherCreateBullet.DoEffect bulletCaster {0} {1} error spellID {2}", *creator,
                      desc.param1);
    }
    FireFor(*creator, context, *spell, PositionTarget(posX, posZ), /*hitIndex=*/desc.param2);
  }

 private:
  // A row whose param1 is not 1 and a caster without a creator end the same way: one error line
  // and no shooter, on which both forms stop.
  static Ptr<BattleHero> Shooter(const EffectContext& context) {
    constexpr int32_t kForCreator = 1;
    if (context.desc.param1 == kForCreator && context.caster.creator) return context.caster.creator;
    ErrorOne("SpellEffectHelpOtherCreateBullet.DoEffect error bulletCaster {0} {1}", context.caster);
    return nullptr;
  }

  // Splits the roles: the creator owns the bullet and its cast, while the start and the direction
  // are taken from where the summon stands.
  static void FireFor(BattleHero& creator, const EffectContext& context, BattleSpell& spell,
                      const Shared<EffectTarget>& target, int32_t hitIndex) {
    BattleHero& summon = context.caster;
    // Made from the battle and not from the running sequence number, which is what makes it a new
    // cast.
    const auto cast = CastOf(MakeShared<SpellCastParam>(context.battle), creator, spell);
    const Fixed64Vector3 direction = Direction(Pos(summon), GameUtils::IntFloatToFixedPos(target->posX, target->posZ));
    const auto bullet = Fire({context.battle, creator, *cast, context.hitIdx, context.desc}, spell,
                             Muzzle(spell, Pos(summon), direction), target, hitIndex);
    // Fire knows only the creator as the caster, so the summon that the bullet left from is noted
    // on the bullet once it exists.
    bullet->_srcHero = &summon;
  }
};
BRASK_EFFECT(SpellEffectHelpOtherCreateBullet);

}  // namespace Brask
