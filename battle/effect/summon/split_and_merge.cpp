// A hero splits into parts and merges again. Bullets carry the parts out and back; the cast's `recordRate` holds a
// part's share of the hit points on the way out, and its hit points on the way back.
#include <algorithm>

#include "battle/ai/body.h"
#include "battle/ai/move/walking.h"
#include "battle/damage/bullet/bullet_control.h"
#include "battle/damage/effect/bullet/create_bullet.h"
#include "battle/effect/spell_steps.h"
#include "battle/effect/summon/summon_steps.h"
#include "battle/hero/battle_hero_ext.h"
#include "battle/hero/rules/death.h"
#include "battle/hero/state/battle_hero.h"
#include "battle/host/battle_log.h"
#include "battle/host/record/prop_id.h"
#include "battle/host/record/vocabulary.h"
#include "battle/host/rules/battle_map_svc.h"
#include "battle/host/setup/monster_creation.h"
#include "battle/host/state/battle_const.h"
#include "battle/spell/book/spell_queries.h"
#include "battle/spell/effect/effect.h"
#include "battle/spell/effect/effect_instance.h"
#include "battle/spell/state/battle_spell.h"
#include "battle/spell/state/cast_param.h"
#include "battle/spell/state/spell_enums.h"
#include "config/battle/spell_effect_desc.h"
#include "core/base/arith.h"
#include "core/math/fixed64_vector3.h"
#include "core/math/int_position.h"
#include "core/math/vec3_ref.h"

namespace Brask {

using namespace SummonSteps;

// Sends one bullet of the spell in `param1` to each chosen landing place. The caster's hit points
// are not touched here; SpellEffectJTZSSummmon takes the share when a bullet lands.
class SpellEffectJTZSSplit : public SpellEffectOnTarget {
 public:
  void DoEffectInner(const EffectContext& context, BattleHero&) const override {
    const NewSpellEffectDesc& desc = context.desc;
    BattleObj& battle = context.battle;
    BattleHero& caster = context.caster;
    SpellCastParam& cast = context.castParam;
    // The share travels in `transParam`, so without it the parts could not be given their hit
    // points.
    if (!cast.transParam) {
      BattleLogExtension::Error(battle, "SpellEffectJTZSSplit.DoEffect caster {0}-{1} error SpellCastParam",
                                caster.objId, caster.DescId);
      return;
    }
    const auto spell = BattleSpellSvc::GetHeroSpell(caster, desc.param1);
    if (!spell) {
      BattleLogExtension::Error(battle, "SpellEffectJTZSSplit.DoEffect caster {0}-{1} spell {2} error", caster.objId,
                                caster.DescId, desc.param1);
      return;
    }
    const SummonPosList places = DrawPlaces(battle, GetAllSummomPos(caster, desc.param3, desc.param4), desc.param5);
    // Also keeps the division by the number of places below from dividing by zero.
    if (places.empty()) {
      BattleLogExtension::Error(battle, "SpellEffectJTZSSplit.DoEffect caster {0}-{1} no summon pos", caster.objId,
                                caster.DescId);
      return;
    }

    // Based on the places really found, not on the number asked for: if 6 were wanted and 4 found,
    // each part gets 250 thousandths. It is set before the loop because all the bullets are
    // created from this one cast.
    cast.transParam->recordRate = Div(PerMille, Count(places));
    for (const SummomPosObj& place : places) {
      const auto landing = MakeShared<EffectTarget>(EffectTargetType::Position, nullptr, place.x, place.z);
      BattleSpellBulletControl::CreateBullet(battle, caster, spell->bulletType, spell->bulletSpeed,
                                             AIBody::LivePos(caster), *landing, *spell, cast, desc.param2);
    }
  }

 private:
  // Collects every free spot around the hero, ring by ring along twelve directions, leaving the
  // choice among them to DrawPlaces.
  static SummonPosList GetAllSummomPos(const BattleHero& hero, int32_t maxRadius, int32_t checkRadius) {
    constexpr int32_t kAngleStep = 30;
    constexpr int32_t kDistanceStep = 500;
    const int32_t spacingSqr = 4 * checkRadius * checkRadius;
    SummonPosList places;
    // The last turn, 360, looks along the same direction as 0. Its points coincide with ones
    // already handled, and the spacing test drops them.
    for (int32_t facing = 0; facing <= 360; facing += kAngleStep) {
      // Starts where the two bodies just touch: radii of 600 and 400 give 1000, then 1500 and so
      // on up to the maximum.
      for (int32_t distance = checkRadius + hero.ModelRadius; distance <= maxRadius; distance += kDistanceStep) {
        const Fixed64Vector3 point = AIBody::OffsetPoint(AIBody::Pos(hero), facing, distance);
        if (!AIHeroMoveSvc::PosValidCanStand(*hero.Battle, checkRadius, point)) continue;
        // Strictly greater, unlike the sector search for position groups: parts that would just
        // touch are refused.
        if (NearestDistanceSqr(places, PlaceAt(point)) > spacingSqr) places.push_back(PlaceAt(point));
      }
    }
    return places;
  }
};
BRASK_EFFECT(SpellEffectJTZSSplit);

// One part, where its bullet lands. It keeps its own level and slot.
class SpellEffectJTZSSummmon : public SpellEffectBase {
 public:
  void DoEffect(const EffectContext& context, int32_t posX, int32_t posZ) const override {
    const NewSpellEffectDesc& desc = context.desc;
    BattleHero& caster = context.caster;
    const auto carried = context.castParam.transParam;
    // A share below 1 thousandth is refused as well, since the part's hit points are calculated
    // from it.
    if (!carried || carried->recordRate < 1) {
      BattleLogExtension::Error(context.battle,
                                "SpellEffectJTZSSummmon.DoEffectInner error castParam.transParam.recordRate");
      return;
    }
    // Multiplies before dividing, to keep the fraction, and gives at least 1: 2 hit points at 250
    // thousandths come to 0 and are raised to 1, so no part starts with none.
    const auto shareOf = [&](int64_t whole) { return std::max<int64_t>(whole * carried->recordRate / PerMille, 1); };
    // Both values are read when the bullet lands, so a change in the caster's hit points during
    // the flight changes the share.
    const int64_t hp = shareOf(BattleHeroExt::GetHp(caster));
    const int64_t hpMax = shareOf(BattleHeroExt::GetHpMax(caster));

    const MonsterOrder order{.monsterId = desc.param1,
                             .featureId = caster.featureConfigId,
                             .propId = caster.propConfigId,
                             .side = caster.initSide,
                             .posX = posX,
                             .posZ = posZ,
                             .facing = 180,
                             .caster = &caster};
    const auto part = BattleInitSvc::CreateMonster(context.battle, order);
    if (!part) {
      BattleLogExtension::Error(
          context.battle, "SpellEffectJTZSSummmon.DoEffectInner CreateMonster create monster fail {0}", desc.param1);
      return;
    }
    // The two are tied by hand instead of through Link. The entry in `summons` is needed later,
    // when SpellEffectJTZSMix gathers the living parts from the caster.
    part->creator = &caster;
    caster.summons.push_back(part);
    part->prop.CopyFrom(caster.prop, /*rate=*/desc.param2, /*onlyInheritAtkDefHp=*/false);
    // Must follow CopyFrom, which copies the caster's properties at the rate in `param2`; the hit
    // points follow the share in the bullet instead. Both maxima get the same value, and all of it
    // is done before the part enters the battle.
    BattleHeroExt::SetProp(*part, CSPropIDType::InitHpMax, hpMax);
    BattleHeroExt::SetProp(*part, CSPropIDType::HpMax, hpMax);
    BattleHeroExt::SetProp(*part, CSPropIDType::Hp, hp);
    Enter(context.battle, *part);
  }
};
BRASK_EFFECT(SpellEffectJTZSSummmon);

// The hero reappears amid its living parts with 1 hit point, or dies when none is left.
class SpellEffectJTZSMix : public SpellEffectOnTarget {
 public:
  void DoEffectInner(const EffectContext& context, BattleHero&) const override {
    const NewSpellEffectDesc& desc = context.desc;
    BattleHero& caster = context.caster;
    const auto spell = BattleSpellSvc::GetHeroSpell(caster, desc.param2);
    if (!spell) {
      BattleLogExtension::Error(context.battle, "SpellEffectJTZSMix.DoEffect caster {0}-{1} spell {2} error",
                                caster.objId, caster.DescId, desc.param2);
      return;
    }
    // Dead parts are left out, so they affect neither the meeting point nor the hit points sent
    // back.
    const HeroList parts = LivingSummons(caster, desc.param1);
    if (parts.empty()) {
      BattleHeroSvc::RemoveHero(caster, HeroDieReason::SKillRemove);
      BATTLE_TRACE(context.battle, "SpellEffectJTZSMix.DoEffect caster {0} {1} summon all die", caster.objId,
                   caster.DescId);
      return;
    }

    const Vector3IntFloat center = CenterOf(parts);
    // The hero starts from 1 because the parts' hit points are still on their way, one bullet for
    // each part.
    BattleHeroExt::SetProp(caster, CSPropIDType::Hp, 1);
    // The move must come before SendBack, which reads the caster's position as the target of each
    // bullet's cast. The centre is worked out earlier still, while all the parts are in place.
    BattleMapSvc::ForceSetPosition(caster, Vec3Ref(center.ToFixed64()));
    for (const auto part : parts) SendBack(context, *spell, *part, center);
  }

 private:
  // The plain average of the positions: parts at x 1000 and 3000 meet at 2000. The list must not
  // be empty, which the caller has checked.
  static Vector3IntFloat CenterOf(const HeroList& parts) {
    Vector3IntFloat sum;
    for (const auto part : parts) {
      sum.x += part->posX;
      sum.z += part->posZ;
    }
    return {Div(sum.x, Count(parts)), 0, Div(sum.z, Count(parts))};
  }

  static void SendBack(const EffectContext& context, BattleSpell& spell, BattleHero& part, Vector3IntFloat center) {
    BattleHero& caster = context.caster;
    // Every part needs a cast of its own, because each carries a different number. The split can
    // share one cast, as its parts all get the same share.
    const auto cast = SpellSteps::NewSubCast(context, spell);
    cast->selectTarget = &caster;
    cast->selectPosition = BattleHeroExt::GetPosition(caster);
    cast->transParam = MakeShared<SpellTransParam>();
    cast->transParam->srcSpell = &spell;
    // Here the field holds an absolute amount of hit points, not thousandths.
    cast->transParam->recordRate = BattleHeroExt::GetHp(part);
    SpellEffectCreateBullet::CreateBulletToPos(context.battle, caster, spell.bulletType, spell.bulletSpeed,
                                               AIBody::LivePos(part), center.x, center.z, *cast, context.desc.param3);
    // Comes last, since the part's hit points and live position are read above for the bullet.
    BattleHeroSvc::RemoveHero(part, HeroDieReason::SKillRemove);
  }
};
BRASK_EFFECT(SpellEffectJTZSMix);

}  // namespace Brask
