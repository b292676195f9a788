// Buff effects that fire the bullets of one of their caster's spells at each run.
#include <algorithm>
#include <string_view>

#include "battle/buff/effect/buff_effect_base.h"
#include "battle/buff/state/battle_buff.h"
#include "battle/damage/bullet/bullet_control.h"
#include "battle/damage/pre_cast.h"
#include "battle/hero/battle_hero_ext.h"
#include "battle/hero/rules/hero_queries.h"
#include "battle/host/battle_log.h"
#include "battle/host/rules/battle_map_svc.h"
#include "battle/host/state/battle_obj.h"
#include "battle/spell/book/spell_queries.h"
#include "battle/spell/effect/effect_instance.h"
#include "battle/spell/state/battle_spell.h"
#include "battle/spell/state/cast_param.h"
#include "battle/spell/target/filter_type.h"
#include "battle/spell/target/target_filter.h"
#include "battle/spell/target/target_order.h"
#include "battle/spell/target/target_select.h"
#include "battle/world/map/ai_map_actor.h"
#include "config/battle/spell_effect_desc.h"
#include "core/math/game_utils.h"

namespace Brask {
namespace {

// None, with an error line, unless the buff's caster has the row's spell and that fires bullets.
Ptr<BattleSpell> BulletSpellOf(const BuffEffectContext& context, std::string_view errorLine) {
  // The spell is looked up on the buff's caster, not on its owner. A spell that is absent and one
  // without bullets end the same way, with null, and the callers then fire nothing.
  const BattleHero& caster = *context.buff.caster;
  const auto spell = BattleSpellSvc::GetHeroSpell(caster, context.desc.param1);
  if (spell && spell->bulletType != SpellBulletType::None) return spell;
  BattleLogExtension::Error(context.battle, errorLine, caster.objId, caster.DescId, context.desc.param1);
  return nullptr;
}

Fixed64Vector3 PositionOf(const BattleHero& hero) { return *hero.MapActor->WorldPos(); }

// Its facing for a point that it stands on.
Fixed64Vector3 DirectionFrom(const BattleHero& hero, const Fixed64Vector3& point) {
  const Fixed64Vector3 way = point - PositionOf(hero);
  // A vector of almost no length cannot be normalised into a direction, hence the fallback.
  return way.IsNearlyZero() ? GameUtils::FacingToVec3(hero.facing) : way.Normalized();
}

Fixed64Vector3 Muzzle(const BattleHero& origin, const Fixed64Vector3& direction, const BattleSpell& spell,
                      int32_t distance) {
  // The direction is turned by the spell's angle about the zero point, so only its heading
  // changes. The distance is in thousandths: 1500 puts the muzzle 1.5 units from the hero.
  const auto turned = GameUtils::RotateAboutPoint2DDegrees(direction, Fixed64Vector3::zero, -spell.bulletCreateAngle);
  return PositionOf(origin) + turned * distance / 1000;
}

// Builds a cast of its own for the bullet, with the sequence number of the activation but the
// bullet's caster and spell. The activation's cast, which may belong to another spell, is left as
// it is.
Shared<SpellCastParam> CastOf(BattleHero& caster, BattleSpell& spell, const SpellCastParam& activation) {
  const auto cast = MakeShared<SpellCastParam>(activation.CastSeq);
  cast->caster = &caster;
  cast->spellObj = Share(spell);
  return cast;
}

Shared<EffectTarget> PositionTarget(const Vector3IntFloat& point) {
  return MakeShared<EffectTarget>(EffectTargetType::Position, nullptr, point.x, point.z);
}

}  // namespace

// Fires at creatures, or at the point that the caster's running cast is aimed at.
class BuffEffectBuffCreateBullet : public BuffEffectBase {
 public:
  void DoEffectInner(const BuffEffectContext& context, SpellCastParam& castParam, int32_t) const override {
    const auto spell =
        BulletSpellOf(context, "BuffEffectBuffCreateBullet.DoEffectInner caster {0}-{1} error spell {2}");
    if (!spell) return;
    const auto startHero = StartHero(context, castParam);
    // Null when the start is the trigger's target but the activation has no trigger, or the
    // trigger has no target.
    if (!startHero) return;

    const HeroList targets = Targets(context, castParam, *startHero);
    for (const Ptr<BattleHero> hero : targets) {
      const auto target = TargetSelectSvc::BattleHeroToEffectTarget(hero, EffectTargetType::None);
      CreateBulletToTarget(context, *startHero, *target, *spell, castParam);
    }

    const auto point = context.buff.caster->spellCastingInst._selectPosition;
    // The aimed point is a fallback for the running cast alone: it counts when that cast has no
    // selected creature or the selected one is dead. Other modes without targets fire nothing.
    if (targets.empty() && Aim{context.desc.param3} == Aim::RunningCast && point) {
      CreateBulletToTarget(context, *startHero, *PositionTarget(*point), *spell, castParam);
    }
  }

  void RemoveEffectInner(const BuffEffectContext& context) const override {
    BattleHero& owner = *context.buff.owner;
    DmgSepllCastCommon::CleanOldInfo(owner, context.buff.objId);
    BATTLE_TRACE(context.battle, "BuffEffectBuffCreateBullet.RemoveEffectInner hero {0}-{1} buff {2}", owner.objId,
                 owner.DescId, context.buff.DescId);
  }

 private:
  enum class Start : int32_t { Owner = 1, TriggerTarget = 2 };
  enum class Aim : int32_t {
    TriggerCaster = 1,
    Owner = 2,
    EnemiesNearOwner = 3,
    AllEnemies = 4,
    RunningCast = 5,
    WeakestFriendlyHero = 6,
  };

  static Ptr<BattleHero> StartHero(const BuffEffectContext& context, const SpellCastParam& castParam) {
    switch (Start{context.desc.param2}) {
      case Start::Owner: return context.buff.owner;
      case Start::TriggerTarget: return castParam.effectTrigger ? castParam.effectTrigger->triggerTarget : nullptr;
      // Any other value starts from the buff's caster.
      default: return context.buff.caster;
    }
  }

  // Turns a missing creature into an empty list, so the caller's loop needs no null check.
  static HeroList ListOf(Ptr<BattleHero> hero) { return hero ? HeroList{hero} : HeroList{}; }

  static HeroList Targets(const BuffEffectContext& context, SpellCastParam& castParam, const BattleHero& startHero) {
    BattleHero& caster = *context.buff.caster;
    switch (Aim{context.desc.param3}) {
      case Aim::TriggerCaster:
        return ListOf(castParam.effectTrigger ? castParam.effectTrigger->triggerCaster : nullptr);
      case Aim::Owner: return {context.buff.owner};
      case Aim::EnemiesNearOwner: return EnemiesNearOwner(context, startHero);
      case Aim::AllEnemies: return BattleHeroSvc::GetAliveEnemy(context.battle, caster);
      case Aim::RunningCast: {
        // The selection was made when the cast began and the creature may have died since.
        // Dropping it here empties the list, which lets the caller turn to the aimed point.
        const auto selected = caster.spellCastingInst._selectHero;
        return ListOf(selected && !BattleHeroExt::IsDead(*selected) ? selected : nullptr);
      }
      case Aim::WeakestFriendlyHero: return ListOf(WeakestFriendlyHero(context, castParam));
      default: return {};
    }
  }

  // Three creatures take part: the enemies are those of the caster, the radius is measured from
  // the owner, and nearness is judged from the start hero.
  static HeroList EnemiesNearOwner(const BuffEffectContext& context, const BattleHero& startHero) {
    const int32_t radius = context.desc.param6;
    const int32_t wanted = context.desc.param7;
    HeroList enemies = BattleHeroSvc::GetAliveEnemy(context.battle, *context.buff.caster);
    std::erase_if(enemies, [&](Ptr<BattleHero> enemy) {
      // The enemy's own radius widens the reach, so touching the circle is enough: 3000 with a
      // model radius of 500 reaches 3500. Squares are compared, which saves a root.
      const int32_t reach = radius + enemy->ModelRadius;  // Its square wraps at 32 bits.
      return BattleMapSvc::GetDistanceSqr(*enemy, *context.buff.owner) > reach * reach;
    });
    // Must come before the cut and the draw below, as both rely on the nearest being first.
    TargetFilterSvc::FilterDistanceNear(startHero, enemies);

    if (wanted != 0) {
      // With 5 enemies in reach, a wanted 3 keeps the nearest three and a wanted 8 keeps all five.
      // A negative number is clamped to 0 and leaves no target.
      enemies.resize(std::clamp(wanted, 0, Count(enemies)));
      return enemies;
    }
    // With one enemy the draw would have no range to choose from. Returning early also uses up no
    // random number.
    if (Count(enemies) < 2) return enemies;
    // The farthest is never drawn; recorded battles depend on it.
    const int32_t choice = context.battle.Random.Next(Count(enemies) - 1);
    return {enemies[choice]};
  }

  // The filter puts the friends in order of hit points, and the first of type `Hero` is taken;
  // weaker creatures of other types are passed over. Null when there is no such friend, and then
  // nothing is fired.
  static Ptr<BattleHero> WeakestFriendlyHero(const BuffEffectContext& context, SpellCastParam& castParam) {
    BattleHero& caster = *context.buff.caster;
    HeroList friends = BattleHeroSvc::GetAliveFriend(context.battle, caster);
    TargetFilterSvc::FilterTarget(context.battle, caster, &context.buff, TargetFliterType::HpLess, 0, friends,
                                  &castParam);
    for (const Ptr<BattleHero> other : friends) {
      if (other->heroType == HeroType::Hero) return other;
    }
    return nullptr;
  }

  static void CreateBulletToTarget(const BuffEffectContext& context, const BattleHero& startHero, EffectTarget& target,
                                   BattleSpell& spell, const SpellCastParam& castParam) {
    const int32_t startDistance = context.desc.param4;
    const int32_t hitIndex = context.desc.param5;
    BattleHero& caster = *context.buff.caster;

    // Without a start distance the bullet leaves from the hero's own place with the height
    // dropped. A positive distance replaces this with a muzzle turned toward the target.
    Fixed64Vector3 start = PositionOf(startHero).OnlyXZ();
    if (startDistance > 0) {
      const Fixed64Vector3 aim = GameUtils::IntFloatToFixedPos(target.posX, target.posZ);
      start = Muzzle(startHero, DirectionFrom(startHero, aim), spell, startDistance);
    }
    // Made anew for each target, so the bullets of one activation do not share a cast.
    const auto cast = CastOf(caster, spell, castParam);
    BattleSpellBulletControl::CreateBullet(context.battle, caster, spell.bulletType, spell.bulletSpeed, Vec3Ref(start),
                                           target, spell, *cast, hitIndex);
  }
};
BRASK_EFFECT(BuffEffectBuffCreateBullet);

// Fires along a direction, at a point a fixed distance away.
class BuffEffectBuffCreateBulletPosDir : public BuffEffectBase {
 public:
  void DoEffectInner(const BuffEffectContext& context, SpellCastParam& castParam, int32_t) const override {
    const auto& [battle, buff, args, desc] = context;
    BattleHero& caster = *buff.caster;
    BATTLE_TRACE(battle, "BuffEffectBuffCreateBulletPosDir.DoEffectInner caster {0}-{1} owner {2}-{3} buff {4}",
                 caster.objId, caster.DescId, buff.owner->objId, buff.owner->DescId, buff.DescId);
    const auto spell =
        BulletSpellOf(context, "BuffEffectBuffCreateBulletPosDir.DoEffect caster {0}-{1} error spell {2}");
    if (!spell) return;

    const Heading heading{desc.param3};
    // Only the owner's facing starts at the owner. Toward the owner, the bullet still leaves from
    // the caster; if the two stand on the same spot, the caster's facing gives the direction.
    const BattleHero& origin = heading == Heading::OwnersFacing ? *buff.owner : caster;
    const Fixed64Vector3 direction = heading == Heading::TowardOwner ? DirectionFrom(caster, PositionOf(*buff.owner))
                                                                     : GameUtils::FacingToVec3(origin.facing);
    // The distance to the muzzle comes from the spell here, where the other bullet effect reads it
    // from its row.
    const Fixed64Vector3 start = Muzzle(origin, direction, *spell, spell->bulletCreateDis);
    // Measured from the muzzle and along the unturned direction: the spell's angle shifts where
    // the bullet starts but not where it heads. A `param4` of 8000 puts the end 8 units on.
    const Fixed64Vector3 end = start + direction * desc.param4 / 1000;
    const auto target = PositionTarget(GameUtils::FixedToIntFloat(end));

    const auto cast = CastOf(caster, *spell, castParam);
    // Unlike the other bullet effect, this one also hands on the activation's `transParam` and
    // notes where the caster stands as the bullet leaves.
    cast->transParam = castParam.transParam;
    cast->casterPosOnStart = BattleHeroExt::GetPosition(caster);
    BattleSpellBulletControl::CreateBullet(battle, caster, spell->bulletType, spell->bulletSpeed, Vec3Ref(start),
                                           *target, *spell, *cast, /*hitIndex=*/desc.param2,
                                           {.hitIndexArriveRotatingPos = desc.param5, .hitIndexRotating = desc.param6});
  }

  void RemoveEffectInner(const BuffEffectContext&) const override {}

 private:
  // Any other value is the caster's facing.
  enum class Heading : int32_t { OwnersFacing = 1, TowardOwner = 2 };
};
BRASK_EFFECT(BuffEffectBuffCreateBulletPosDir);

}  // namespace Brask
