/*
 * Decides how much of a hit gets through to a creature: immunities that void it, reductions of the
 * damage, a cap on the lost hit points, and the checks around lethal hits. Several checks also
 * spend what they find: they use up counts and energy, store absorbed damage, raise buff events
 * and remove buffs, so asking twice for one hit charges the target twice. Rates are per mille and
 * integer divisions cut off the rest. The caps for damage and for lost hit points share one
 * search, which relies on lists sorted by their maximum.
 */
#include "battle/hero/rules/hurt/mitigation.h"

#include <algorithm>

#include "battle/ai/state/movement.h"
#include "battle/buff/effect/damage/damage_cap.h"
#include "battle/buff/effect/damage/delayed_damage.h"
#include "battle/buff/rules/buff_event.h"
#include "battle/buff/rules/buff_queries.h"
#include "battle/buff/rules/buff_removal.h"
#include "battle/buff/rules/source_conditions.h"
#include "battle/buff/state/battle_buff.h"
#include "battle/damage/absorb_checks.h"
#include "battle/effect/buff/add_buff.h"
#include "battle/hero/battle_hero_ext.h"
#include "battle/hero/rules/hero_state_svc.h"
#include "battle/hero/rules/resource/energy.h"
#include "battle/host/battle_log.h"
#include "battle/host/battle_obj_ext.h"
#include "battle/host/record/hurt_data.h"
#include "battle/spell/cast/effect_dispatch.h"
#include "battle/spell/condition/spell_condition.h"
#include "battle/spell/state/cast_param.h"

namespace Brask::BattleHeroSvc {
namespace {

using namespace BattleHeroExt;

bool CoversSpell(DmgImmuneSpellType spellType, const SpellCastParam& castParam) {
  switch (spellType) {
    case DmgImmuneSpellType::None: return true;
    case DmgImmuneSpellType::AllDmgExceptManual:
      // A cast without a spell is not covered, as it cannot be told apart from a manual one.
      return castParam.spellObj && castParam.spellObj->CategoryParam != SpellCategoryParam::Manual;
    default: return false;
  }
}

// The newest entry that covers the hit.
Shared<DmgImmuneEx> FindDmgImmunity(const BattleHero& target, const SpellCastParam& castParam,
                                    const HurtDataOne& hurt) {
  const auto& entries = target.spellExt.dmgImmuneExList;
  // Walks from the back, where the newest entries are.
  for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
    if (CheckDmgImmuneLimitType(target, castParam, hurt, **entry)) return *entry;
  }
  return nullptr;
}

// False when the buff behind the entry is gone. The hit then goes through, and older entries are
// not tried.
bool UseDmgImmunity(BattleObj& battle, BattleHero& target, DmgImmuneEx& immunity, int32_t spellId, int32_t hitIdx) {
  const auto buff = SpellBuffSvc::GetBuffByObjId(target, immunity.buffObjId);
  if (!buff) {
    BattleLogExtension::Error(battle, "BattleHeroSvc.CheckAndDoImmuneDamage can not get buff {0} {1} {2}", target.objId,
                              target.DescId, immunity.buffObjId);
    return false;
  }

  SpellBuffEvent::ActiveBuffOnEvent(battle, target, BuffEffectEvent::DmgImmuneEx, buff->DescId);
  // A negative count has no limit. A count of 3 serves three hits, and the buff goes with the
  // third. The event above comes first, while the buff is still there.
  if (immunity.count >= 0 && --immunity.count <= 0) {
    SpellBuffSvc::RemoveBuffObj(battle, target, *buff, SpellBuffSvc::AllLayers, BuffRemoveEvent::SpellRemove, spellId,
                                hitIdx);
  }
  return true;
}

bool IsSpent(const ConditionImmuneDmgNode& node) {
  // A limit of 0 or less means no limit; with a limit of 2 the node is spent after its second use.
  return node.effectCountLimit > 0 && node.hadEffectCount >= node.effectCountLimit;
}

bool IsReady(const ConditionImmuneDmgNode& node, int64_t now) {
  // Without a cooldown or an earlier use the node is ready. Used at 5000 with a cooldown of 3000,
  // it is ready again from 8000 on, that moment included.
  return node.effectCd < 1 || node.lastEffectTime < 1 || now >= node.lastEffectTime + node.effectCd;
}

bool Matches(const ConditionImmuneDmgNode& node, const BattleHero& target, int64_t damage) {
  switch (node.conditionType) {
    // Damage equal to the hit points counts too, as it would already be lethal.
    case ConditionImmuneDmgType::DmgAboveHp: return damage >= GetHp(target);
    case ConditionImmuneDmgType::UseEnergy:
      // Needs the energy that the use will cost and a large enough hit. With a maximum of 10000
      // and `param2` at 200, that is 2000 damage or more.
      return GetProp(target, CSPropIDType::Energy) >= node.param1 &&
             damage >= GetHpMax(target) * node.param2 / PerMille;
    default: return false;
  }
}

void UseConditionalImmunity(BattleHero& target, ConditionImmuneDmgNode& node, int64_t now) {
  BattleObj& battle = *target.Battle;
  if (node.conditionType == ConditionImmuneDmgType::UseEnergy) {
    EnergyManager::GetClassByEnumType(target).AddEnergy(target, -node.param1, ChgEnergyReason::SkillEffect);
  }
  // Count and time are written before the event, so a hit raised by the event meets the node with
  // its limit and cooldown up to date.
  ++node.hadEffectCount;
  node.lastEffectTime = now;
  SpellBuffEvent::ActiveBuffOnEvent(battle, target, BuffEffectEvent::TriggerSpecialEffect, node.buffDescId);
  if (IsSpent(node)) {
    SpellBuffSvc::RemoveBuff(battle, target, node.buffDescId, SpellBuffSvc::AllLayers, BuffRemoveEvent::ExecCountLimit,
                             0, 0);
  }
}

// The caps are sorted, so none lies below the damage after the first that does not.
Shared<OneHurtMaxDmg> FindCap(const std::vector<Shared<OneHurtMaxDmg>>& caps, SpellCastParam& castParam,
                              int64_t damage) {
  for (const auto& cap : caps) {
    // With caps of 100, 500 and 1000 and damage of 700, 100 and then 500 are tried and 1000 ends
    // the search. The lowest cap that fits the cast wins, and a cap equal to the damage is not
    // used.
    if (cap->maxDmg >= damage) break;
    if (BuffEffectSetBeHurtMaxDmg::CheckTypeByHurt(*cap, &castParam)) return cap;
  }
  return nullptr;
}

void ShowCap(BattleObj& battle, BattleHero& target, const OneHurtMaxDmg& cap, SpellCastParam& castParam) {
  if (cap.successShowBuffId <= 0) return;
  SpellEffectAddBuff::AddBuff(battle, target, target, cap.successShowBuffId, 1, 1, 0, &castParam, 1);
}

void ReduceByFlatValue(const BattleHero& target, HurtDataOne& hurt) {
  const int64_t reduction = GetProp(target, CSPropIDType::ReduceDamageValue);
  if (reduction <= 0) return;
  // At least 1 point stays: 50 damage with a reduction of 80 becomes 1. The caller must keep out
  // damage below 1, which this floor would raise.
  hurt.damage = std::max<int64_t>(1, hurt.damage - reduction);
  BATTLE_TRACE(target.Battle, "BattleHeroSvc.DoReduceDamage target {0} {1} dmgReduce {2} damage {3}", target.objId,
               target.DescId, reduction, hurt.damage);
}

void ReduceToCap(BattleObj& battle, BattleHero& caster, BattleHero& target, SpellCastParam& castParam,
                 HurtDataOne& hurt) {
  const auto cap = FindCap(target.hurtMaxDmgList, castParam, hurt.damage);
  if (!cap) return;

  BATTLE_TRACE(battle, "BattleHeroSvc.DoReduceDamage target {0} {1} hurtMaxDmg {2} damage {3}", target.objId,
               target.DescId, cap->maxDmg, hurt.damage);
  if (SpellConditionSvc::CheckCasterTargetCondition(battle, caster, &target, cap->checkTotalDmgType, cap->parm1,
                                                    cap->parm2, &castParam)) {
    // Adds the damage before it is cut. A hit of 900 under a cap of 500 adds 900 to the total and
    // goes on as 500.
    cap->totalDmg += hurt.damage;
  }
  hurt.damage = cap->maxDmg;
  ShowCap(battle, target, *cap, castParam);
}

bool Defers(const DelayDmgInfo& delay, int32_t spellId) {
  // Damage that carries the delay's own buff as its spell is let through, since it would otherwise
  // be put off once more. The same holds below for `effectBuffId`, where a value below 1 means
  // none.
  if (!delay.openType || delay.buffObjId == 0 || spellId == delay.buffId) return false;
  return delay.effectBuffId < 1 || spellId != delay.effectBuffId;
}

}  // namespace

bool CheckAndDoImmuneDamage(BattleObj& battle, BattleHero& caster, BattleHero& target, const SpellCastParam& castParam,
                            int32_t hitIdx, const HurtDataOne& hurt, int32_t& isShow) {
  isShow = 0;
  // Runs before the state check and regardless of it, because it also stores part of the damage. A
  // creature in an immune state still fills its store.
  const bool saved = DoAbsorbDmgToSave(battle, caster, target, hurt);
  // `isImmuneInvalid` switches off the immunity by state alone; the store above and the entries
  // below still apply.
  if (saved || (hurt.isImmuneInvalid == 0 && HeroStateSvc::IsInImmuneDamageState(target))) {
    // Damage voided by an entry further down is not added to this total.
    if (hurt.damage > 0) target.totalImmuneDamage += hurt.damage;
    return true;
  }

  const auto immunity = FindDmgImmunity(target, castParam, hurt);
  if (!immunity || !UseDmgImmunity(battle, target, *immunity, castParam.SpellId(), hitIdx)) return false;
  // The entry is still held here, although using it may have removed its buff.
  isShow = immunity->isShow;
  return true;
}

bool CheckDmgImmuneLimitType(const BattleHero& target, const SpellCastParam& castParam, const HurtDataOne& hurt,
                             const DmgImmuneEx& dmgImmuneEx) {
  if (!CoversSpell(dmgImmuneEx.spellType, castParam)) return false;
  // Small hits pass through the immunity. With a maximum of 10000 and `param` at 100, it needs at
  // least 1000 damage.
  if (dmgImmuneEx.limitType == DmgImmuneLimitType::DmgGETargetMaxHpRate &&
      hurt.damage < GetHpMax(target) * dmgImmuneEx.param / PerMille) {
    return false;
  }
  // Under AllDmgExceptReal, damage of the type Real still gets through.
  return dmgImmuneEx.spelldamageType != DmgImmuneSpellDamageType::AllDmgExceptReal ||
         SpellDamageType{hurt.damageType} != SpellDamageType::Real;
}

bool DoAbsorbDmgToSave(BattleObj& battle, BattleHero& caster, BattleHero& target, const HurtDataOne& hurt) {
  const auto info = target.absorbDmgInfo;
  if (hurt.damage <= 0 || !info || !info->absorbDmgToSaveBuff) return false;
  if (!AbsorbDmgSvc::CheckCanAbsorbDmg(battle, caster, target, nullptr, *info)) return false;

  // A hit of 800 at a rate of 500 stores 400. If 300 are already stored and the maximum is 600,
  // the store ends at 600; a maximum of 0 or less sets no bound.
  info->absorbDmgValue += hurt.damage * info->absorbDmgToSaveRate / PerMille;
  if (info->absorbDmgMax > 0) info->absorbDmgValue = std::min(info->absorbDmgValue, info->absorbDmgMax);
  BATTLE_TRACE(battle,
               "BattleHeroSvc.DoAbsorbDmgToSave caster {0} target {1} AbsorbDmgToSaveRate {2} AbsorbDmgValue {3} "
               "AbsorbDmgMax {4} buff {5}",
               caster.objId, target.objId, info->absorbDmgToSaveRate, info->absorbDmgValue, info->absorbDmgMax,
               info->absorbDmgToSaveBuff->DescId);
  // Storing does not void the hit by itself. Without `immuneDmg` the damage is stored and still
  // goes through in full.
  return info->immuneDmg;
}

bool DoConditonImmuneDmg(BattleHero& target, int64_t damage, int32_t& isShow) {
  const int64_t now = BattleObjExt::GetLogicTimeMs(*target.Battle);
  const auto& nodes = target.conditionImmuneDmgNodes;
  // The first node that is ready, not spent and matching is used, and no other is charged for this
  // hit.
  const auto found = std::find_if(nodes.begin(), nodes.end(), [&](const auto& node) {
    return IsReady(*node, now) && !IsSpent(*node) && Matches(*node, target, damage);
  });
  if (found == nodes.end()) return false;

  // Taken out before its use, which may remove the buff and so change the list that `found` points
  // into.
  const auto node = *found;
  UseConditionalImmunity(target, *node, now);
  isShow = node->isShow;
  return true;
}

void DoReduceDamage(BattleObj& battle, BattleHero& caster, BattleHero& target, SpellCastParam& castParam,
                    HurtDataOne& hurt) {
  if (hurt.damage < 1) return;
  // The order decides the result. With a flat reduction of 200 and a cap of 500, 1000 damage
  // becomes 800, then 500, and the delay works on those 500.
  ReduceByFlatValue(target, hurt);
  ReduceToCap(battle, caster, target, castParam, hurt);
  if (Defers(target.delayDmgInfo, castParam.SpellId())) BuffEffectDelayDmgAdd::DoReduceDamage(battle, target, hurt);
}

int64_t GetLostHpLimitByDamage(BattleObj& battle, BattleHero& target, SpellCastParam& castParam, int64_t damage) {
  // Damage of 1 or less is not limited. Unlike ReduceToCap, this returns the new amount, leaves
  // the record alone and adds nothing to the cap's total.
  const auto limit = damage > 1 ? FindCap(target.lostHpList, castParam, damage) : nullptr;
  if (!limit) return damage;

  BATTLE_TRACE(battle, "BattleHeroSvc.DoLostHpLimit target {0} {1} hurtMaxDmg {2} damage {3}", target.objId,
               target.DescId, limit->maxDmg, damage);
  ShowCap(battle, target, *limit, castParam);
  return limit->maxDmg;
}

bool CheckHeroNeedLostHpMax(BattleObj& battle, BattleHero& caster, BattleHero& target, int32_t& lostHpMaxRate) {
  for (int32_t i = 0; i < Count(target.loseHpMaxDatas); ++i) {
    const auto rule = target.loseHpMaxDatas[i];
    if (SpellConditionSvc::CheckCasterTargetCondition(battle, caster, &target, rule->conditionType, rule->param1,
                                                      rule->param2, nullptr)) {
      // The first rule whose condition holds gives the rate, and later ones are not added. Without
      // a match the caller's value stays as it was.
      lostHpMaxRate = rule->transRate;
      return true;
    }
  }
  return false;
}

bool HasKillTagBuff(BattleHero& caster, BattleHero& target, SpellCastParam& castParam) {
  const auto tag = caster.KillTagParams;
  if (!tag) return false;

  BattleObj& battle = *caster.Battle;
  const auto trigger = BattleSpellSvc::CreateEffectTrigger(&caster, &target, castParam, 1);
  // The tag's parameters are checked as a hurt event against a trigger for hit 1, whichever hit
  // led here.
  if (!SpellBuffSvc::CheckHurtEvent(battle, *tag->buffInfo, {.param1 = tag->param1, .param2 = tag->param2},
                                    trigger.get()))
    return false;
  BATTLE_TRACE(battle, "BattleHeroSvc.HasKillTagBuff caster {0} target {1}", caster.DescId, target.DescId);
  return true;
}

bool HasDEFImmuneDeadlyHit(const BattleHero& target) {
  const auto defender = target.defend;
  if (!defender || IsDead(*defender)) return false;
  // The protection comes from a living defender in a vehicle whose `activeDefendCD` has run out.
  // This just asks and does not start a new cooldown.
  if (const auto seat = defender->aiData._vehicleData) return seat->activeDefendCD < 1;

  // A defender without a vehicle gives no protection, and it is logged only while tracing is on.
  if (BattleLogExtension::TraceOn()) {
    BattleLogExtension::Error(
        target.Battle,
        "BattleHeroSvc.DealHurt:Target Has Defend, but Defend not has vehicle:target:{0}-{1},defend:{2}-{3}",
        target.objId, target.DescId, defender->objId, defender->DescId);
  }
  return false;
}

}  // namespace Brask::BattleHeroSvc
