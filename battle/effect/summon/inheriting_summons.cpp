// Summons that copy a share of another creature's properties, and the later change of that share.
#include <algorithm>
#include <array>

#include "battle/ai/body.h"
#include "battle/ai/move/position_search.h"
#include "battle/ai/move/walking.h"
#include "battle/buff/state/battle_buff.h"
#include "battle/effect/spell_steps.h"
#include "battle/effect/summon/summon.h"
#include "battle/effect/summon/summon_steps.h"
#include "battle/hero/state/battle_hero.h"
#include "battle/hero/state/hero_enums.h"
#include "battle/hero/state/hero_prop.h"
#include "battle/host/battle_log.h"
#include "battle/host/record/prop_id.h"
#include "battle/host/rules/battle_map_svc.h"
#include "battle/host/setup/line_pos_svc.h"
#include "battle/host/state/battle_const.h"
#include "battle/spell/effect/effect.h"
#include "battle/spell/effect/effect_instance.h"
#include "battle/spell/state/cast_param.h"
#include "config/battle/monster_base_desc.h"
#include "config/battle/spell_effect_desc.h"
#include "core/base/arith.h"
#include "core/containers/list.h"
#include "core/math/fixed64.h"
#include "core/math/fixed64_vector3.h"
#include "core/math/game_utils.h"

namespace Brask {

using namespace SummonSteps;

// Both overloads share one course: MakeRoom settles how many may come, each summon gets a place,
// and DoSummon creates it and copies the properties. The overload with a target reads `param9` to
// choose base point and source of properties; the one with a position always copies from the
// caster.
class SpellEffectInheritPropSummon : public SpellEffectBase {
 public:
  void DoEffect(const EffectContext& context, BattleHero& target) const override {
    constexpr int32_t kGap = 100;  // Between the two bodies.
    constexpr int32_t kDefaultFanStep = 60;
    const Batch batch = MakeRoom(context);
    // A positive count also proves that `batch.monster` is set, so it can be dereferenced from
    // here on.
    if (batch.count < 1) return;

    const NewSpellEffectDesc& desc = context.desc;
    BattleHero& caster = context.caster;
    const Origin origin{desc.param9};
    const bool atTarget = origin == Origin::AtTarget || origin == Origin::AtTargetWithItsProps;
    const int32_t facing = origin == Origin::BehindCaster ? (caster.facing - 180) % 360 : caster.facing;
    const Fixed64Vector3 base = AIBody::Pos(atTarget ? target : caster);
    // With a zero direction the point is the target's own position, and neither distance nor
    // rotation moves it. Several summons at a target are then spread only by MoveToFreePoint.
    const Fixed64Vector3 direction = atTarget ? Fixed64Vector3::zero : GameUtils::FacingToVec3(facing);
    // Only the properties can come from the target. Level, facing and ownership are the caster's
    // in DoSummon, whatever the origin.
    const HeroProp& source = origin == Origin::AtTargetWithItsProps ? target.prop : caster.prop;

    // Distances are in thousandths of a map unit: radii of 500 and 400 with the gap give 1000, one
    // whole unit. A positive `param8` replaces this sum, and only that configured distance is
    // shortened by ValidDistance.
    int32_t distance = caster.ModelRadius + batch.monster->modelRadius + kGap;
    if (desc.param8 > 0) distance = ValidDistance(caster, base, direction, desc.param8);
    Fixed64Vector3 point = base + direction * distance / 1000;

    // The fan starts as if it had the default step, whatever its step is.
    if (batch.count > 1)
      point = GameUtils::RotateAboutPoint2DDegrees(point, base, batch.count / 2 * (kDefaultFanStep / 2));
    // `param10` has two uses: the turn between neighbours here, and the angle step of the search
    // in MoveToFreePoint. With two summons and the default step, the first stands at 1 * 30 = 30
    // degrees and the second at 30 - 60 = -30.
    const int32_t fanStep = desc.param10 >= 1 ? desc.param10 : kDefaultFanStep;
    for (int32_t i = 0; i < batch.count; ++i) {
      MoveToFreePoint(context, *batch.monster, point);
      DoSummon(context, PlaceAt(ValidOr(caster, point, base)), *batch.monster, source);
      // The turn starts from the point as MoveToFreePoint left it, so a shift made for one summon
      // carries over to those after it. A fallback chosen by ValidOr does not, since it is never
      // written back to `point`.
      point = GameUtils::RotateAboutPoint2DDegrees(point, base, -fanStep);
    }
  }

  void DoEffect(const EffectContext& context, int32_t posX, int32_t posZ) const override {
    constexpr std::array kCastersThatLookForRoom{510, 523};
    const Batch batch = MakeRoom(context);
    const NewSpellEffectDesc& desc = context.desc;
    BattleHero& caster = context.caster;
    // When this holds, the given position is ignored and the summons stand ahead of the caster. A
    // manual cast keeps the position it was given.
    const bool aheadOfCaster = desc.param8 > 0 && !context.castParam.isManualCast;
    const int32_t shiftDirection = desc.param7;

    int32_t distance = desc.param8;
    // An unknown monster gives a count of 0, so the body never runs with a null `batch.monster`.
    for (int32_t i = 0; i < batch.count; ++i) {
      Fixed64Vector3 point = GameUtils::IntFloatToFixedPos(posX, posZ);
      if (aheadOfCaster) {
        // The shortened distance is kept for the next summon: if 3000 had to shrink to 2000, the
        // next one starts its tests at 2000.
        distance = ValidDistance(caster, AIBody::Pos(caster), GameUtils::FacingToVec3(caster.facing), distance);
        point = AIBody::OffsetPoint(AIBody::Pos(caster), caster.facing, distance);
      }
      // For other casters no room is sought, so the summons of one batch can get the same point.
      if (Contains(kCastersThatLookForRoom, caster.DescId)) MoveToFreePoint(context, *batch.monster, point);
      // Values outside 1 to 4 mean no shift. The shift comes before ValidOr, so that the final
      // place is the one tested.
      if (shiftDirection >= 1 && shiftDirection <= 4) {
        BattleLinePosSvc::OffsetZByPointToCenter(caster.initSide, Fixed64::FromThousandths(batch.monster->modelRadius),
                                                 point, shiftDirection);
      }
      DoSummon(context, PlaceAt(ValidOr(caster, point, AIBody::Pos(caster))), *batch.monster, caster.prop);
    }
  }

 private:
  // The numbers come from `param6`, so the order of the names must stay. KeepOld changes only how
  // the cap is applied and copies as Full does.
  enum class Mode { Full, KeepOld, OnlyAtkDefHp };
  // Numbered from 0 by `param9`; reordering the names would change what existing configuration
  // means.
  enum class Origin { AheadOfCaster, AtTarget, AtTargetWithItsProps, BehindCaster };

  // The count can be zero or negative when the cap is reached; callers must treat both as nothing
  // to summon.
  struct Batch {
    Ptr<const MonsterBaseDesc> monster;
    int32_t count = 0;
  };

  // Applies the cap, and gives how many are to be summoned.
  static Batch MakeRoom(const EffectContext& context) {
    const NewSpellEffectDesc& desc = context.desc;
    const int32_t monsterId = desc.param1;
    const int32_t wanted = desc.param2;
    const int32_t cap = desc.param3;
    const auto monster = MonsterBaseDescMgr::Instance().GetConfig(monsterId);
    if (!monster) {
      BattleLogExtension::Error(context.battle, "SpellEffectInheritPropSummon.DoEffect invalid monster descId {0}",
                                monsterId);
      return {};
    }
    // Removal must come before the living are counted below. With a cap of 3, 2 alive and 2
    // wanted, one old summon goes and both new ones fit; under KeepOld nobody goes and only 3 - 2
    // = 1 is made. A cap of 0 or less means no limit.
    if (cap > 0 && Mode{desc.param6} != Mode::KeepOld) {
      SpellEffectSummon::DeleteSummon(context.battle, context.caster, monsterId, wanted, cap);
    }

    const int32_t alive = Count(LivingSummons(context.caster, monsterId));
    const int32_t count = cap > 0 ? std::min(wanted, cap - alive) : wanted;
    if (count < 1) {
      BATTLE_TRACE(context.battle, "SpellEffectInheritPropSummon.DoEffect num full caster {0} {1} {2} num {3} {4} {5}",
                   context.caster.objId, context.caster.DescId, monsterId, count, alive, cap);
    }
    return {monster, count};
  }

  // Draws nearer until the point is valid; the last try is taken untested.
  static int32_t ValidDistance(BattleHero& caster, const Fixed64Vector3& base, const Fixed64Vector3& direction,
                               int32_t distance) {
    // A distance of 3000 is tested at 3000, 2500, 2000, 1500 and 1000; if all five fail, the
    // result is 500.
    constexpr int32_t kRetries = 5;
    constexpr int32_t kStep = 500;
    for (int32_t i = 0; i < kRetries && !BattleMapSvc::IsValidPos(caster, base + direction * distance / 1000); ++i) {
      distance -= kStep;
    }
    return distance;
  }

  // Changes the caller's point in place, and only when a body of the monster's radius cannot stand
  // there.
  static void MoveToFreePoint(const EffectContext& context, const MonsterBaseDesc& monster, Fixed64Vector3& point) {
    if (AIHeroMoveSvc::PosValidCanStand(context.battle, monster.modelRadius, point)) return;
    const int32_t angleStep = std::max(context.desc.param10, 0);  // 0 takes the search's own step.
    AIHeroMoveSvc::TransToCanStandPos(context.battle, monster.modelRadius, point, angleStep);
  }

  // The fallback is returned without a test of its own, so a summon is never dropped for want of a
  // valid place.
  static Fixed64Vector3 ValidOr(BattleHero& caster, const Fixed64Vector3& point, const Fixed64Vector3& fallback) {
    if (BattleMapSvc::IsValidPos(caster, point)) return point;
    BATTLE_TRACE(caster.Battle, "SpellEffectInheritPropSummon.DoEffect summonPos invalid {0}, use caster pos {1}",
                 point, fallback);
    return fallback;
  }

  static void DoSummon(const EffectContext& context, const SummomPosObj& place, const MonsterBaseDesc& monster,
                       const HeroProp& source) {
    const NewSpellEffectDesc& desc = context.desc;
    BattleHero& caster = context.caster;
    BATTLE_TRACE(context.battle,
                 "SpellEffectInheritPropSummon.DoSummon caster {0}-{1} pos {2} {3} monster {4} pos {5} {6}",
                 caster.objId, caster.DescId, caster.posX, caster.posZ, monster.monsterBaseId, place.x, place.z);
    const auto summon = CreatePlainMonster(caster, monster.monsterBaseId, place, caster.facing);
    // A failed creation skips this summon only; the caller's loop goes on with the next.
    if (!summon) return;

    summon->level = caster.level;
    summon->heroType = HeroType{monster.heroType};
    // Level, type and properties are set before Enter, so that the summon joins the battle with
    // its inherited values.
    summon->prop.CopyFrom(source, /*rate=*/desc.param4, Mode{desc.param6} == Mode::OnlyAtkDefHp);
    Link(*summon, caster);
    Enter(context.battle, *summon);

    const int32_t buffId = desc.param5;
    // An `addBuff` of -1 selects the fixed level in `addBuffLv`; otherwise the buff follows the
    // level of the spell.
    const int32_t level = desc.addBuff == -1 ? desc.addBuffLv : context.castParam.SpellLevel();
    if (buffId > 0) SpellSteps::CreateBuff(context, caster, *summon, buffId, level, 1, BattleBuff::Endless);
  }
};
BRASK_EFFECT(SpellEffectInheritPropSummon);

// Sets new rates of inheritance for up to three properties of a summon.
class SpellEffectFlushInheritProp : public SpellEffectBase {
 public:
  void DoEffect(const EffectContext& context, BattleHero& target) const override {
    // The creator is needed as the source for CopyFrom below, so a creature without one is refused
    // at once.
    if (!target.creator) {
      BattleLogExtension::Error(context.battle, "SpellEffectFlushInheritProp.DoEffect target not creator {0} {1}",
                                target.objId, target.DescId);
      return;
    }
    const NewSpellEffectDesc& desc = context.desc;
    // Each property is paired with the rate at the same index: `param1` with `param2`, and so on.
    const std::array propIds{desc.param1, desc.param3, desc.param5};
    const std::array rates{desc.param2, desc.param4, desc.param6};
    for (int32_t i = 0; i < Count(propIds); ++i) {
      const int32_t propId = propIds[i];
      // Zero or negative ids are unused slots. Of a repeated id only the first pair counts: in 7,
      // 7, 9 the second 7 is found at index 0 and skipped.
      if (propId <= 0 || IndexOf(propIds, propId) != i) continue;

      // The id is checked before it is cast to the enum. An invalid one is logged, and the
      // remaining pairs are still handled.
      const auto relation = HeroProp::IsValidProp(propId) ? HeroProp::GetPropRelation(CSPropIDType{propId}) : nullptr;
      if (!relation || ToInt(relation->PropExtraRate) <= 0) {
        BattleLogExtension::Error(context.battle, "SpellEffectFlushInheritProp.DoEffect Prop {0}", propId);
        continue;
      }
      const auto node = target.prop.GetMulitiNode(relation->PropExtraRate, MultiNodeId::InheritProp);
      // Without an inheritance node there is no rate to change, so attack, defence and hit points
      // are copied afresh at this one rate. That ends the whole effect, and later pairs are not
      // read.
      if (!node) {
        target.prop.CopyFrom(target.creator->prop, rates[i], /*onlyInheritAtkDefHp=*/true);
        BATTLE_TRACE(context.battle, "SpellEffectFlushInheritProp.DoEffect hero {0} {1} no InheritProp do CopyFrom {0}",
                     target.objId, target.DescId);
        return;
      }
      // The node holds the difference from a full share: a rate of 300 is stored as -700, and 1000
      // as 0. As the value is written directly, the total must be calculated again afterwards.
      node->Value = rates[i] - PerMille;
      target.prop.CalMultiNodeValue(relation->PropExtraRate);
    }
  }
};
BRASK_EFFECT(SpellEffectFlushInheritProp);

}  // namespace Brask
