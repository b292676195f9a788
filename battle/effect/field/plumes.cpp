// Plumes: standing fields that sweeps lay, and that fly back to their caster as piercing bullets.
#include <algorithm>
#include <vector>

#include "battle/ai/body.h"
#include "battle/damage/bullet/bullet_control.h"
#include "battle/damage/effect/hurt_steps.h"
#include "battle/damage/state/bullet.h"
#include "battle/effect/field/magic_field.h"
#include "battle/effect/spell_steps.h"
#include "battle/effect/summon/summon_steps.h"
#include "battle/hero/battle_hero_ext.h"
#include "battle/hero/rules/hero_queries.h"
#include "battle/hero/rules/hero_state_svc.h"
#include "battle/hero/state/battle_hero.h"
#include "battle/hero/state/hero_enums.h"
#include "battle/host/battle_log.h"
#include "battle/host/rules/sign_svc.h"
#include "battle/host/state/battle_obj.h"
#include "battle/host/state/host_enums.h"
#include "battle/spell/book/spell_queries.h"
#include "battle/spell/effect/effect.h"
#include "battle/spell/effect/effect_instance.h"
#include "battle/spell/state/battle_spell.h"
#include "battle/spell/state/cast_param.h"
#include "battle/spell/state/spell_enums.h"
#include "battle/spell/target/shapes.h"
#include "battle/spell/target/target_list.h"
#include "battle/spell/target/target_select.h"
#include "config/battle/monster_base_desc.h"
#include "config/battle/spell_effect_desc.h"
#include "core/base/arith.h"
#include "core/containers/slot_map.h"
#include "core/math/fixed64.h"
#include "core/math/fixed64_vector3.h"
#include "core/math/game_utils.h"
#include "core/math/int_position.h"

namespace Brask {
namespace {

// The wanted point, or the first around it that is on the map and clear of other plumes.
Fixed64Vector3 GetSummonPos(const BattleObj& battle, const MonsterBaseDesc& plume, const Fixed64Vector3& wanted) {
  // The search covers 9 rings of 9 facings, 81 points at most, with the rings one model radius
  // apart.
  constexpr int32_t kRings = 9;
  constexpr int32_t kAngleStep = 40;
  // The radius is in thousandths while positions are in map units, so the square of two radii is
  // divided by a million. A radius of 500 gives 4 * 250000 / 1000000 = 1, which is one map unit
  // between centres.
  const Fixed64 spacingSqr = Fixed64(4 * plume.modelRadius * plume.modelRadius) / 1'000'000;
  const auto isFree = [&](const Fixed64Vector3& point) {
    // A living creature of the same row blocks the point, whoever laid it. The comparison is
    // strict, so two plumes may just touch.
    const auto isInTheWay = [&](Ptr<BattleHero> other) {
      return other->DescId == plume.monsterBaseId && !BattleHeroExt::IsDead(*other) &&
             (AIBody::Pos(*other) - point).SqrMagnitude() < spacingSqr;
    };
    return std::ranges::none_of(battle.creatures, isInTheWay) && AIBody::IsOnMap(battle, point);
  };

  if (isFree(wanted)) return wanted;
  // Near rings come first, and facing 0 first within a ring, so equal battle states give equal
  // places. With a plume standing exactly on the wanted point, ring 1 is only one radius away and
  // fails throughout; ring 2 is the first that can pass.
  for (int32_t ring = 1; ring <= kRings; ++ring) {
    for (int32_t facing = 0; facing < 360; facing += kAngleStep) {
      const Fixed64Vector3 point = AIBody::OffsetPoint(wanted, facing, ring * plume.modelRadius);
      if (isFree(point)) return point;
    }
  }
  // With every point taken the plume is still laid, even if it overlaps another or lies off the
  // map.
  return wanted;
}

void LayPlume(const EffectContext& context, const MonsterBaseDesc& plume, const Fixed64Vector3& wanted) {
  const Fixed64Vector3 point = GetSummonPos(context.battle, plume, wanted);
  // A row without a positive survive time must become Endless here, because an order with 0 would
  // end at its first update. Centre and place are the same point, as the plume is not meant to
  // move.
  const MagicFieldOrder order{.monsterId = plume.monsterBaseId,
                              .summonPos = point,
                              .centerPos = point,
                              .target = &context.caster,
                              .survieTime = plume.surviveTime >= 1 ? plume.surviveTime : MagicFieldOrder::Endless};
  SpellEffectMagicField::DoSummonMagicField(context.battle, context.caster, context.castParam, order);
}

// Both the sweep and the flying plume strike through here, so their rows must keep param2 as the
// rate of a first strike and param3 as that of a repeated one.
void Strike(const EffectContext& context, BattleHero& enemy, bool struckBefore) {
  const int32_t rate = struckBefore ? context.desc.param3 : context.desc.param2;
  HurtSteps::DealDamage(context, enemy, {.rate = rate});
}

}  // namespace

// Sweeps a fan of rectangles, and lays a plume at the end of each.
class SpellEffectXYSectorSendPlume : public SpellEffectBase {
 public:
  void DoEffect(const EffectContext& context, BattleHero& target) const override {
    BattleHero& caster = context.caster;
    const auto plume = MonsterBaseDescMgr::Instance().GetConfig(context.desc.param1);
    if (!plume) return;

    const int32_t length = context.desc.param6;
    // The enemies are gathered once for all sweeps. One killed by an early sweep stays in this
    // list, which is why GetRectHero tests for death again.
    const HeroList enemies = BattleHeroSvc::GetAliveEnemy(context.battle, caster);
    // Shared by all sweeps of the cast, so an enemy standing where two rectangles overlap takes
    // the param2 rate first and the param3 rate after that.
    SlotSet<uint32_t> struck;
    for (const int32_t facing : SweepFacings(context, target)) {
      // Facings and shape angles turn in opposite directions and start a quarter turn apart:
      // facing 0 becomes 90, 90 becomes 0, and 180 becomes 270.
      const int32_t angle = (450 - facing) % 360;
      for (const auto enemy :
           GetRectHero(BattleHeroExt::GetPosition(caster), angle, length, 2 * plume->modelRadius, enemies)) {
        Strike(context, *enemy, !struck.Add(enemy->objId));
      }
      // The plume is laid whether or not the sweep struck anyone.
      LayPlume(context, *plume, AIBody::OffsetPoint(AIBody::Pos(caster), facing, length));
    }
  }

 private:
  // A single sweep points at the target; a fan is centred on the caster's facing.
  static std::vector<int32_t> SweepFacings(const EffectContext& context, const BattleHero& target) {
    const BattleHero& caster = context.caster;
    const int32_t count = context.desc.param4;
    // A count of 0 or less also gives one sweep, which keeps the division by count - 1 below from
    // meeting zero.
    if (count < 2) {
      const Fixed64Vector3 way = AIBody::Pos(target) - AIBody::Pos(caster);
      return {way.IsNearlyZero() ? caster.facing : GameUtils::Vec3ToFacing(way).AsInt()};
    }
    const int32_t opening = context.desc.param5;
    // Facing 10 with an opening of 120 starts at 310, held as 670; four sweeps then face 310, 350,
    // 30 and 70. The second 360 keeps the sums from going negative when the opening is negative,
    // down to -360.
    const int32_t first = (caster.facing - opening / 2 + 360) % 360 + 360;
    std::vector<int32_t> facings;
    // Both edges of the fan get a sweep, so an opening of 360 makes the first and last facing the
    // same.
    for (int32_t i = 0; i < count; ++i) facings.push_back((first + Div(i * opening, count - 1)) % 360);
    return facings;
  }

  // The list is taken by value, so trimming it for one sweep leaves the caller's list whole for
  // the next.
  static HeroList GetRectHero(Vector3IntFloat start, int32_t angle, int32_t length, int32_t width, HeroList enemies) {
    const auto touches = Shape::Rect::StartingAt(start, angle, width, length);
    KeepIf(enemies, [&](const BattleHero& enemy) { return !BattleHeroExt::IsDead(enemy) && touches(enemy); });
    return enemies;
  }
};
BRASK_EFFECT(SpellEffectXYSectorSendPlume);

// Ends each visible plume, and starts a bullet from its place toward the caster.
class SpellEffectXYTakeBackPlume : public SpellEffectBase {
 public:
  void DoEffect(const EffectContext& context, BattleHero&) const override {
    const NewSpellEffectDesc& desc = context.desc;
    BattleHero& caster = context.caster;
    const int32_t spellId = desc.param2 >= 1 ? desc.param2 : context.castParam.SpellId();
    const auto spell = BattleSpellSvc::GetHeroSpell(caster, spellId);
    // This is checked before any plume is touched, so a bad spell leaves them all standing.
    if (!spell || spell->bulletType == SpellBulletType::None) {
      BattleLogExtension::Error(context.battle,
                                "SpellEffectXYTakeBackPlume.DoEffectInner caster {0}-{1} error spell {2}", caster.objId,
                                caster.DescId, spellId);
      return;
    }

    HeroList plumes = SummonSteps::LivingSummons(caster, desc.param1);
    KeepIf(plumes, [](const BattleHero& plume) { return !HeroStateSvc::IsInState(plume, HeroStateID::HideShow); });
    for (const auto plume : plumes) {
      // The plume is only marked to end, so its position can still be read for the bullet below.
      // It is spent even if no bullet can be created.
      plume->survieTime = 0;
      const auto cast = SpellSteps::NewSubCast(context, *spell);
      const auto home = TargetSelectSvc::BattleHeroToEffectTarget(&caster, EffectTargetType::None);
      const auto bullet =
          BattleSpellBulletControl::CreateBullet(context.battle, caster, spell->bulletType, spell->bulletSpeed,
                                                 AIBody::LivePos(*plume), *home, *spell, *cast, desc.param3);
      if (!bullet) continue;
      // One hit is handled at the plume's own place, with no target hero, before the bullet has
      // moved.
      BattleSpellBulletControl::BulletHitTargetOnPos(context.battle, caster, *bullet, nullptr, plume->posX, plume->posZ,
                                                     bullet->_hitIndex);
    }
  }
};
BRASK_EFFECT(SpellEffectXYTakeBackPlume);

// What a flying plume does in every frame. A sign on each enemy that it strikes keeps it from striking twice.
class SpellEffectXYPlumeFrameLogic : public SpellEffectBase {
 public:
  void DoEffect(const EffectContext& context, BattleHero&) const override {
    const auto bullet = context.castParam.bullet;
    if (!bullet) {
      BattleLogExtension::Error(context.battle, "SpellEffectXYPlumeFrameLogic.DoEffect error spell {0}",
                                context.castParam.SpellId());
      return;
    }
    // Land sets this flag, so a bullet that has already landed neither strikes again nor lays a
    // second plume.
    if (bullet->_needDestroy) return;

    // Striking comes before landing, so enemies near the end point are still struck in the frame
    // of arrival.
    StrikeThoseNear(context, bullet->_spell->DescId);
    if (context.desc.param4 >= 1 && HasArrived(*bullet)) Land(context, *bullet);
  }

 private:
  static void StrikeThoseNear(const EffectContext& context, int32_t markId) {
    constexpr int32_t kMarkTime = 4000;
    HeroList near = BattleHeroSvc::GetAliveEnemy(context.battle, context.caster);
    KeepIf(near, Shape::Circle{*context.castParam.selectPosition, context.desc.param1});
    const uint32_t marker = BattleSignSvc::GetSignCreatorId(context.battle, context.castParam, SignCreateType::Bullet);
    for (const auto enemy : near) {
      // The mark is looked up by this bullet and spell together, so other plumes of the same spell
      // may still strike the enemy.
      if (BattleSignSvc::GetSign(*enemy, marker, markId)) continue;
      // This must be read before AddSign, or the bullet's own mark would count as another's. Of
      // two plumes crossing one enemy, the first strikes at the param2 rate and the second at
      // param3.
      const bool struckByAnother = static_cast<bool>(BattleSignSvc::GetSignBySignId(*enemy, markId));
      BattleSignSvc::AddSign(*enemy, SignCreateType::Bullet, marker, markId, kMarkTime, 1);
      Strike(context, *enemy, struckByAnother);
    }
  }

  static bool HasArrived(const BattleBulletObj& bullet) {
    const Fixed64Vector3 end = GameUtils::IntFloatToFixedPos(bullet._attackTarget->posX, bullet._attackTarget->posZ);
    return (*bullet._pos - end).SqrMagnitude() < bullet._hitDistanceSqr;
  }

  static void Land(const EffectContext& context, BattleBulletObj& bullet) {
    // Set before the row is looked up, so the bullet ends even when there is no plume to lay.
    bullet._needDestroy = true;
    const auto plume = MonsterBaseDescMgr::Instance().GetConfig(context.desc.param4);
    if (!plume) return;
    const Vector3IntFloat place = *context.castParam.selectPosition;
    LayPlume(context, *plume, GameUtils::IntFloatToFixedPos(place.x, place.z));
    // The traced place is the wanted one; LayPlume may have moved the plume aside from it.
    BATTLE_TRACE(context.battle,
                 "SpellEffectXYPlumeFrameLogic.DoEffect caster {0}-{1} create magicField {2} pos {3} {4}",
                 context.caster.objId, context.caster.DescId, plume->monsterBaseId, place.x, place.z);
  }
};
BRASK_EFFECT(SpellEffectXYPlumeFrameLogic);

}  // namespace Brask
