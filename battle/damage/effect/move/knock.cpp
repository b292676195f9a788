// Knock-backs, pushes and knock-ups.
#include <algorithm>

#include "battle/ai/behavior/hero_behavior.h"
#include "battle/ai/move/position_search.h"
#include "battle/buff/rules/buff_creator.h"
#include "battle/buff/state/battle_buff.h"
#include "battle/damage/effect/effect_geometry.h"
#include "battle/damage/effect/effect_log.h"
#include "battle/damage/effect/hurt_steps.h"
#include "battle/damage/effect/move/move_steps.h"
#include "battle/damage/state/bullet.h"
#include "battle/hero/hero_body_manager.h"
#include "battle/hero/rules/hero_queries.h"
#include "battle/host/rules/battle_map_svc.h"
#include "battle/host/rules/sign_svc.h"
#include "battle/spell/book/spell_queries.h"
#include "battle/spell/effect/effect_instance.h"
#include "battle/spell/state/battle_spell.h"
#include "battle/spell/state/cast_param.h"
#include "battle/spell/target/area_select.h"
#include "battle/spell/target/target_list.h"
#include "config/battle/spell_effect_desc.h"
#include "core/base/arith.h"

namespace Brask {

using namespace EffectGeometry;
using namespace EffectLog;
using namespace MoveSteps;

namespace {

// What an effect logs when its target is immune to it.
struct SkipLines {
  std::string_view immuneBeDown;
  std::string_view immuneBeForceMove;
};

// TracePair fills {0} to {3} from the caster and the target, so a new line must keep that order.
constexpr SkipLines kKnockBackSkips{
    "SpellEffectKnockBack.DoEffectInner caster {0}-{1} target {2}-{3} skip effect by ImmuneBeDown state",
    "SpellEffectKnockBack.DoEffectInner caster {0}-{1} target {2}-{3} skip effect by ImmuneBeForceMove state"};
constexpr SkipLines kKnockFlySkips{
    "SpellEffectKnockFly.DoEffectInner caster {0}-{1} target {2}-{3} skip effect by ImmuneBeDown state",
    "SpellEffectKnockFly.DoEffectInner caster {0}-{1} target {2}-{3} skip effect by ImmuneBeForceMove state"};

// A knock over no distance is a knock-down, and has its own immunity. A negative distance meets neither.
bool ShrugsOff(const SkipLines& lines, const BattleHero& caster, BattleHero& target, int32_t distance) {
  if (distance == 0 && HeroStateSvc::ImmuneBeDown(target)) {
    TracePair(lines.immuneBeDown, caster, target);
    return true;
  }
  if (distance > 0 && HeroStateSvc::ImmuneBeForceMove(target)) {
    TracePair(lines.immuneBeForceMove, caster, target);
    return true;
  }
  return false;
}

// Makes no immunity check, so a caller that respects immunity has to test for it first, as
// PushEnemy does. The move takes 300 ms whatever the distance, and the buff is created with a
// duration of 1000 ms.
void KnockBackAndStagger(const EffectContext& context, BattleHero& hero, const Fixed64Vector3& direction,
                         int32_t distance) {
  constexpr int32_t kKnockMs = 300;
  constexpr int32_t kStaggerBuffId = 111;
  constexpr int32_t kStaggerMs = 1000;
  const Vec3Ref pos = AIHeroMoveSvc::CalcValidKnockBackTargetPos(hero, direction, distance);
  KnockBack(context.caster, context.castParam, hero, pos, kKnockMs);
  SpellBuffCreator::CreateBuff(context.battle, context.caster, hero, kStaggerBuffId, /*buffLevel=*/1, /*addLayer=*/1,
                               kStaggerMs, &context.castParam, context.hitIdx);
}

}  // namespace

class SpellEffectKnockBack : public SpellEffectOnTarget {
 public:
  void DoEffectInner(const EffectContext& context, BattleHero& target) const override {
    const NewSpellEffectDesc& desc = context.desc;
    TracePair("SpellEffectKnockBack.DoEffectInner caster {0}-{1} target {2}-{3}", context.caster, target);
    // Immunity is judged by param1 as configured, not by the distance worked out below. A param1
    // of 0 therefore tests the knock-down immunity even if param4 leads to a real distance.
    if (ShrugsOff(kKnockBackSkips, context.caster, target, desc.param1)) return;

    const int32_t distance = KnockDistance(context, target);
    // Ends knocks that have nowhere to go: a fixed distance of 0, a caster without a normal
    // attack, or a target that is already as far away as it should be.
    if (distance < 1) return;
    const Vec3Ref pos = AIHeroMoveSvc::CalcValidKnockBackTargetPos(target, KnockDirection(context, target), distance);

    int32_t timeMs = desc.param2;
    // This takes param2 as it is, before a speed in param5 can replace the time used for the knock
    // itself.
    if (timeMs > 0) target.MapActor->ForceSetPhsicsSyncEndTime(timeMs);
    if (const int32_t speed = desc.param5; speed > 0) {  // Thousandths per millisecond.
      const Vector3IntFloat end = GameUtils::FixedToIntFloat(*pos);
      // The time is taken from the spot the search returned, not from the distance asked for, so a
      // shortened knock also ends sooner. A way of 3000 at speed 10 takes 300 ms, and fractions
      // are cut.
      timeMs = BattleMapSvc::GetDistance(end.x, end.z, target.posX, target.posZ) / speed;
    }
    KnockBack(context.caster, context.castParam, target, pos, timeMs);
  }

 private:
  // The order is part of the configuration, because param3 is cast straight to these values. Add
  // new ones at the end. The same holds for Reach and param4.
  enum class Heading : int32_t {
    FromCaster,
    CasterFacing,
    Sideways,
    FromAim,
    SideFacingForEnemies,
    ToBuffCaster,
    SideFacing,
  };
  enum class Reach : int32_t { Fixed, ToDistance, ToAttackRange, ToBulletAim, ToBuffCaster };

  // Direction and distance are chosen separately, by param3 and param4, so any pairing can be
  // configured. A heading that can't be worked out ends in the fixed forward at the bottom.
  static Fixed64Vector3 KnockDirection(const EffectContext& context, const BattleHero& target) {
    const BattleHero& caster = context.caster;
    switch (Heading{context.desc.param3}) {
      // Two creatures on the same spot have no direction between them, so the caster's forward is
      // used.
      case Heading::FromCaster: return Pos(target) == Pos(caster) ? Forward(caster) : Direction(caster, target);
      case Heading::CasterFacing: return Forward(caster);
      case Heading::Sideways: {
        // Turns a quarter from the caster's facing toward the side the target is on. Facing 30
        // with the target at 60 gives 120, and facing 60 with the target at 30 gives 330. Adding
        // 360 keeps the remainder from going negative.
        const int32_t turn = caster.facing < FacingOf(Pos(target) - Pos(caster)) ? 90 : -90;
        return GameUtils::FacingToVec3((caster.facing + turn + 360) % 360);
      }
      case Heading::FromAim: {
        const Fixed64Vector3 aim = AimPos(context.castParam);
        // A target standing exactly on the aim has no direction away from it and gets the fixed
        // forward.
        if (aim != RoundedPos(target)) return Direction(aim, RoundedPos(target));
        break;
      }
      case Heading::SideFacingForEnemies:
        if (!BattleHeroSvc::CheckIsFriend(caster, target)) return GameUtils::FacingToVec3(caster.initFacing);
        break;
      case Heading::ToBuffCaster:
        // This heading pulls: it runs from the target to the buff's caster. Together with
        // Reach::ToBuffCaster the distance asked for is the whole way there.
        if (const auto buff = context.castParam.Buff()) return Direction(target, *buff->caster);
        break;
      case Heading::SideFacing: return GameUtils::FacingToVec3(caster.initFacing);
      default: break;
    }
    return Fixed64Vector3::forward;
  }

  static int32_t KnockDistance(const EffectContext& context, const BattleHero& target) {
    const SpellCastParam& cast = context.castParam;
    const int32_t distance = context.desc.param1;
    switch (Reach{context.desc.param4}) {
      // Pushes the target out until it is param1 away from the caster. With a param1 of 3000, a
      // target 1000 away is pushed 2000, while one 3500 away gives -500 and is left alone.
      case Reach::ToDistance: return distance - Apart(context.caster, target);
      case Reach::ToAttackRange: return DistanceToAttackRange(context.caster, target);
      case Reach::ToBulletAim: {
        if (!cast.bullet) return distance;
        const EffectTarget& aim = *cast.bullet->_attackTarget;
        // The distance between the target and the bullet's aim. Without a bullet param1 is used.
        return BattleMapSvc::GetDistance(aim.posX, aim.posZ, target.posX, target.posZ);
      }
      case Reach::ToBuffCaster: return cast.Buff() ? Apart(*cast.Buff()->caster, target) : distance;
      default: return distance;
    }
  }

  // 0 for a caster without a normal attack.
  static int32_t DistanceToAttackRange(const BattleHero& caster, const BattleHero& target) {
    const auto normal = std::find_if(caster.spellList.begin(), caster.spellList.end(), [](Ptr<BattleSpell> spell) {
      return spell->CategoryParam == SpellCategoryParam::Normal;
    });
    if (normal == caster.spellList.end()) return 0;

    const auto casting = caster.spellCastingInst._castingSpell;
    // A spell being cast can override the range with its own special distance, if that is at least
    // 1. Otherwise the range of the first normal attack in the list counts. A range of 4000 and a
    // target 1500 away give 2500, and a target beyond the range gives a negative number, which
    // means no knock.
    const int32_t range = casting && casting->specialEffectMaxDist >= 1
                              ? casting->specialEffectMaxDist
                              : BattleSpellSvc::GetSpellMaxDist(caster, **normal, /*isTestCast=*/false);
    return range - Apart(caster, target);
  }
};
BRASK_EFFECT(SpellEffectKnockBack);

// Knocks back every enemy, immune or not, whoever the target is. The more they weigh, the shorter the way.
class SpellEffectBossKnockBack : public SpellEffectOnTarget {
 public:
  void DoEffectInner(const EffectContext& context, BattleHero&) const override {
    BattleHero& caster = context.caster;
    const NewSpellEffectDesc& desc = context.desc;
    const HeroList enemies = BattleHeroSvc::GetAliveEnemy(context.battle, caster);

    // Each enemy counts once, the body count comes on top, and every Guard adds 2 more. Four
    // enemies with a body count of 1 and one Guard among them weigh 7.
    int32_t weight = Count(enemies) + HeroBodyManager::FilterHeroListBodyCount(enemies, desc);
    for (const Ptr<BattleHero> enemy : enemies) {
      if (enemy->profType == ProfType::Guard) weight += 2;
    }
    // The distance doesn't fall below param3. With a param1 of 5000, a param2 of 300 and a weight
    // of 7 it is 2900. All enemies are pushed equally far and in the same direction, so they keep
    // their formation as far as the search allows.
    const int32_t distance = std::max(desc.param1 - desc.param2 * weight, desc.param3);
    const Fixed64Vector3 direction = GameUtils::FacingToVec3(desc.param4 == 1 ? caster.initFacing : caster.facing);
    for (const Ptr<BattleHero> enemy : enemies) KnockBackAndStagger(context, *enemy, direction, distance);
  }
};
BRASK_EFFECT(SpellEffectBossKnockBack);

// A wave in front of the caster that reaches further with each hit, and pushes each creature once.
class SpellEffectXianglongPush : public SpellEffectOnTarget {
 public:
  void DoEffectInner(const EffectContext& context, BattleHero& target) const override {
    BattleHero& caster = context.caster;
    TracePair("SpellEffectXianglongPush.DoEffectInner caster {0}-{1} target {2}-{3}", caster, target);

    // With a param1 of 1500, hit index 1 reaches 1500 and index 2 reaches 3000.
    const int32_t radius = context.hitIdx * context.desc.param1;
    for (const Ptr<BattleHero> hero : SelectTargetList(context.battle, caster, radius, context.desc.param2)) {
      // Every creature selected is signed before it is pushed, including one whose immunity then
      // holds it in place, so later hits pass it over while the sign lasts. The sign carries the
      // caster's id, so another caster's wave doesn't count.
      BattleSignSvc::AddSign(*hero, SignCreateType::Caster, caster.objId, PushSignId, PushSignMs, /*count=*/1);
      if (hero->heroType == HeroType::MagicField) {
        PushField(context, *hero);
      } else {
        PushEnemy(context, *hero);
      }
    }
  }

 private:
  static constexpr int32_t PushSignId = 3120041;
  static constexpr int32_t PushSignMs = 2000;

  static bool AlreadyPushed(const BattleHero& caster, const BattleHero& hero) {
    return static_cast<bool>(BattleSignSvc::GetSign(hero, caster.objId, PushSignId));
  }

  static HeroList SelectTargetList(BattleObj& battle, BattleHero& caster, int32_t radius, int32_t angle) {
    HeroList heroes = BattleHeroSvc::GetAliveEnemy(battle, caster);
    for (const Ptr<BattleHero> summon : caster.summons) {
      const bool circlesOwner = summon->aiData._magicFieldMoveType == MagicFieldMoveType::MoveRoundOwner;
      // The caster's own fields can be pushed as well, but not those that circle it, since
      // PushField would replace that movement with its own.
      if (summon->heroType == HeroType::MagicField && !circlesOwner) heroes.push_back(summon);
    }
    // Creatures already pushed are dropped before the sector is selected, so they can't take part
    // in it.
    KeepIf(heroes, [&](const BattleHero& hero) { return !AlreadyPushed(caster, hero); });

    // The sector needs a point to look toward, and one step ahead of the caster gives its current
    // facing.
    const Vector3IntFloat ahead = GameUtils::FixedToIntFloat(Pos(caster) + Forward(caster));
    TargetSelectSvc::SelectSector(battle, caster, nullptr, ahead, radius, angle, heroes);
    return heroes;
  }

  // The field drifts there by itself, and keeps the buff for as long as that takes.
  static void PushField(const EffectContext& context, BattleHero& field) {
    const int32_t buffId = context.desc.param5;
    const Vec3Ref pos =
        AIHeroMoveSvc::CalcValidKnockBackTargetPos(field, Direction(context.caster, field), context.desc.param4);
    field.aiData._magicFieldMoveType = MagicFieldMoveType::MoveToTarget;
    field.aiData._targetMovePos = pos;
    // The drift is already set at this point, so a field moves even when no buff is configured.
    if (buffId <= 0) return;

    const int32_t distance = Fixed64Vector3::Distance(*pos, Pos(field)).AsThousandths();
    // Distance and speed are both in thousandths, the speed per second, hence the factor for
    // milliseconds. A way of 3000 at speed 1500 gives a buff of 2000 ms.
    const int32_t driftMs = Div(distance * 1000, BattleHeroExt::GetMoveSpeed(field));
    SpellBuffCreator::CreateBuff(context.battle, context.caster, field, buffId, context.castParam.SpellLevel(),
                                 /*addLayer=*/1, driftMs, &context.castParam, context.hitIdx);
  }

  static void PushEnemy(const EffectContext& context, BattleHero& enemy) {
    const Fixed64Vector3 direction = Direction(context.caster, enemy);
    // Immunity prevents only the knock and its buff. The damage below is still dealt if param6 is
    // at least 1.
    if (!HeroStateSvc::ImmuneBeForceMove(enemy)) KnockBackAndStagger(context, enemy, direction, context.desc.param3);
    if (const int32_t rate = context.desc.param6; rate >= 1) HurtSteps::DealDamage(context, enemy, {.rate = rate});
  }
};
BRASK_EFFECT(SpellEffectXianglongPush);

// Throws the target through the air.
class SpellEffectKnockFly : public SpellEffectOnTarget {
 public:
  void DoEffectInner(const EffectContext& context, BattleHero& target) const override {
    TracePair("SpellEffectKnockFly.DoEffectInner caster {0}-{1} target {2}-{3} param {4}", context.caster, target,
              context.desc.param1);
    // A target in a move action is left alone before its immunity is looked at, so no skip line is
    // logged for it.
    if (AIHeroBehavior::CheckInMoveAction(target) || !TakesHold(context, target)) return;
    if (const Vec3Ref pos = Landing(context, target)) {
      Jump(context.caster, context.castParam, target, pos, /*timeMs=*/context.desc.param3);
    }
  }

 private:
  // TakesHold uses the first and last values as the bounds of param1, so a mode added after
  // BeforeCaster has to move the upper bound too.
  enum class Mode : int32_t { FromAim, FromCaster, Scatter, ToCaster, BeforeCaster };

  static bool TakesHold(const EffectContext& context, BattleHero& target) {
    const NewSpellEffectDesc& desc = context.desc;
    const Mode mode{desc.param1};
    if (mode < Mode::FromAim || mode > Mode::BeforeCaster) return false;
    if (mode != Mode::BeforeCaster) return !ShrugsOff(kKnockFlySkips, context.caster, target, desc.param2);

    // BeforeCaster doesn't use param2 as a distance, so a distance of 1 is passed to have the
    // immunity to forced moves tested. A negative param4 turns the effect off.
    if (desc.param4 >= 0) return !ShrugsOff(kKnockFlySkips, context.caster, target, /*distance=*/1);
    TracePair("SpellEffectKnockFly.DoEffectInner caster {0}-{1} target {2}-{3} param4 {4} < 0", context.caster, target,
              desc.param4);
    return false;
  }

  static Vec3Ref Landing(const EffectContext& context, BattleHero& target) {
    BattleHero& caster = context.caster;
    const auto trace = [&](std::string_view operation) {
      TracePair("SpellEffectKnockFly.{4} caster {0}-{1} target {2}-{3}", caster, target, operation);
    };
    // For the four modes that use this, param2 is the length of the flight, and only the direction
    // differs.
    const auto along = [&](const Fixed64Vector3& direction) {
      return AIHeroMoveSvc::CalcValidFlyJumpTargetPos(target, direction, context.desc.param2);
    };

    switch (Mode{context.desc.param1}) {
      case Mode::FromAim:
        trace("KonckFlyCastPosCircile");
        return along(Direction(AimPos(context.castParam), Pos(target)));
      case Mode::FromCaster: trace("KonckFlyTargetDir"); return along(Direction(caster, target));
      case Mode::Scatter: trace("KonckFlyCastPosCircileRandom"); return along(DrawDirection(context, target));
      // The same two creatures as in FromCaster but the other way round, so the target flies
      // toward the caster.
      case Mode::ToCaster: trace("KonckFlyToCaster"); return along(Direction(target, caster));
      case Mode::BeforeCaster:
        trace("KonckFlyToCasterNear");
        // param4 is capped at 180: 250 becomes 180, and 90 stays as it is.
        return AIHeroMoveSvc::CalcValidPosForwardCasterToTarget(caster, target, std::min(context.desc.param4, 180));
      default: return nullptr;
    }
  }

  static Fixed64Vector3 DrawDirection(const EffectContext& context, const BattleHero& target) {
    constexpr Fixed64 kHalf = Fixed64::FromThousandths(500);
    constexpr int32_t kSpread = 10;
    SRandom& random = context.battle.Random;
    // The target's position is shifted before the direction is taken, so the flight angle varies
    // but not its length. A draw of 0.2 gives a shift of 3 and a draw of 0.9 gives -4. The draws
    // come from the battle's shared random source, and separate statements fix their order, x
    // before z, which replaying a battle depends on.
    const Fixed64 shiftX = (kHalf - random.NextFloat()) * kSpread;
    const Fixed64 shiftZ = (kHalf - random.NextFloat()) * kSpread;
    random.Next(4000);  // Unused; recorded battles depend on the draw.
    return Direction(AimPos(context.castParam), RoundedPos(target) + Fixed64Vector3(shiftX, 0, shiftZ));
  }
};
BRASK_EFFECT(SpellEffectKnockFly);

}  // namespace Brask
