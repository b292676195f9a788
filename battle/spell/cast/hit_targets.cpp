/*
 * Reduces a cast's attack targets to those one effect row acts on, and takes out enemies that
 * dodge. Selection copies the attack list, drops the dead unless the spell may strike them, then
 * applies either a condition set or the row's single condition. The dodge pass is a separate step
 * that edits its list in place. The view query fixes the attack targets through
 * BattleSpellControl, checks that the caster can act, and selects by the spell's test row.
 * Conditions and dodges can draw random numbers, so the order of tests is part of the result.
 */
#include "battle/spell/cast/hit_targets.h"

#include <algorithm>

#include "battle/buff/rules/buff_event.h"
#include "battle/damage/hurt_records.h"
#include "battle/hero/battle_hero_ext.h"
#include "battle/hero/rules/hero_queries.h"
#include "battle/hero/rules/hero_state_svc.h"
#include "battle/host/battle_log.h"
#include "battle/host/frame/battle_outputs.h"
#include "battle/host/record/hurt_data.h"
#include "battle/host/state/battle_obj.h"
#include "battle/spell/cast/multi_condition.h"
#include "battle/spell/cast/spell_control.h"
#include "battle/spell/condition/condition_type.h"
#include "battle/spell/condition/spell_condition.h"
#include "battle/spell/state/battle_spell.h"
#include "battle/spell/state/cast_param.h"
#include "battle/spell/state/effect_type.h"
#include "battle/spell/target/target_select.h"
#include "config/battle/spell_effect_desc.h"
#include "core/containers/list.h"
#include "core/containers/list_sort.h"

namespace Brask::BattleSpellSvc {
namespace {

constexpr int32_t kDodged = 1;  // As a hurt record's `specialState`.

// Silences the battle's log for as long as it lives, unless target tests are to be logged.
class QuietSelectTest {
 public:
  QuietSelectTest() {
    // `quiet_` is set by its initializer before this body and stays fixed, so the destructor
    // restores the level exactly when this constructor replaced it, even if the switch is flipped
    // in between.
    if (quiet_) level_ = BattleSwitches::_logLevel.exchange(BattleConst::LLNoLog);
  }
  ~QuietSelectTest() {
    if (quiet_) BattleSwitches::_logLevel = level_;
  }
  QuietSelectTest(const QuietSelectTest&) = delete;
  QuietSelectTest& operator=(const QuietSelectTest&) = delete;

 private:
  const bool quiet_ = !BattleSwitches::printSelectTestLog;
  int32_t level_ = 0;
};

// Tests the creatures last first, since a condition can draw. Positions stay.
template <class Predicate>
void KeepHeroesThat(EffectTargetList& targets, Predicate passes) {
  // Going down by index keeps a removal from shifting entries still to be tested. With A, B, C and
  // B failing, C is tested, B is removed, C slides to index 1, and the walk goes on to A without
  // meeting C again.
  for (int32_t i = Count(targets) - 1; i >= 0; --i) {
    const auto hero = targets[i]->hero;
    if (hero && !passes(*hero)) RemoveAt(targets, i);
  }
}

// Leaves the list sorted by hit points as well as shortened. With 500, 300 and a bare position, a
// count of 2 keeps the position, which ranks as 0, and the 300. The clamp turns a negative count
// into an empty list and stops a large one from padding the list with null entries.
void KeepLeastHp(EffectTargetList& targets, int32_t count) {
  ListSort(targets, [](const auto& a, const auto& b) { return SortHpRate(*a, *b); });
  targets.resize(std::clamp(count, 0, Count(targets)));
}

// Erases the first entry that holds the caster. If the caster was selected twice, the second entry
// stays, and a list without the caster is left as it was.
void RemoveCasterOnce(EffectTargetList& targets, const BattleHero& caster) {
  const auto found =
      std::find_if(targets.begin(), targets.end(), [&](const auto& target) { return target->hero == &caster; });
  if (found != targets.end()) targets.erase(found);
}

void FilterByRowConditions(BattleObj& battle, BattleHero& caster, const NewSpellEffectDesc& desc, SpellCastParam& cast,
                           EffectTargetList& targets) {
  // A condition set replaces the single condition: `targetCond` is not looked at when
  // `targetCondMulti` is positive. An id without a configured set lets all targets through.
  if (desc.targetCondMulti > 0) {
    const auto set = SpellEffectTargetConditionMgr::Instance().GetConfig(desc.targetCondMulti);
    return KeepHeroesThat(targets, [&](BattleHero& hero) {
      return CheckMultiCondition(set, [&](const auto& slot) {
        return SpellConditionSvc::CheckCasterTargetCondition(battle, caster, &hero, slot.Cond, slot.Param1, slot.Param2,
                                                             &cast, slot.Param3);
      });
    });
  }

  switch (SpellConditionType{desc.targetCond}) {
    case SpellConditionType::None: return;
    // Which creatures have the fewest hit points depends on the whole list, so this cannot be a
    // test of one creature at a time.
    case SpellConditionType::LeastHp: return KeepLeastHp(targets, desc.targetCondParam1);
    case SpellConditionType::TargetNotCaster: return RemoveCasterOnce(targets, caster);
    default:
      return KeepHeroesThat(targets, [&](BattleHero& hero) {
        return SpellConditionSvc::CheckCasterTargetCondition(battle, caster, &hero, desc.targetCond,
                                                             desc.targetCondParam1, desc.targetCondParam2, &cast);
      });
  }
}

// Friends and targets without dodge return before the draw, so they use up no random number. The
// chance is per mille: a dodge of 150 succeeds on draws below 150, which is 15 percent.
bool RollDodge(BattleObj& battle, const BattleHero& caster, const BattleHero& target) {
  if (BattleHeroSvc::CheckIsFriend(caster, target)) return false;
  const int64_t dodge = BattleHeroExt::GetProp(target, CSPropIDType::Dodge);
  return dodge > 0 && battle.Random.Next(PerMille) < dodge;
}

// Reports the dodge as a hurt record holding the target's present values. The record goes out
// before the event, so buffs activated by the dodge cannot change what it shows.
void OnDodge(BattleObj& battle, BattleHero& caster, BattleHero& target, const BattleSpell& spell) {
  BATTLE_TRACE(battle, "FlitSpellTargetDodge spell {0} caster {1} target {2} dodge", spell.DescId, caster.objId,
               target.objId);

  // Made with outputs off too: it takes one of the target's hurt numbers.
  const auto hurt = BattleDamageCalc::CreateDamageData(caster, target, caster, spell.DescId, spell.Level,
                                                       SpellDamageType::Physical, SpellLostHpType::Common);
  hurt->initMaxhp = BattleHeroExt::GetInitHpMax(target);
  hurt->maxHp = BattleHeroExt::GetHpMax(target);
  hurt->newHp = BattleHeroExt::GetHp(target);
  hurt->grepHp = BattleHeroExt::GetProp(target, CSPropIDType::GrepHp);
  hurt->newShield = BattleHeroExt::GetShieldValue(target);
  hurt->specialState = kDodged;
  BattleObjExt::NotifyHurtOutput(battle, *hurt);
  SpellBuffEvent::ActiveBuffOnEvent(battle, target, BuffEffectEvent::Dodge);
}

}  // namespace

EffectTargetList WithoutTheDead(const EffectTargetList& targets) {
  EffectTargetList kept;
  kept.reserve(targets.size());
  for (const auto& target : targets) {
    if (!target->hero || !BattleHeroExt::IsDead(*target->hero)) kept.push_back(target);
  }
  return kept;
}

// Casts of other kinds, such as those of buffs, go on after the caster's death. A spell without a
// trigger counts as not triggered by death, and so is broken.
bool IsBrokenByDeath(const BattleHero& caster, const SpellCastParam& castParam) {
  if (castParam.SpellObjType() != SpellObjType::Spell || !BattleHeroExt::IsDead(caster)) return false;
  return !castParam.effectTrigger || !castParam.effectTrigger->isDeathTrigger;
}

EffectTargetList SelectEffectTargetByAttackTarget(BattleObj& battle, BattleHero& caster, const NewSpellEffectDesc& desc,
                                                  Ptr<const EffectTargetList> attackTargets, SpellCastParam& castParam,
                                                  const BattleSpell& spell) {
  if (!attackTargets) return {};

  const int32_t attackTargetCount = Count(*attackTargets);
  // Both branches yield a new list, so the filter below removes entries from this row's copy and
  // the cast's own list stays whole for other rows.
  auto targets = SpellNeedAttackDeadTarget(spell, &desc) ? *attackTargets : WithoutTheDead(*attackTargets);
  FilterByRowConditions(battle, caster, desc, castParam, targets);
  BATTLE_TRACE(battle, "TargetSelectSvc.SelectEffectTargetByAttackTarget caster {0} cond {1} targetNum old {2} new {3}",
               caster.objId, desc.targetCond, attackTargetCount, Count(targets));
  return targets;
}

int32_t SortHpRate(const EffectTarget& a, const EffectTarget& b) {
  const auto hpOf = [](const EffectTarget& target) { return target.hero ? BattleHeroExt::GetHp(*target.hero) : 0; };
  return Compare(hpOf(a), hpOf(b));
}

bool SpellNeedAttackDeadTarget(const BattleSpell& spell, Ptr<const NewSpellEffectDesc> desc) {
  if (!spell.hitDeadCanCreateBullet) return false;
  // Without a row the question is about the spell as a whole, and its flag alone decides. With a
  // row, the dead stay for the two bullet effects.
  if (!desc) return true;
  const EffectType type{desc->effectType};
  return type == EffectType::CreateBullet || type == EffectType::BulletRebound;
}

bool CanDodge(EffectType effectType) {
  switch (effectType) {
    case EffectType::DOT:
    case EffectType::ForceMove:
    case EffectType::Charge:
    case EffectType::Jump:
    case EffectType::ForceMoveToCaster:
    case EffectType::ForceMoveByCastMode: return false;
    default: return true;
  }
}

void FlitSpellTargetDodge(BattleObj& battle, SpellCastParam& castParam, EffectTargetList& targets,
                          const NewSpellEffectDesc& desc) {
  const auto spell = castParam.Spell();
  if (!spell || spell->canDodge != 1 || !CanDodge(EffectType{desc.effectType})) return;
  BattleHero& caster = *castParam.caster;
  // Leaving here skips the rolls altogether, so a caster in this state also leaves the random
  // stream untouched.
  if (HeroStateSvc::IsInState(caster, HeroStateID::AttackHit)) return;

  KeepHeroesThat(targets, [&](BattleHero& target) {
    const bool dodges = RollDodge(battle, caster, target);
    // The event is raised inside the walk, before this target is removed and before the next one
    // rolls. Moving it after the loop would change the order of any draws its buffs make.
    if (dodges) OnDodge(battle, caster, target, *spell);
    return !dodges;
  });
}

EffectTargetList SelectEffectTargetForView(BattleObj& battle, BattleHero& caster, SpellCastParam& castParam) {
  const QuietSelectTest quiet;
  BATTLE_TRACE(battle, "BattleSpellSvc.SelectEffectTargetForView caster {0}-{1} spell {2}", caster.objId, caster.DescId,
               castParam.SpellId());
  const auto spell = castParam.Spell();
  if (!spell) return {};

  // Runs ahead of the checks below, so the cast's attack targets are replaced even when the result
  // comes back empty.
  BattleSpellControl::CalcSpellAttackTarget(caster, *spell, castParam);
  if (IsBrokenByDeath(caster, castParam)) {
    BATTLE_TRACE(battle, "BattleSpellSvc.SelectEffectTargetForView caster {0}-{1} break spell on die", caster.objId,
                 caster.DescId);
    return {};
  }
  const auto rule = spell->testEffectTargetDesc;
  if (!HeroStateSvc::CanCastSpellAction(caster, spell) || !rule) return {};

  // A test row without a target type of its own narrows the attack targets just computed. Any
  // other type selects afresh by the row's rule.
  const EffectTargetList selected =
      EffectTargetType{rule->targetType} == EffectTargetType::None
          ? SelectEffectTargetByAttackTarget(battle, caster, *rule, castParam.attackTargetList.get(), castParam, *spell)
          : TargetSelectSvc::SelectEffectTarget(battle, castParam, *rule);

  // Entries are compared, not creatures: one that was selected twice is listed twice.
  EffectTargetList targets;
  for (const auto& target : selected) {
    if (!Contains(targets, target)) targets.push_back(target);
  }
  return targets;
}

}  // namespace Brask::BattleSpellSvc
