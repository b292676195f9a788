// Summons that take their strength from a hero: sized by its attack, bound to it, or made from it.
#include <algorithm>
#include <optional>
#include <string_view>

#include "battle/ai/body.h"
#include "battle/ai/state/ai_enums.h"
#include "battle/buff/effect/property/hp_max.h"
#include "battle/effect/battle_state/leave_battle.h"
#include "battle/effect/spell_steps.h"
#include "battle/effect/summon/summon.h"
#include "battle/effect/summon/summon_steps.h"
#include "battle/hero/battle_hero_ext.h"
#include "battle/hero/rules/hero_casting.h"
#include "battle/hero/rules/hero_queries.h"
#include "battle/hero/state/battle_hero.h"
#include "battle/hero/state/hero_prop.h"
#include "battle/host/battle_log.h"
#include "battle/host/frame/battle_outputs.h"
#include "battle/host/hero_entry.h"
#include "battle/host/record/prop_id.h"
#include "battle/host/setup/line_pos_svc.h"
#include "battle/host/setup/monster_creation.h"
#include "battle/host/state/battle_const.h"
#include "battle/host/state/battle_obj.h"
#include "battle/host/state/battle_records.h"
#include "battle/host/state/host_enums.h"
#include "battle/io/view_outputs.h"
#include "battle/spell/cast/spell_control.h"
#include "battle/spell/effect/effect.h"
#include "battle/spell/effect/effect_instance.h"
#include "battle/spell/state/battle_spell.h"
#include "battle/spell/state/cast_param.h"
#include "battle/spell/state/spell_enums.h"
#include "config/battle/monster_base_desc.h"
#include "config/battle/spell_effect_desc.h"
#include "config/world/mainland_linepos_desc.h"
#include "core/math/fixed64.h"
#include "core/math/fixed64_vector3.h"
#include "core/math/game_utils.h"
#include "core/math/vec3_ref.h"

namespace Brask {

using namespace SummonSteps;

namespace {

// Call this after the last change to the maximum, since it copies the maximum as it stands at that
// moment.
void FillHp(BattleHero& hero) { BattleHeroExt::SetProp(hero, CSPropIDType::Hp, BattleHeroExt::GetHpMax(hero)); }

// Sets the summon's maximum to a share of the caster's attack, not of its own. With PerMille at
// 1000, an attack of 500 and a rate of 3000 give 1500. ChangeHpMax is handed the difference, so a
// summon that has 200 gets a change of 1300. The floor of 1 keeps a tiny attack or a zero rate
// from making a maximum of zero.
void SizeHpByAttack(const EffectContext& context, BattleHero& summon, int32_t rate) {
  const int64_t hpMax =
      std::max<int64_t>(BattleHeroExt::GetProp(context.caster, CSPropIDType::Atk) * rate / PerMille, 1);
  BuffEffectAddHpMax::ChangeHpMax(summon, hpMax - BattleHeroExt::GetHpMax(summon), &context.castParam);
  FillHp(summon);
}

}  // namespace

// One summon, which replaces the older ones unless the row keeps them.
class SpellEffetcDNESummon : public SpellEffectBase {
 public:
  void DoEffect(const EffectContext& context, BattleHero& target) const override {
    const NewSpellEffectDesc& desc = context.desc;
    BattleHero& caster = context.caster;
    // A bitwise AND, not a remainder; recorded battles depend on it.
    const int32_t angle = (desc.param3 + caster.facing + 360) & 360;
    // The angle serves twice, for the offset from the caster and as the summon's facing. A param3
    // of 90 with a caster facing 0 gives 450 & 360, which is 320.
    const Fixed64Vector3 point = Placement{desc.param5} == Placement::AtTarget
                                     ? AIBody::Pos(target)
                                     : AIBody::OffsetPoint(AIBody::Pos(caster), angle, desc.param4);
    // A lifetime of zero leaves the summon's survival fields untouched.
    Summon(context, point, angle, /*lifetime=*/0);
  }

  // The column that keeps older summons is the lifetime too, so keeping them means living for 2 ms.
  void DoEffect(const EffectContext& context, int32_t posX, int32_t posZ) const override {
    Summon(context, GameUtils::IntFloatToFixedPos(posX, posZ), context.caster.facing, context.desc.param6);
  }

 private:
  // These are values of the row's param5. Other values are valid too: the summon then stands at
  // the offset point without a search for free ground.
  enum class Placement { FreePoint = 1, AtTarget = 3 };
  static constexpr int32_t kKeepOld = 2;

  static Ptr<BattleHero> Create(const EffectContext& context, Fixed64Vector3 point, int32_t facing) {
    // Looked up first because the search for a free point needs the monster's radius. An unknown
    // id ends as null, which Summon reports.
    const auto monster = MonsterBaseDescMgr::Instance().GetConfig(context.desc.param1);
    if (!monster) return nullptr;
    if (Placement{context.desc.param5} == Placement::FreePoint) {
      point = FreePointAround(context.battle, point, monster->modelRadius, facing);
    }
    return CreatePlainMonster(context.caster, monster->monsterBaseId, PlaceAt(point), facing);
  }

  // Both ways of casting end here, with the point and facing already settled. The older summons go
  // only after the new one has been created, so a failed creation costs the caster nothing.
  static void Summon(const EffectContext& context, const Fixed64Vector3& point, int32_t facing, int32_t lifetime) {
    const NewSpellEffectDesc& desc = context.desc;
    BattleHero& caster = context.caster;
    const auto summon = Create(context, point, facing);
    if (!summon) {
      BattleLogExtension::Error(context.battle, "SpellEffetcDNESummon.DoEffect CreateMonster create monster fail {0}",
                                desc.param1);
      return;
    }
    // Runs before Link, while the new summon is not yet tied to the caster here.
    if (desc.param6 != kKeepOld) SpellEffectSummon::DeleteSummon(context.battle, caster, desc.param1, 1, 1);
    if (lifetime >= 1) {
      summon->isHaveSurvieTime = true;
      summon->survieTime = lifetime;
    }

    summon->level = caster.level;
    Link(*summon, caster);
    // The copy comes before the HP is sized, because sizing must have the last word on the
    // maximum.
    summon->prop.CopyFrom(caster.prop, PerMille, /*onlyInheritAtkDefHp=*/true);
    SizeHpByAttack(context, *summon, desc.param2);
    // Entering comes last, so the summon arrives with its level, properties and full HP already
    // set.
    Enter(context.battle, *summon);
  }
};
BRASK_EFFECT(SpellEffetcDNESummon);

// A partner that follows the caster's manual casts. It gets no stage buffs.
class SpellEffectSummonSymbiont : public SpellEffectBase {
 public:
  // The target is ignored; place, level and strength come from the row, the line-up and the
  // caster. The partner is fully set up before it enters the map, then the view is told of it, and
  // its passive spells are cast after that.
  void DoEffect(const EffectContext& context, BattleHero&) const override {
    BattleObj& battle = context.battle;
    BattleHero& caster = context.caster;
    const SummomPosObj place = PlaceOf(context);
    const auto symbiont = CreatePlainMonster(caster, context.desc.param1, place, caster.facing);
    if (!symbiont) {
      BattleLogExtension::Error(battle, "SpellEffectSummonSymbiont.DoEffect CreateMonster create monster fail {0}",
                                context.desc.param1);
      return;
    }
    Link(*symbiont, caster);
    // The bond is kept on both sides, so either creature leads to the other. An earlier partner of
    // the caster is no longer reachable through this field.
    symbiont->symbiont = &caster;
    caster.symbiont = symbiont;
    symbiont->level = caster.level;
    InheritProperties(context, *symbiont);
    // A manual spell that creation has already chosen is kept. The list is searched only when
    // there is none, and the field may still be null afterwards.
    if (!symbiont->manualActiveSpell) symbiont->manualActiveSpell = FirstManualSpell(*symbiont);

    // The steps of entering are spelled out here instead of calling Enter as the other summons do.
    // Keep the map entry ahead of the notices, which speak of a creature that is already there.
    BattleControl::HeroEnterMap(battle, *symbiont);
    BattleIOSvc::OnHeroEnterOne(battle, *symbiont);
    const auto manual = symbiont->manualActiveSpell;
    // Announced separately only for a spell of the Replace category; a null manual spell is passed
    // over.
    if (manual && manual->category == SpellCategory::Replace) BattleIOSvc::NotifyAddSpell(*symbiont, *manual);
    BattleObjExt::NotifyCommonManualHeroList(battle, {caster.objId, symbiont->objId});
    BattleHeroSvc::HeroCastPassiveSpell(battle, *symbiont);

    // The partner stops at its own x and at the caster's z, which puts the two abreast. Positions
    // are whole thousandths, so a place.x of 1500 becomes 1.5. Without a stop position on the
    // caster there is nothing to line up with.
    if (battle.MainlandId() == kSideBySideStage && caster.enterMapStopPos) {
      symbiont->enterMapStopPos = Vec3Ref(Fixed64::FromThousandths(place.x), 0, caster.enterMapStopPos->z);
    }
  }

 private:
  static constexpr int32_t kSideBySideStage = 510;  // There the two walk in together and stop abreast.

  // The offset is mirrored for the other side. With a line at 3000 and an offset of 500, SideA
  // gets 3500 and the other side 2500. If the line-up has no entry, the caster's own z is used and
  // the offset is dropped.
  static int32_t GetCreatePosZ(const BattleObj& battle, const BattleHero& caster, int32_t offset) {
    const auto entry = BattleLinePosSvc::GetCreateLinePos(battle, caster.initSide, CenterSlot);
    if (!entry) return caster.posZ;
    return entry->PosZ + (caster.initSide == BattleSide::SideA ? offset : -offset);
  }

  static SummomPosObj PlaceOf(const EffectContext& context) {
    constexpr int32_t kHeadStart = 2000;
    const BattleObj& battle = context.battle;
    const MainlandLineposDesc& lineUp = *battle.lineposDesc;
    SummomPosObj place(lineUp.InitACenterX + context.desc.param2,
                       GetCreatePosZ(battle, context.caster, context.desc.param3));
    // A point off the map is replaced as a whole by the middle of the battle area, not moved to
    // the nearest edge.
    if (!AIBody::IsOnMap(battle, GameUtils::IntFloatToFixedPos(place.x, place.z))) {
      place = {lineUp.battleAreaX / 2, lineUp.battleAreaZ / 2};
    }
    // This comes after the map check and overrides just z, so on this stage x still follows the
    // rules above while the partner starts a fixed distance from the caster.
    if (battle.MainlandId() == kSideBySideStage) place.z = context.caster.posZ + kHeadStart;
    return place;
  }

  static void InheritProperties(const EffectContext& context, BattleHero& symbiont) {
    const NewSpellEffectDesc& desc = context.desc;
    const HeroProp& source = context.caster.prop;
    symbiont.prop.CopyFrom(source, PerMille, /*onlyInheritAtkDefHp=*/true);
    // Copied by hand, because the copy above is asked for attack, defence and HP only.
    BattleHeroExt::SetProp(symbiont, CSPropIDType::DmgConvRate, source.GetValue(CSPropIDType::DmgConvRate));
    // The row gives the full rate and the node takes the difference from par. With PerMille at
    // 1000, a param5 of 1200 stores 200, 1000 stores 0, and an empty column of 0 stores -1000. The
    // next line treats param6 the same way for defence.
    symbiont.prop.SetMulitiNodeValue(CSPropIDType::ExtraAtkRate, MultiNodeId::InheritProp, desc.param5 - PerMille);
    symbiont.prop.SetMulitiNodeValue(CSPropIDType::ExtraDefRate, MultiNodeId::InheritProp, desc.param6 - PerMille);
    // Last, so that the maximum taken from the caster gives way to the share of its attack in
    // param4.
    SizeHpByAttack(context, symbiont, desc.param4);
  }

  static Ptr<BattleSpell> FirstManualSpell(const BattleHero& hero) {
    for (const auto spell : hero.spellList) {
      // This tests CategoryParam, a different field from the category that DoEffect compares with
      // Replace.
      if (spell->CategoryParam == SpellCategoryParam::Manual) return spell;
    }
    return nullptr;
  }
};
BRASK_EFFECT(SpellEffectSummonSymbiont);

// An enemy leaves the battle while a copy of it fights for the caster. The copy is a summon of both.
class SpellEffectTransformEnemyToSummon : public SpellEffectBase {
 public:
  // All checks come before SendAway, which already changes the battle. An unknown monster id is
  // therefore caught while the enemy is still in place.
  void DoEffect(const EffectContext& context, BattleHero& target) const override {
    const NewSpellEffectDesc& desc = context.desc;
    if (const auto refusal = RefusalOf(context.caster, target)) {
      BattleLogExtension::Error(context.battle, *refusal, target.objId, target.DescId);
      return;
    }
    if (!MonsterBaseDescMgr::Instance().GetConfig(desc.param1)) {
      BattleLogExtension::Error(context.battle, "SpellEffectTransformEnemyToSummon.DoEffect invalid monster descId {0}",
                                desc.param1);
      return;
    }
    SpellSteps::TraceTarget(context, "SpellEffectTransformEnemyToSummon.DoEffect caster {0}-{1} target {2}-{3}",
                            target);

    // The enemy must leave first: CreateTransformSummon reads the copy's lifetime from the leave
    // data that this step creates.
    SendAway(context, target);
    const auto copy = CreateTransformSummon(context, target);
    if (!copy) {
      BattleLogExtension::Error(context.battle, "SpellEffectTransformEnemyToSummon.DoEffect create summon failed");
      return;
    }
    // Both fields are written after Enter has run, so whatever entering sets off cannot rely on
    // them yet.
    copy->isTransformSummon = true;
    copy->originalHero = &target;
  }

  // There is no creature to copy when only a position is given, so this form logs an error and
  // changes nothing.
  void DoEffect(const EffectContext& context, int32_t, int32_t) const override {
    BattleLogExtension::Error(context.battle,
                              "SpellEffectTransformEnemyToSummon.DoEffect not supported for position-based casting");
  }

 private:
  static constexpr int32_t kDefaultRate = 8000;
  static constexpr int32_t kDefaultTime = 5000;

  // Zero and negative columns count as not filled in: a param3 of 0 yields the default time of
  // 5000, while 1 is taken as it is.
  static int32_t PositiveOr(int32_t value, int32_t fallback) { return value >= 1 ? value : fallback; }

  // The error line of a refusal, whose placeholders are the target's id and row.
  static std::optional<std::string_view> RefusalOf(const BattleHero& caster, const BattleHero& target) {
    // The first reason that applies is the one logged, so a dead enemy that has also left is
    // reported as dead.
    if (BattleHeroExt::IsDead(target)) return "SpellEffectTransformEnemyToSummon.DoEffect target is dead {0}-{1}";
    if (target.isLeave) return "SpellEffectTransformEnemyToSummon.DoEffect target already left {0}-{1}";
    if (BattleHeroSvc::CheckIsFriend(caster, target)) {
      return "SpellEffectTransformEnemyToSummon.DoEffect target is friend {0}-{1}";
    }
    return std::nullopt;
  }

  // Clears the enemy's running spell and action before it goes, and gives the buff while it is
  // still in the battle.
  static void SendAway(const EffectContext& context, BattleHero& target) {
    const NewSpellEffectDesc& desc = context.desc;
    BattleSpellControl::InterruptSpell(context.battle, target, SpellInterruptEvent::SystemInterrup, &context.caster);
    BattleHeroExt::SetAIAction(target, HeroActionType::Idle);
    // The buff is optional, and its level is raised to at least 1, so an empty param7 still gives
    // level 1.
    if (desc.param6 > 0) SpellSteps::GiveBuff(context, target, desc.param6, std::max(desc.param7, 1));

    // The leave data has to be complete before OnHeroLeaveBattle is called. Its return condition
    // is SelfSummonAllDie, and CreateTransformSummon links the copy to this enemy as a summon, so
    // the two belong together.
    target.leaveBattleData = MakeShared<LeaveBattleData>(PositiveOr(desc.param3, kDefaultTime), 0);
    target.leaveBattleData->returnCond = ReturnCondType::SelfSummonAllDie;
    target.leaveBattleData->SrcSpell = Share(context.castParam);
    SpellEffectLeaveBattle::OnHeroLeaveBattle(context.battle, target, /*hide=*/true);
  }

  static Ptr<BattleHero> CreateTransformSummon(const EffectContext& context, BattleHero& original) {
    const NewSpellEffectDesc& desc = context.desc;
    BattleHero& caster = context.caster;
    // The copy fights on the caster's side but takes the place and facing of the enemy. Empty
    // feature and property columns fall back to the plain ids.
    const MonsterOrder order{.monsterId = desc.param1,
                             .featureId = PositiveOr(desc.param4, PlainFeatureId),
                             .propId = PositiveOr(desc.param5, PlainPropId),
                             .side = caster.initSide,
                             .posX = original.posX,
                             .posZ = original.posZ,
                             .facing = original.facing,
                             .caster = &caster};
    const auto copy = BattleInitSvc::CreateMonster(context.battle, order);
    if (!copy) return nullptr;

    copy->level = original.level;
    // Strength and level come from the enemy, not from the caster. The rate is param2, or
    // kDefaultRate when that column is not positive.
    copy->prop.CopyFrom(original.prop, PositiveOr(desc.param2, kDefaultRate), /*onlyInheritAtkDefHp=*/true);
    // The copy lives as long as the enemy's leave time. Without a positive time it gets no limit
    // here.
    if (original.leaveBattleData && original.leaveBattleData->leaveTimeMs > 0) {
      copy->isHaveSurvieTime = true;
      copy->survieTime = original.leaveBattleData->leaveTimeMs;
    }
    // Filled after the copy of the properties, so that the HP matches the new maximum.
    FillHp(*copy);
    // Link ties the copy to the enemy, and the next line also lists it among the caster's summons.
    // Dropping either would leave one of the two without it.
    Link(*copy, original);
    caster.summons.push_back(copy);
    Enter(context.battle, *copy);
    BATTLE_TRACE(context.battle, "SpellEffectTransformEnemyToSummon.CreateTransformSummon hero {0}-{1} from {2}-{3}",
                 copy->objId, copy->DescId, original.objId, original.DescId);
    return copy;
  }
};
BRASK_EFFECT(SpellEffectTransformEnemyToSummon);

}  // namespace Brask
