// Effects that start, change or interrupt a cast.
#include <algorithm>
#include <vector>

#include "battle/ai/body.h"
#include "battle/ai/move/walking.h"
#include "battle/ai/state/ai_enums.h"
#include "battle/effect/spell_steps.h"
#include "battle/hero/battle_hero_ext.h"
#include "battle/hero/rules/hero_casting.h"
#include "battle/hero/rules/hero_queries.h"
#include "battle/hero/rules/hero_state_svc.h"
#include "battle/hero/state/battle_hero.h"
#include "battle/hero/state/hero_enums.h"
#include "battle/host/battle_log.h"
#include "battle/host/record/prop_id.h"
#include "battle/host/state/battle_obj.h"
#include "battle/spell/book/spell_kinds.h"
#include "battle/spell/book/spell_queries.h"
#include "battle/spell/cast/cast_start.h"
#include "battle/spell/cast/effect_dispatch.h"
#include "battle/spell/cast/spell_control.h"
#include "battle/spell/condition/spell_condition.h"
#include "battle/spell/effect/effect.h"
#include "battle/spell/effect/effect_instance.h"
#include "battle/spell/state/battle_spell.h"
#include "battle/spell/state/cast_param.h"
#include "battle/spell/state/casting_state.h"
#include "battle/spell/state/spell_displacement.h"
#include "battle/spell/state/spell_enums.h"
#include "battle/spell/target/target_list.h"
#include "battle/world/map/ai_map_actor.h"
#include "config/battle/spell_desc.h"
#include "config/battle/spell_effect_desc.h"
#include "core/base/arith.h"

namespace Brask {
namespace {

// Leaves a hero that is not moving alone, so callers need not check first.
void StopWalking(BattleHero& caster) {
  if (caster.aiData._moving) AIHeroMoveSvc::StopMove(caster, /*setSpeedToZero=*/true);
}

// This may end the very cast whose effect is running.
void InterruptOwnCast(BattleObj& battle, BattleHero& caster) {
  if (AIBody::IsCasting(caster))
    BattleSpellControl::InterruptSpell(battle, caster, SpellInterruptEvent::SystemInterrup, &caster);
}

// Aims a new sub-cast at the target and at the spot where it stands now. Callers fill in or
// overwrite the rest before they hand it to CastSpell.
Shared<SpellCastParam> NewCastAt(const EffectContext& context, BattleSpell& spell, BattleHero& target) {
  auto cast = SpellSteps::NewSubCast(context, spell);
  cast->selectTarget = &target;
  cast->selectPosition = BattleHeroExt::GetPosition(target);
  return cast;
}

}  // namespace

// Spreads a new number of hits over the hit time of the spell that is being cast.
class SpellEffectChangeSpellHitTimes : public SpellEffectOnTarget {
 public:
  // Works on the state of the running cast, not on the config: the number of hits, the time to the
  // next one and the spell's list of intervals have to change together, or hits would be counted
  // by one rhythm and timed by another.
  void DoEffectInner(const EffectContext& context, BattleHero&) const override {
    const NewSpellEffectDesc& desc = context.desc;
    const auto running = context.castParam.spellObj;
    BattleSpellCastingInst& casting = context.caster.spellCastingInst;
    const auto spell = casting._castingSpell;
    // The caster may by now be casting something else than the spell that this effect belongs to,
    // and the hits of that other spell must not change. The two are compared by row id.
    if (!running || !spell || spell->DescId != running->DescId) return;
    const auto row = SpellDescMgr::Instance().GetConfig(running->DescId, running->Level);
    if (!row) return;

    const int32_t count = GetHitCount(context.caster, desc.param1, desc.param2, Bonus{desc.param3}, desc.param4);
    // A pause is taken off the hit time before it is shared out. It counts only between 0 and the
    // hit time, since a longer one would leave a negative interval.
    const int32_t pause = desc.param5 > 0 && desc.param5 < row->hitTime ? desc.param5 : 0;
    // With a hit time of 1000, a pause of 200 and 4 hits, there is one every 200.
    const int32_t interval = Div(row->hitTime - pause, count);
    casting._needHitCount = count;
    casting._nextHitLeftTime = interval;
    // The hits are evenly spread, so each entry gets the same interval, whatever the count.
    spell->everyHitInterval.fill(interval);
    // The intervals sit on the spell, not on the cast; this flag marks them for cleaning.
    if (desc.param6 == 1) spell->hitIntervalNeedClean = true;
  }

 private:
  // The numbers of param3; any other value adds no hits.
  enum class Bonus { AttackSpeed = 1, BuffLayers, SpellHit };

  // param has two meanings: for attack speed and spell hit it is how much buys one more hit, for
  // buff layers it is passed on to pick the buffs.
  static int32_t BonusHits(const BattleHero& caster, Bonus kind, int32_t param) {
    // With param at 100 a value of 300 gives 3 hits. A value or step of 0 or less gives none,
    // which rules out both a division by 0 and a negative bonus.
    const auto steps = [param](int64_t value) {
      return value > 0 && param > 0 ? static_cast<int32_t>(Div(value, param)) : 0;
    };
    switch (kind) {
      case Bonus::AttackSpeed: return steps(BattleHeroExt::GetExtraNormalAtkRate(caster));
      case Bonus::BuffLayers: return SpellSteps::LayersOfFirstListed(caster, param);
      case Bonus::SpellHit: return steps(BattleHeroExt::GetProp(caster, CSPropIDType::SpellHit));
      default: return 0;
    }
  }

  static int32_t GetHitCount(const BattleHero& caster, int32_t baseCount, int32_t maxCount, Bonus kind, int32_t param) {
    // The cap covers base and bonus together: 3 hits and 4 more under a cap of 6 make 6.
    return std::min(baseCount + BonusHits(caster, kind, param), maxCount);
  }
};
BRASK_EFFECT(SpellEffectChangeSpellHitTimes);

// Casts one of up to three spells, whatever the caster's states and cooldowns say.
class SpellEffectForceCastSpell : public SpellEffectOnTarget {
 public:
  // The spell is looked up before anything else is touched, so a failed lookup leaves the caster's
  // walk and cast as they were. Then the caster is freed from both, the new cast is aimed, the
  // caster turns, and the cast starts.
  void DoEffectInner(const EffectContext& context, BattleHero& target) const override {
    const NewSpellEffectDesc& desc = context.desc;
    BattleHero& caster = context.caster;
    const auto spell = GetSpell(caster, desc);
    if (!spell) {
      BattleLogExtension::Error(context.battle,
                                "SpellEffectForceCastSpell.DoEffectInner caster {0}-{1} get spell {2} failed",
                                caster.objId, caster.DescId, desc.param3);
      return;
    }
    StopWalking(caster);
    BattleHeroExt::SetAIAction(caster, HeroActionType::Attacking);
    InterruptOwnCast(context.battle, caster);
    BATTLE_TRACE(context.battle, "SpellEffectForceCastSpell.DoEffectInner caster new spell {0}", spell->DescId);

    const auto cast = NewCastAt(context, *spell, target);
    // Read after the walk has been stopped, so that it is the place from which the spell is really
    // cast.
    cast->casterPosOnStart = BattleHeroExt::GetPosition(caster);
    const bool atLastManualPos = desc.param1 == 1;
    if (atLastManualPos) {
      // The cast goes to a point instead of a hero. If no manual position was ever stored, that
      // point stays the target's position.
      cast->selectTarget = nullptr;
      if (caster.lastManualPos) cast->selectPosition = caster.lastManualPos;
    }
    // Reads the aim from the cast, so it must follow the change of position above.
    BattleHeroSvc::TurnToCastPoint(caster, *cast, *spell);
    if (desc.param6 == 1) cast->specialType = CastParamSpecialType::TriggerAoeCommander;
    BattleSpellSvc::CastSpell(context.battle, *cast);
  }

 private:
  enum class Choice { FirstOwned = 1, Random };

  // FirstOwned walks through the ids until the hero has one of them. Random picks an id first and
  // looks it up afterwards, so it returns null if the hero lacks that spell, even if it has
  // another one from the list.
  static Ptr<BattleSpell> GetSpell(const BattleHero& caster, const NewSpellEffectDesc& desc) {
    std::vector spellIds{desc.param3, desc.param4, desc.param5};
    // Unused slots hold ids below 1. They go before the draw, so that each real id has the same
    // chance.
    std::erase_if(spellIds, [](int32_t spellId) { return spellId < 1; });

    const Choice choice{desc.param2};
    // An empty list must not reach the draw, as there would be no index to pick.
    if (choice == Choice::Random && !spellIds.empty()) {
      const int32_t index = caster.Battle->Random.Next(0, Count(spellIds));
      return BattleSpellSvc::GetHeroSpell(caster, spellIds[index]);
    }
    if (choice != Choice::FirstOwned) return nullptr;
    for (const int32_t spellId : spellIds) {
      if (const auto spell = BattleSpellSvc::GetHeroSpell(caster, spellId)) return spell;
    }
    return nullptr;
  }
};
BRASK_EFFECT(SpellEffectForceCastSpell);

// Casts a spell, learning it if need be, when a condition holds.
class SpellEffectCastSpellByCond : public SpellEffectOnTarget {
 public:
  // Condition, spell and state are checked in that order. The state check needs the spell, since
  // which states block depends on its kind. The spell is therefore fetched or created even when a
  // state then stops the cast.
  void DoEffectInner(const EffectContext& context, BattleHero& target) const override {
    const NewSpellEffectDesc& desc = context.desc;
    BattleObj& battle = context.battle;
    BattleHero& caster = context.caster;
    const int32_t condition = desc.param2;
    BATTLE_TRACE(battle, "SpellEffectCastSpellByCond.DoEffectInner caster {0}-{1} target {2}-{3} cond {4}",
                 caster.objId, caster.DescId, target.objId, target.DescId, condition);
    // A condition below 1 means that there is none. The running cast goes along for conditions
    // that look at it.
    if (condition >= 1 && !SpellConditionSvc::CheckCasterTargetCondition(
                              battle, caster, &target, condition, desc.param3, desc.param4, &context.castParam)) {
      return;
    }

    // Without a level of its own the spell takes that of the running cast.
    const int32_t level = desc.param5 >= 1 ? desc.param5 : context.castParam.SpellLevel();
    const auto spell = BattleSpellSvc::GetOrCreateValidHeroSpell(battle, caster, desc.param1, level);
    if (!spell) {
      BattleLogExtension::Error(battle,
                                "SpellEffectCastSpellByCond.DoEffectInner caster {0}-{1} create spell {2} failed",
                                caster.objId, caster.DescId, desc.param1);
      return;
    }
    HeroStateID blocker{};
    if (!CheckStateCanCastSkill(caster, *spell, blocker)) {
      BATTLE_TRACE(battle,
                   "SpellEffectCastSpellByCond.DoEffectInner:【INFO】-> Caster Not Cast This Skill:{0}; Because Caster "
                   "In {1} State",
                   spell->DescId, blocker);
      return;
    }

    const bool isFree = desc.param6 == 1;
    const int32_t cost = spell->CostEnergy;
    // The cost is kept on the spell itself, so a free cast sets it to 0 for the length of the call
    // and puts it back right after. A way out between the two lines would leave the spell free for
    // good.
    if (isFree) spell->CostEnergy = 0;
    Cast(context, *spell, target);
    if (isFree) spell->CostEnergy = cost;
  }

 private:
  // Fills in blocker only when it returns false, with the first state that stops the cast in the
  // order of the checks below.
  static bool CheckStateCanCastSkill(const BattleHero& caster, const BattleSpell& spell, HeroStateID& blocker) {
    const auto row = SpellDescMgr::Instance().GetConfig(spell.DescId, spell.Level);
    if (!row) {
      BattleLogExtension::Error(
          caster.Battle,
          "SpellEffectCastSpellByCond.CheckStateCanCastSkill:【ERROR】-> Not Found SpellId:{0},SpellLevel{1}",
          spell.DescId, spell.Level);
    }
    // A missing row is logged but does not forbid the cast: it counts as no displacement, so the
    // flash and charge checks drop out while the other two still apply.
    const auto displacement = row ? SpellDisplacementType{row->displacementType} : SpellDisplacementType::None;
    const auto blocks = [&](HeroStateID state, bool applies) {
      if (!applies || !HeroStateSvc::IsInState(caster, state)) return false;
      blocker = state;
      return true;
    };
    // StopFlash and StopCharge stop only spells that move the caster in that way, and Palsy only
    // auto spells, while MoribundState stops any spell.
    return !blocks(HeroStateID::StopFlash, displacement == SpellDisplacementType::Flash) &&
           !blocks(HeroStateID::StopCharge, displacement == SpellDisplacementType::Charge) &&
           !blocks(HeroStateID::Palsy, BattleSpellSvc::IsAutoSpell(spell)) && !blocks(HeroStateID::MoribundState, true);
  }

  static void Cast(const EffectContext& context, BattleSpell& spell, BattleHero& target) {
    BattleHero& caster = context.caster;
    const auto cast = NewCastAt(context, spell, target);
    // Made before the interruption below, which may end the running cast that it is built from.
    cast->effectTrigger = BattleSpellSvc::CreateEffectTrigger(&caster, &target, context.castParam, context.hitIdx);
    cast->casterPosOnStart = cast->selectPosition;  // The target's position; recorded battles depend on it.
    cast->transParam = context.castParam.transParam;

    StopWalking(caster);
    if (caster.aiData._action == HeroActionType::EnterMap) {
      caster.aiData._action = HeroActionType::Attacking;  // Without the steps that end an entry.
    } else {
      BattleHeroExt::SetAIAction(caster, HeroActionType::Attacking);
    }
    InterruptOwnCast(context.battle, caster);
    BATTLE_TRACE(context.battle, "SpellEffectCastSpellByCond.DoEffectInner caster new spell {0}", spell.DescId);

    // A caster that aims at itself has no direction to turn to and keeps its facing.
    if (&target != &caster) BattleHeroSvc::TurnToCastPoint(caster, *cast, spell);
    BattleSpellSvc::CastSpell(context.battle, *cast);
  }
};
BRASK_EFFECT(SpellEffectCastSpellByCond);

// Ends the cast of the target, or that of the caster if param4 is 1, when the condition holds. The
// caster is named as the source in both cases.
class SpellEffectConditionInterruptSpell : public SpellEffectOnTarget {
 public:
  void DoEffectInner(const EffectContext& context, BattleHero& target) const override {
    const NewSpellEffectDesc& desc = context.desc;
    BattleHero& caster = context.caster;
    BATTLE_TRACE(context.battle,
                 "SpellEffectConditionInterruptSpell.DoEffectInner caster {0}-{1} target {2}-{3} hitIdx {4}",
                 caster.objId, caster.DescId, target.objId, target.DescId, context.hitIdx);
    // Unlike SpellEffectCastSpellByCond, this passes a condition below 1 on to the check instead
    // of taking it as met.
    if (!SpellConditionSvc::CheckCasterTargetCondition(context.battle, caster, &target, desc.param1, desc.param2,
                                                       desc.param3, &context.castParam)) {
      return;
    }
    BattleSpellControl::InterruptSpell(context.battle, desc.param4 == 1 ? caster : target,
                                       SpellInterruptEvent::SystemInterrup, &caster);
  }
};
BRASK_EFFECT(SpellEffectConditionInterruptSpell);

// A chain of strikes: each casts a spell at one target, with a trigger that points at the target before it.
class SpellEffectRandomThunder : public SpellEffectOnTarget {
 public:
  using SpellEffectOnTarget::SelectEffectTargetList;

  // Replaces the usual choice of targets by a pool from param1, less the heroes that are not on
  // the map.
  HeroList SelectEffectTargetList(BattleObj& battle, SpellCastParam& castParam, BattleSpell&,
                                  const NewSpellEffectDesc& desc) const override {
    HeroList candidates = Candidates(battle, *castParam.caster, desc.param1);
    KeepIf(candidates, [](const BattleHero& hero) { return hero.MapActor->IsInMap(); });
    BATTLE_TRACE(battle, "SpellEffectRandomThunder.GetEffectTargetList target num {0}", Count(candidates));
    return candidates;
  }

  void DoEffectInner(const EffectContext& context, BattleHero& target) const override {
    SpellCastParam& running = context.castParam;
    // The striking spell must already be the caster's; it is not learned here.
    const auto spell = BattleSpellSvc::GetHeroSpell(*running.caster, context.desc.param2);
    if (!spell) {
      BattleLogExtension::Error(context.battle, "SpellEffectRandomThunder.DoEffect caster no spell {0}",
                                context.desc.param2);
      return;
    }
    // customParam1 leads to the strike before this one. The first strike has none and falls back
    // to the running cast, so its trigger points at the target selected for that cast.
    SpellCastParam& previous = running.customParam1 ? *running.customParam1 : running;
    const auto strike = NewCastAt(context, *spell, target);
    strike->effectTrigger =
        BattleSpellSvc::CreateEffectTrigger(&context.caster, previous.selectTarget, previous, context.hitIdx);
    BattleSpellSvc::CastSpell(context.battle, *strike);
    // Comes last, once the trigger has been built from the strike before.
    context.battle.ChainCast(running, *strike);
  }

 private:
  enum class Pool { Everybody = 1, Enemies, Friends };

  static HeroList Candidates(BattleObj& battle, BattleHero& caster, int32_t pool) {
    switch (Pool{pool}) {
      case Pool::Everybody: {
        // A copy, so the appended heroes do not end up in the battle's own list for side A. Unlike
        // the two other pools, this one does not ask for living heroes.
        HeroList all = battle.herosA;
        all.insert(all.end(), battle.herosB.begin(), battle.herosB.end());
        all.insert(all.end(), battle.pubEnemy.begin(), battle.pubEnemy.end());
        return all;
      }
      case Pool::Enemies: return BattleHeroSvc::GetAliveEnemy(battle, caster);
      case Pool::Friends: return BattleHeroSvc::GetAliveFriend(battle, caster);
      // An unknown pool yields no targets, and so no strikes.
      default:
        BATTLE_TRACE(battle, "SpellEffectRandomThunder.GetEffectTargetList invalid target type {0}", pool);
        return {};
    }
  }
};
BRASK_EFFECT(SpellEffectRandomThunder);

}  // namespace Brask
