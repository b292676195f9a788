// Summons for other sides and at other places, phantoms, summoned heroes, and the change of a summon's lifetime.
#include <algorithm>
#include <map>

#include "battle/ai/body.h"
#include "battle/ai/move/position_search.h"
#include "battle/ai/state/ai_enums.h"
#include "battle/buff/state/battle_buff.h"
#include "battle/effect/field/standing_fields.h"
#include "battle/effect/spell_steps.h"
#include "battle/effect/summon/summon.h"
#include "battle/effect/summon/summon_steps.h"
#include "battle/hero/battle_hero_ext.h"
#include "battle/hero/rules/hero_casting.h"
#include "battle/hero/rules/hero_queries.h"
#include "battle/hero/state/battle_hero.h"
#include "battle/hero/state/hero_enums.h"
#include "battle/host/battle_log.h"
#include "battle/host/frame/battle_control.h"
#include "battle/host/record/hero_info.h"
#include "battle/host/record/vocabulary.h"
#include "battle/host/setup/hero_creation.h"
#include "battle/host/state/battle_obj.h"
#include "battle/host/state/host_enums.h"
#include "battle/io/view_outputs.h"
#include "battle/spell/effect/effect.h"
#include "battle/spell/effect/effect_instance.h"
#include "battle/spell/state/battle_spell.h"
#include "battle/spell/state/cast_param.h"
#include "battle/spell/state/spell_obj.h"
#include "battle/spell/target/target_list.h"
#include "battle/spell/target/target_select.h"
#include "config/battle/mainland_pos_group_desc.h"
#include "config/battle/monster_base_desc.h"
#include "config/battle/spell_effect_desc.h"
#include "config/battle/summon_desc.h"
#include "core/containers/list.h"
#include "core/math/fixed64.h"
#include "core/math/fixed64_vector3.h"
#include "core/math/game_utils.h"

namespace Brask {

using namespace SummonSteps;

// The summons join the other side, but are placed and turned as the caster's own would be.
class SpellEffectSummonEnemy : public SpellEffectSummon {
 public:
  void DoEffect(const EffectContext& context, int32_t posX, int32_t posZ) const override {
    // OrderOf gives the caster's side and no group, so both are replaced before DoSummon reads the
    // order. The given point remains as the fallback for summons that the group has no place for.
    SummonOrder order = OrderOf(context, posX, posZ);
    // A caster on neither of the two sides counts as not being on SideA, so its summons join
    // SideA.
    order.side = context.caster.initSide == BattleSide::SideA ? BattleSide::SideB : BattleSide::SideA;
    order.posGroupId = context.desc.param5;
    DoSummon(context.battle, context.caster, order);
  }
};
BRASK_EFFECT(SpellEffectSummonEnemy);

// On the line to the target: a positive distance counts from the caster, any other back from the target.
class SpellEffectSummonOffset : public SpellEffectSummon {
 public:
  // Works out the place and hands it to the position overload, which is virtual.
  // SpellEffectSummonPubEnemy inherits this method and replaces only the other one, so its side
  // applies on this path too.
  void DoEffect(const EffectContext& context, BattleHero& target) const override {
    const int32_t distance = context.desc.param5;
    const Fixed64Vector3 from = AIBody::Pos(context.caster);
    const Fixed64Vector3 to = AIBody::Pos(target);
    // The offset points from caster to target whatever the sign of `distance`, which only selects
    // the end to count from. With the caster at x 0 and the target at x 10000 on the same z, 3000
    // gives x 3000, -3000 gives x 7000, and 0 gives the target's own point along with an offset of
    // no length.
    const Fixed64Vector3 offset = (to - from).Normalized() * Fixed64::Abs(Fixed64::FromThousandths(distance));
    const SummomPosObj place = PlaceAt(distance > 0 ? from + offset : to - offset);
    DoEffect(context, place.x, place.z);
  }

  void DoEffect(const EffectContext& context, int32_t posX, int32_t posZ) const override {
    // In this effect `param5` is the distance, so it must not be taken as a position group; the
    // order stays without one and keeps the given point.
    DoSummon(context.battle, context.caster, OrderOf(context, posX, posZ));
  }
};
BRASK_EFFECT(SpellEffectSummonOffset);

// The same, for summons that are hostile to everybody.
class SpellEffectSummonPubEnemy : public SpellEffectSummonOffset {
 public:
  void DoEffect(const EffectContext& context, int32_t posX, int32_t posZ) const override {
    SummonOrder order = OrderOf(context, posX, posZ);
    // Only the side changes. The caster is still passed as the summoner, and the order keeps its
    // cap.
    order.side = BattleSide::AllEnemy;
    DoSummon(context.battle, context.caster, order);
  }
};
BRASK_EFFECT(SpellEffectSummonPubEnemy);

// Beside the target, and facing it.
class SpellEffectSummonToTarget : public SpellEffectBase {
 public:
  void DoEffect(const EffectContext& context, BattleHero& target) const override {
    DoSummon(context, context.caster.initSide, target);
  }

 private:
  static void DoSummon(const EffectContext& context, int32_t side, BattleHero& target) {
    const NewSpellEffectDesc& desc = context.desc;
    BattleObj& battle = context.battle;
    BattleHero& caster = context.caster;
    SpellSteps::TraceTarget(context, "SpellEffectSummonToTarget.DoSummon caster {0}-{1} target {2}-{3}", target);
    // Looked up before the cap is applied, so an unknown monster id does not cost the caster any
    // older summons.
    const auto monster = MonsterBaseDescMgr::Instance().GetConfig(desc.param1);
    if (!monster) {
      BattleLogExtension::Error(battle, "SpellEffectSummonToTarget.DoSummon invalid monster descId {0}", desc.param1);
      return;
    }

    // A cap of 0 is a cap here: all older summons go.
    const int32_t count = desc.param2;
    const int32_t cap = desc.param6;
    // Living summons of this row plus the new ones, less the cap: with 2 living, 2 to come and a
    // cap of 3, one has to go. Removal comes before creation, so the new summons are never the
    // ones removed.
    const int32_t surplus = Count(LivingSummons(caster, desc.param1)) + count - cap;
    if (surplus > 0) {
      BATTLE_TRACE(battle, "SpellEffectSummonToTarget.DoSummon caster {0}-{1} remove {2} summons", caster.objId,
                   caster.DescId, surplus);
      SpellEffectSummon::DeleteSummon(battle, caster, desc.param1, count, cap);
    }

    for (int32_t i = 0; i < count; ++i) {
      // Searched anew in each pass, after the previous summon has been created. The target's
      // radius is added to `param5`, so a wide target keeps its summons further from its centre:
      // 500 and a radius of 700 give 1200.
      const Fixed64Vector3 point =
          *AIHeroMoveSvc::CalcValidTargetPos(battle, AIBody::LivePos(caster), AIBody::Pos(target), monster->modelRadius,
                                             /*priorityForword=*/true, desc.param5 + target.ModelRadius);
      // The vector runs from the chosen point to the target; the other order of subtraction would
      // turn the summon away from it.
      const int32_t facing = GameUtils::Vec3ToFacing(AIBody::Pos(target) - point).AsInt();
      const SummomPosObj place = PlaceAt(point);
      SpellEffectSummon::CreateMonster(battle, caster, side, *monster, desc.param3, desc.param4, place.x, place.z,
                                       facing);
    }
  }
};
BRASK_EFFECT(SpellEffectSummonToTarget);

// Mines on a ring around the target, without a cap.
class SpellEffectSummonZpzMine : public SpellEffectBase {
 public:
  void DoEffect(const EffectContext& context, BattleHero& target) const override {
    const NewSpellEffectDesc& desc = context.desc;
    BattleObj& battle = context.battle;
    BattleHero& caster = context.caster;
    const auto monster = MonsterBaseDescMgr::Instance().GetConfig(desc.param1);
    if (!monster) {
      BattleLogExtension::Error(battle, "SpellEffectSummonZpzMine.DoEffect error monsterId {0}", desc.param1);
      return;
    }
    const auto points = SpellEffectNoMoveMagicField::GetPosListByRing(
        battle, AIBody::Pos(caster), AIBody::Pos(target), desc.param2, monster->modelRadius, desc.param5, desc.param6);
    if (points.empty()) {
      BattleLogExtension::Error(battle, "SpellEffectSummonZpzMine.DoEffect error param {0} {1} ", desc.param5,
                                desc.param6);
      return;
    }

    // The ring can give fewer points than `param2` asks for: 6 mines and 4 points make 4. Taking
    // `param2` alone would let the loop read past the end of `points`.
    const int32_t count = std::min(desc.param2, Count(points));
    BATTLE_TRACE(battle, "SpellEffectSummonZpzMine.DoEffect monster {0} count {1} {2}", desc.param1, desc.param2,
                 count);
    for (int32_t i = 0; i < count; ++i) {
      const SummomPosObj place = PlaceAt(points[i]);
      // The result is not looked at, so one failed mine does not stop the rest. The mines take the
      // facing of the caster's side and do not turn to the target.
      SpellEffectSummon::CreateMonster(battle, caster, caster.initSide, *monster, desc.param3, desc.param4, place.x,
                                       place.z, DefaultFacing(caster));
    }
  }
};
BRASK_EFFECT(SpellEffectSummonZpzMine);

// Summons the phantoms of enemy heroes.
class SpellEffectSummonPhantom : public SpellEffectBase {
 public:
  void DoEffect(const EffectContext& context, BattleHero&) const override {
    // One radius of 1.5 map units serves all phantoms, because the places are chosen before the
    // phantoms' monster rows are looked up.
    constexpr int32_t kPhantomRadius = 1500;
    const NewSpellEffectDesc& desc = context.desc;
    BattleHero& caster = context.caster;
    const HeroList originals = GetTargets(context.battle, caster, desc.param1, desc.param2);
    if (originals.empty()) {
      BattleLogExtension::Error(context.battle, "SpellEffectSummonPhantom.DoEffect error count spell:{0}",
                                context.castParam.SpellId());
      return;
    }
    const auto group = MainlandPosGroupDescMgr::Instance().GetConfig(desc.param5, caster.initSide);
    // The list can be longer than the count, and the surplus places stay unused. Too few places
    // end the effect before the first phantom, so a short group never gives a partial set.
    const SummonPosList places = SpellEffectSummon::GetPosListByDesc(caster, group, kPhantomRadius, Count(originals));
    if (places.size() < originals.size()) {
      BattleLogExtension::Error(context.battle, "SpellEffectSummonPhantom.DoEffect error posGroup spell:{0} {1}",
                                context.castParam.SpellId(), desc.param5);
      return;
    }
    // Originals and places are paired by index. Each phantom is tried by itself: an original
    // without a phantom row is logged, its place stays empty, and the others still come.
    for (size_t i = 0; i < originals.size(); ++i) SummonPhantom(context, *originals[i], places[i]);
  }

 private:
  static HeroList GetTargets(BattleObj& battle, BattleHero& caster, int32_t rule, int32_t count) {
    constexpr int32_t kRandomEnemyHeroes = 1;
    // An unknown rule gives no heroes, which DoEffect logs as an error before it stops.
    if (rule != kRandomEnemyHeroes) return {};

    HeroList heroes = BattleHeroSvc::GetAliveEnemy(battle, caster);
    KeepIf(heroes, [](const BattleHero& hero) { return hero.heroType == HeroType::Hero; });
    // Drops random heroes until `count` are left: 5 heroes and a count of 3 take two draws, with
    // bounds 5 and 4, while 3 heroes or fewer take none. A negative count is raised to 0, since
    // otherwise the loop would go on to draw from an empty list.
    while (Count(heroes) > std::max(count, 0)) {
      const int32_t dropped = battle.Random.Next(Count(heroes));
      RemoveAt(heroes, dropped);
    }
    return heroes;
  }

  static void SummonPhantom(const EffectContext& context, BattleHero& original, const SummomPosObj& place) {
    const NewSpellEffectDesc& desc = context.desc;
    BattleHero& caster = context.caster;
    // A `param3` of 0 means level 1. The row is found by level and by the original's own id, so
    // each hero that can be copied needs a row for the level in use.
    const int32_t level = desc.param3 != 0 ? desc.param3 : 1;
    const auto phantom = HeroPhantomDescMgr::Instance().GetConfig(level, original.DescId);
    if (!phantom) {
      BattleLogExtension::Error(context.battle, "SpellEffectSummonPhantom.DoEffect no phantomDesc {0}",
                                original.DescId);
      return;
    }
    const auto monster = MonsterBaseDescMgr::Instance().GetConfig(phantom->monsterId);
    if (!monster) {
      BattleLogExtension::Error(context.battle, "SpellEffectSummonPhantom.DoEffect no monsterdesc {0} {1}",
                                original.DescId, phantom->monsterId);
      return;
    }
    // Monster and feature come from the phantom row, but the property row comes from the effect's
    // `param4`. The caster is the creator, so the phantoms are found among its `summons`.
    const auto summon =
        SpellEffectSummon::CreateMonster(context.battle, caster, caster.initSide, *monster, phantom->featureId,
                                         desc.param4, place.x, place.z, FacingAt(place, caster));
    // This buff goes to the original hero, not to the phantom, and only once the phantom exists.
    if (summon && desc.param6 > 0) SpellSteps::GiveBuff(context, original, desc.param6);
  }
};
BRASK_EFFECT(SpellEffectSummonPhantom);

// A full hero, which is nobody's summon.
class SpellEffectSummonHero : public SpellEffectBase {
 public:
  void DoEffect(const EffectContext& context, BattleHero&) const override {
    const NewSpellEffectDesc& desc = context.desc;
    BattleObj& battle = context.battle;
    const auto record = MakeShared<HeroInfo>();
    // InitHero takes the record by reference. The battle's list holds a count on it, so the record
    // lives on after this call; it also stays in the list when the creation fails.
    battle.summonedHeroInfos.push_back(record);
    record->Dbhero = {.DescId = desc.param2, .Level = desc.param3, .Star = desc.param4, .TalentSteps = desc.param7};
    record->PosX = desc.param5;
    record->PosZ = desc.param6;

    // A local that ends with this call, so InitHero must not keep its address.
    const std::map<RaceType, int32_t> noRaces;
    const auto hero = BattleInitSvc::InitHero(battle, *record, SideOf(context), &noRaces);
    if (!hero) {
      BattleLogExtension::Error(battle, "SpellEffectSummonHero.DoEffect createHeo fail {0}", desc.param2);
      return;
    }
    // Set before the hero is reported and its passives are cast, so both steps find the entry type
    // in place.
    hero->enterBattleType = EnterBattleType::SpecialEnter;
    BattleIOSvc::OnHeroEnterOne(battle, *hero);
    // Passives and stage buffs follow the report to the view, in the same order as in
    // SummonSteps::Enter. There is no Link here, so the hero is missing from the caster's
    // `summons` and LivingSummons does not count it toward a cap.
    BattleHeroSvc::HeroCastPassiveSpell(battle, *hero);
    BattleControl::AddMainlandBuff(*hero);
    // Goes through SetAIAction and not a plain assignment, so that a hero still in its EnterMap
    // action has that action ended, with the events this raises.
    BattleHeroExt::SetAIAction(*hero, HeroActionType::Idle);
    BATTLE_TRACE(battle, "SpellEffectSummonHero.DoEffect succ, hero {0}-{1}", hero->objId, hero->DescId);
  }

 private:
  static int32_t SideOf(const EffectContext& context) {
    constexpr int32_t kOppositeSide = 2;
    const int32_t own = context.caster.initSide;
    // With a `param1` of 2, a caster on SideB gives SideA and a caster on any other side gives
    // SideB. All other values keep the caster's side.
    if (context.desc.param1 != kOppositeSide) return own;
    return own == BattleSide::SideB ? BattleSide::SideA : BattleSide::SideB;
  }
};
BRASK_EFFECT(SpellEffectSummonHero);

// Sets or shifts the lifetime of summons and magic fields.
class SpellEffectChangeSurvieTime : public SpellEffectBase {
 public:
  void DoEffect(const EffectContext& context, BattleHero& target) const override {
    SpellSteps::TraceTarget(context, "SpellEffectChangeSurvieTime.DoEffect caster {0}-{1} target {2}-{3}", target);
    // Selection can also return ordinary heroes, such as a buff's owner; they are passed over
    // without an error.
    if (target.heroType != HeroType::Summon && target.heroType != HeroType::MagicField) return;

    // A `param1` of 0 adds and 1 sets. Other values match neither branch and change nothing.
    const Change change{context.desc.param1};
    const int32_t time = context.desc.param2;
    if (change == Change::Set) {
      // The flag goes with the time, so a creature that had no limited lifetime gets one.
      target.isHaveSurvieTime = true;
      target.survieTime = time;
    } else if (change == Change::Add && target.survieTime >= 1) {
      // The result stops at 0: 3000 shifted by -5000 gives 0, and by 2000 gives 5000. Add needs a
      // lifetime of at least 1, so it cannot bring back one that has already reached 0.
      target.survieTime = std::max(target.survieTime + time, 0);
    }
  }

  HeroList SelectEffectTargetList(BattleObj& battle, SpellCastParam& castParam, BattleSpell&,
                                  const NewSpellEffectDesc& desc) const override {
    // A plain cast has no buff, so the two pools that read one stay empty on this path.
    return Select(battle, castParam, nullptr, desc);
  }

  HeroList SelectEffectTargetList(BattleObj& battle, SpellCastParam& castParam, BattleBuff& buff, EffectArgs&,
                                  const NewSpellEffectDesc& desc) const override {
    return Select(battle, castParam, &buff, desc);
  }

 private:
  enum class Change { Add, Set };
  enum class Pool { OwnSummons = 1, BuffOwner, BuffAttacker, AllOfRow };

  static HeroList Select(BattleObj& battle, SpellCastParam& cast, Ptr<const BattleBuff> buff,
                         const NewSpellEffectDesc& desc) {
    // `param3` runs from 1 to 4 in the order of Pool. `param4` is read only by the pools that
    // search by row id, OwnSummons and AllOfRow.
    const Pool pool{desc.param3};
    const int32_t descId = desc.param4;
    HeroList targets;
    if (pool == Pool::OwnSummons) {
      targets = LivingSummons(*cast.caster, descId);
    } else if (pool == Pool::BuffOwner && buff) {
      targets = {buff->owner};
    } else if (pool == Pool::BuffAttacker && buff && buff->attacker) {
      targets = {buff->attacker};
    } else if (pool == Pool::AllOfRow) {
      // Works on a copy, so the filter does not remove creatures from the battle. Unlike
      // OwnSummons, this pool tests neither the creator nor whether the creature is alive.
      targets = battle.creatures;
      KeepIf(targets, [descId](const BattleHero& hero) { return hero.DescId == descId; });
    }
    // The condition is applied last and to whichever pool was chosen, so it narrows the list after
    // the row filter.
    if (desc.targetCond > 0) TargetSelectSvc::SelectByTargetCond(battle, *cast.caster, desc, targets, &cast);
    return targets;
  }
};
BRASK_EFFECT(SpellEffectChangeSurvieTime);

}  // namespace Brask
