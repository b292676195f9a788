/*
 * Keeps conditional immunities on a creature and tests them when an enemy's damage or spell
 * arrives. Effect rows add conditions to immuneCondInfos, grouped by type and then by condition
 * id, and the ImmuneStateCond state is held while there is at least one. Both tests run through
 * Trigger, which picks the first condition that fits, rolls its chance, tells the view of a
 * success and then lets the chance drift. Adding and removing must keep the state and the map in
 * step, since a test needs both.
 */
#include "battle/buff/rules/immune_events.h"

#include <optional>
#include <string_view>

#include "battle/hero/battle_hero_ext.h"
#include "battle/hero/rules/hero_queries.h"
#include "battle/hero/rules/hero_state_svc.h"
#include "battle/hero/rules/hurt/hurt_record.h"
#include "battle/host/battle_log.h"
#include "battle/host/frame/battle_outputs.h"
#include "battle/host/record/hurt_data.h"
#include "battle/spell/cast/effect_dispatch.h"
#include "battle/spell/state/cast_param.h"
#include "config/battle/spell_effect_desc.h"
#include "core/base/arith.h"

namespace Brask::ImmuneStateMgr {
namespace {

using Conditions = SlotMap<int32_t, Shared<CondInfo>>;

// These are the condition ids under AllDamage, while SpellCondition gives the same numbers another
// meaning under Spell. As the id is the map key, a creature holds at most one condition of each
// kind per type.
enum class DamageCondition { Always = 1, BonusForCategory = 2 };
enum class SpellCondition { OfRange = 1, OfCategory = 2 };

// The error line names the value in its one placeholder.
std::optional<ImmuneStateType> TypeOfRow(const BattleHero& target, const NewSpellEffectDesc& desc,
                                         std::string_view invalidTypeLine) {
  // The cast accepts any number, so the range test has to follow it. None lies inside the range
  // and passes.
  const ImmuneStateType type{desc.param9};
  if (type >= ImmuneStateType::None && type <= ImmuneStateType::Spell) return type;
  BattleLogExtension::Error(target.Battle, invalidTypeLine, desc.param9);
  return std::nullopt;
}

// The first condition that holds, or none.
Shared<CondInfo> DoCheckImmune(const Conditions& conditions, const HurtDataOne& hurt) {
  for (const auto& [condId, condition] : conditions) {
    const DamageCondition kind{condId};
    // A category that does not match only loses the bonus; the condition is still returned and
    // rolled at its plain chance.
    if (kind == DamageCondition::BonusForCategory && hurt.srcCategoryParam == condition->Param2) {
      condition->paramArg1 = condition->Param1;
    }
    if (kind == DamageCondition::Always || kind == DamageCondition::BonusForCategory) return condition;
  }
  return nullptr;
}

// A cast without a spell object matches nothing. Unlike the bonus for damage, a range or category
// that differs rules the condition out and the search goes on.
Shared<CondInfo> DoCheckImmune(const Conditions& conditions, Ptr<const ISpellObj> spellObj) {
  if (!spellObj) return nullptr;
  for (const auto& [condId, condition] : conditions) {
    const SpellCondition kind{condId};
    if (kind == SpellCondition::OfRange && ToInt(spellObj->RangeType) == condition->Param1) return condition;
    if (kind == SpellCondition::OfCategory && ToInt(spellObj->CategoryParam) == condition->Param1) return condition;
  }
  return nullptr;
}

// A success takes back the drift of a rising chance, and a failure that of a falling one.
bool CheckAcc(CondInfo& condition, const BattleHero& caster, const BattleHero& target) {
  // A rate of 0 or less means certain immunity, with no roll and no reset of ExtraRate.
  if (condition.TriggerRate <= 0) return true;
  int32_t chance = condition.TriggerRate + condition.ExtraRate;
  if (condition.type == ImmuneStateType::AllDamage &&
      DamageCondition{condition.CondId} == DamageCondition::BonusForCategory) {
    // With a TriggerRate of 300, an ExtraRate of 50 and a bonus of 200, the chance is 550 for a
    // hit of the matching category and 350 for others.
    chance += condition.paramArg1;
  }
  // The hit check serves as the roll of the immunity, so a hit here means that the target is
  // immune.
  const bool success = BattleSpellSvc::CheckSpellHit(*target.Battle, caster, &target, chance, /*ignoreHit=*/false);
  if (success ? condition.DynamicConfigRate > 0 : condition.DynamicConfigRate < 0) condition.ExtraRate = 0;
  return success;
}

// Moves the chance after a check. A rate of 200 with a drift of 100 goes to 300 and 400 over two
// failures, and CheckAcc returns it to 200 on a success. A rate of 500 with a drift of -100 falls
// to 400 and 300 over two successes and returns to 500 on a failure.
void Drift(CondInfo& condition, bool immune) {
  if (immune ? condition.DynamicConfigRate < 0 : condition.DynamicConfigRate > 0) {
    condition.ExtraRate += condition.DynamicConfigRate;
  }
  // Runs after every check that found a condition, drifted or not, as the category bonus belongs
  // to one hit only.
  condition.CleanCondArg();
}

// A hit record that serves only as a notice: it repeats the current health, and specialState
// carries the message.
void SendClientImmune(const BattleHero& target, const BattleHero& caster) {
  HurtDataOne notice{.casterId = caster.objId,
                     .targetId = target.objId,
                     .attackId = caster.objId,
                     .newHp = BattleHeroExt::GetHp(target),
                     .maxHp = BattleHeroExt::GetHpMax(target),
                     .initMaxhp = BattleHeroExt::GetInitHpMax(target),
                     .specialState = HurtRecord::Immune};
  BattleObjExt::NotifyHurtOutput(*target.Battle, notice);
}

// Only living targets are tested, and only against enemies: a creature's own effects and those of
// its friends pass untested.
bool IsTested(Ptr<BattleHero> target, Ptr<BattleHero> caster) {
  if (!target || target->immuneCondInfos.empty() || BattleHeroExt::IsDead(*target)) return false;
  if (!caster || caster->objId == target->objId || BattleHeroSvc::CheckIsFriend(*caster, *target)) return false;
  return HeroStateSvc::IsInState(*target, HeroStateID::ImmuneStateCond);
}

// The type of `tested` selects the DoCheckImmune overload: a hit for AllDamage, a spell object for
// Spell.
template <class Tested>
bool Trigger(Ptr<BattleHero> target, Ptr<BattleHero> caster, ImmuneStateType type, const Tested& tested) {
  if (!IsTested(target, caster)) return false;
  const auto conditions = target->immuneCondInfos.find(type);
  if (conditions == target->immuneCondInfos.end()) return false;

  const auto condition = DoCheckImmune(conditions->second, tested);
  const bool immune = condition && CheckAcc(*condition, *caster, *target);
  if (immune) SendClientImmune(*target, *caster);
  // Drift has to come after the roll, so that a change affects the next check and not this one. A
  // failed roll drifts too, but a check that finds no condition changes nothing.
  if (condition) Drift(*condition, immune);
  BATTLE_TRACE(target->Battle,
               "ImmuneStateMgr.TriggerImmuneEvent:【INFO】-> ImmuneEventTrigger {6}: Caster:{0}-{1}, Target:{2}-{3}, "
               "ImmuneEvent:{4},CondId:{5}",
               caster->objId, caster->DescId, target->objId, target->DescId, type, condition ? condition->CondId : 0,
               immune);
  return immune;
}

}  // namespace

void AddImmuneEvent(BattleHero& target, const NewSpellEffectDesc& desc) {
  const auto type =
      TypeOfRow(target, desc,
                "BuffEffectImmuneEffectBySpell.AddImmuneEvent:【ERROR】->:desc.param9:{0} not is ImmuneStateType enum");
  if (!type) return;
  // The state is added once however many conditions there are, because RemoveImmuneEvent takes it
  // back once, with the last of them.
  if (!HeroStateSvc::IsInState(target, HeroStateID::ImmuneStateCond)) {
    HeroStateSvc::AddState(target, HeroStateID::ImmuneStateCond);
  }
  const int32_t condId = desc.param10;
  // A new CondInfo takes the place of one with the same id, so the drift gathered so far is
  // dropped.
  target.immuneCondInfos[*type][condId] = MakeShared<CondInfo>(CondInfo{.type = *type,
                                                                        .CondId = condId,
                                                                        .Param1 = desc.param1,
                                                                        .Param2 = desc.param2,
                                                                        .Param3 = desc.param3,
                                                                        .TriggerRate = desc.param8,
                                                                        .DynamicConfigRate = desc.param7});
  BATTLE_TRACE(target.Battle,
               "BuffEffectImmuneEffectBySpell.AddImmuneEvent:【INFO】->AddTarget:{0}-{1}, AddImmuneTure  "
               "AddImmuneType:{2} and CondInfoId:{3}",
               target.objId, target.DescId, *type, condId);
}

bool RemoveImmuneEvent(BattleHero& target, const NewSpellEffectDesc& desc) {
  const auto type = TypeOfRow(
      target, desc,
      "BuffEffectImmuneEffectBySpell.RemoveImmuneEvent:【ERROR】->:desc.param9:{0} not is ImmuneStateType enum");
  if (!type || !HeroStateSvc::IsInState(target, HeroStateID::ImmuneStateCond)) return false;
  auto& byType = target.immuneCondInfos;
  const auto conditions = byType.find(*type);
  if (conditions == byType.end() || !conditions->second.Remove(desc.param10)) return false;

  // An empty group must go, or the map would never look empty and the state would outlast the last
  // condition.
  if (conditions->second.empty()) byType.erase(conditions);
  if (byType.empty()) HeroStateSvc::SubState(target, HeroStateID::ImmuneStateCond);
  return true;
}

bool TriggerImmuneEvent(Ptr<BattleHero> target, Ptr<BattleHero> caster, HurtDataOne& hurt) {
  const bool immune = Trigger(target, caster, ImmuneStateType::AllDamage, hurt);
  if (immune) hurt.damage = 0;
  return immune;
}

bool TriggerImmuneEvent(Ptr<BattleHero> target, Ptr<BattleHero> caster, Ptr<const ISpellObj> spellObj) {
  return Trigger(target, caster, ImmuneStateType::Spell, spellObj);
}

bool SpecialImmuneToSpell(SpellCastParam& castParam, Ptr<BattleHero> caster, Ptr<BattleHero> target) {
  if (!target) return false;
  // A target already recorded is answered here, with no new roll, drift or notice.
  if (castParam.BeSpecialImmune.Contains(target->objId)) return true;
  if (!TriggerImmuneEvent(target, caster, castParam.spellObj.get())) return false;
  castParam.BeSpecialImmune.Add(target->objId);
  return true;
}

}  // namespace Brask::ImmuneStateMgr
