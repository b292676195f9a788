/*
 * Applies property changes from buffs and spells to a creature, then carries out what follows from
 * them. `AddAnyProp` sorts first: maximum hit points, energy and anger are settled there, and any
 * other id goes back to the caller to be added as a plain property. `AddProp` relies on two caches
 * that its caller keeps, so a repeated call moves a contribution instead of adding a second one.
 * `OnAddProp` is a separate path that turns a gain into gains of other properties, noted on the
 * creature per buff id, and then raises the buff event.
 */
#include "battle/hero/rules/prop_changes.h"

#include "battle/buff/effect/property/add_prop.h"
#include "battle/buff/effect/property/hp_max.h"
#include "battle/buff/rules/buff_creator.h"
#include "battle/buff/rules/buff_event.h"
#include "battle/buff/state/battle_buff.h"
#include "battle/damage/hurt_records.h"
#include "battle/hero/rules/hero_queries.h"
#include "battle/hero/rules/hurt/heal.h"
#include "battle/hero/rules/hurt/hurt_record.h"
#include "battle/hero/rules/resource/energy.h"
#include "battle/host/battle_log.h"
#include "battle/host/frame/battle_outputs.h"
#include "battle/io/view_outputs.h"
#include "core/base/arith.h"

namespace Brask::BattleHeroSvc {
namespace {

using BattleHeroExt::GetHp;
using BattleHeroExt::GetHpMax;
using BattleHeroExt::GetProp;

constexpr int32_t kAtkSpeedShowBuffId = 120;

// The only condition and the only rule of a property conversion.
constexpr int32_t kGainFromFriend = 1;
constexpr int32_t kShareOfGain = 1;

// Damage deviations do not stack: the first such buff takes over the amount of another that has one, and gives true.
// Otherwise it records the new amount as its own.
bool JoinDamageDeviation(BattleHero& target, CSPropIDType propId, int64_t propNewVal, int64_t& chgValueCache) {
  // This buff may already be marked for removal; the loop below skips only other buffs that are.
  const auto first = GetDamageDeviationBuff(target);
  if (!first) return false;

  // If the first buff holds 0 and another holds 200, the first takes 200 and true makes `AddProp`
  // stop before it touches the property. A lone buff finds no partner, records its own amount and
  // lets `AddProp` go on.
  for (const auto& other : target.buffList) {
    if (other->objId == first->objId || other->needRemove) continue;
    if (!other->HasType2(BuffType2::DamageDeviation) || other->DamageDeviationPropValue <= 0) continue;

    first->DamageDeviationPropValue = other->DamageDeviationPropValue;
    chgValueCache = other->DamageDeviationPropValue;
    BATTLE_TRACE(
        target.Battle,
        "BuffEffectAddProp.AddProp  buffType2 DamageDeviation hero {0}-{1} buff {2} prop {3} chgVal {4} new {5}  "
        "DamageDeviationPropValue {6}",
        target.objId, target.DescId, first->DescId, propId, propNewVal, GetProp(target, propId), chgValueCache);
    return true;
  }
  first->DamageDeviationPropValue = propNewVal;
  return false;
}

// A higher maximum raises the hit points by the same amount, while a lower one only cuts what lies
// above it. With 600 hit points, a maximum going from 1000 to 1200 adds 200; going down to 800
// changes nothing. With 900 hit points, that drop to 800 gives a change of -100.
void FollowHpMax(BattleHero& caster, BattleHero& target, int64_t oldMax) {
  const int64_t newMax = GetHpMax(target);
  int64_t change = 0;
  if (newMax > oldMax) {
    change = newMax - oldMax;
    BattleHeroExt::AddProp(target, CSPropIDType::Hp, change);
  } else if (newMax < oldMax && GetHp(target) > newMax) {
    change = newMax - GetHp(target);
    BattleHeroExt::SetProp(target, CSPropIDType::Hp, newMax);
  }
  BATTLE_TRACE(target.Battle, "BuffEffectAddProp.AddProp currProp {0} newVal {1} maxProp {2} newVal {3}",
               CSPropIDType::Hp, GetHp(target), CSPropIDType::HpMax, newMax);
  // Sent even when the change is 0, because the record also carries the maxima to the view.
  NotifyHurtDataOnMaxPropChange(caster, target, CSPropIDType::Hp, change);
}

// Nodes are keyed by the buff's `DescId`, so two buffs of the same kind share one node in a
// conversion.
Shared<HeroPropChgNode> GetOrAddNode(HeroPropChgData& conversion, int32_t buffId) {
  for (const auto& node : conversion.chgPropList) {
    if (node->triggerBuffId == buffId) return node;
  }
  const auto node = MakeShared<HeroPropChgNode>();
  node->triggerBuffId = buffId;
  conversion.chgPropList.push_back(node);
  return node;
}

void Convert(BattleHero& hero, HeroPropChgData& conversion, int64_t gain, const BattleBuff& buff, bool showCli) {
  const CSPropIDType targetProp{conversion.targetPropId};
  // The share is in thousandths and loses its fraction: a gain of 50 at 300 gives 15, but a gain
  // of 3 gives 0 and leaves no node behind.
  const int64_t extra = conversion.rule == kShareOfGain ? gain * conversion.ruleParam1 / PerMille : 0;
  BATTLE_TRACE(hero.Battle, "BattleHeroSvc.AddExtraProp hero {0}-{1} srcProp {2} chgVal {3} targetProp {4} chgVal {5}",
               hero.objId, hero.DescId, conversion.srcPropId, gain, conversion.targetPropId, extra);
  if (extra == 0) return;

  // Must be read before `GetOrAddNode` fills the list, since the show buff is created only for the
  // first node of a conversion.
  const int32_t showBuffId = conversion.chgPropList.empty() ? GetShowBuffIdByPropId(targetProp) : 0;
  const auto node = GetOrAddNode(conversion, buff.DescId);
  BattleHeroExt::AddProp(hero, targetProp, extra);
  // Amounts from the same buff id add up, but the remaining time is replaced by that of the latest
  // buff.
  node->targetPropChgVal += extra;
  node->remainTime = buff.remainTime;
  BATTLE_TRACE(hero.Battle, "BattleHeroSvc.AddExtraProp hero {0}-{1} prop {2} chgVal {3} new {4} chgPropList num {5}",
               hero.objId, hero.DescId, conversion.targetPropId, extra, GetProp(hero, targetProp),
               Count(conversion.chgPropList));

  if (showCli) BattleObjExt::NotifyPropChangeOutput(*hero.Battle, hero.objId, targetProp, extra);
  if (showBuffId != 0) SpellBuffCreator::CreateOwnBuff(hero, showBuffId, 1, 1, buff.remainTime);
}

}  // namespace

bool AddAnyProp(BattleHero& caster, BattleHero& addTarget, CSPropIDType& id, int64_t value, int64_t& realChange,
                SpellCastParam& castParam, bool hpChangeHeal, Ptr<ISpellObj> spell) {
  switch (id) {
    case CSPropIDType::HpMax: {
      // Taken before the maximum changes, because `SyncHpForHpMax` needs the rate from before the
      // change.
      const int32_t oldHpRate = BattleHeroExt::GetHpRate(addTarget);
      BuffEffectAddHpMax::ChangeHpMax(addTarget, value, &castParam);
      realChange = value;
      if (hpChangeHeal) {
        // Without `spell`, `castParam.spellObj` must be set, as it is dereferenced here.
        // `AddPropByEveryIdFromSpell` takes this path.
        SyncHpForHpMax(*caster.Battle, addTarget, spell ? *spell : *castParam.spellObj, castParam, value,
                       /*fixHpRate=*/false, /*notShow=*/true, 1, oldHpRate);
      }
      return false;
    }
    case CSPropIDType::Energy:
    case CSPropIDType::Anger: {
      const EnergyBaseClass& bar = EnergyManager::GetClassByEnumType(addTarget);
      // A creature is only given the kind of bar it has. Anger for a creature with an energy bar
      // changes nothing and leaves `realChange` alone, yet still gives false, so that the caller
      // does not add it as a plain property.
      if (bar.GetCsPropIDTypeByModule() == id)
        realChange = bar.AddEnergy(addTarget, value, ChgEnergyReason::SkillEffect);
      return false;
    }
    // Attack is redirected, and through the reference the caller goes on to apply and record
    // `ExtraAtk`.
    case CSPropIDType::Atk: id = CSPropIDType::ExtraAtk; return true;
    default: return true;
  }
}

PropContribution AddPropByEveryIdFromBuff(CSPropIDType id, int64_t value, BattleBuff& buff, SpellCastParam& castParam,
                                          bool hpChangeHeal) {
  PropContribution result;
  const bool isOrdinary =
      AddAnyProp(*buff.caster, *buff.owner, id, value, result.realChange, castParam, hpChangeHeal, &buff);
  // Read after `AddAnyProp`, so that a redirected id such as `ExtraAtk` is the one recorded.
  result.propId = ToInt(id);
  if (isOrdinary) {
    BuffEffectAddProp::AddProp(*buff.owner->Battle, buff, id, value, result.propId, result.realChange,
                               /*doEffect=*/false, /*showCli=*/false);
  }
  return result;
}

PropContribution AddPropByEveryIdFromSpell(CSPropIDType id, int64_t value, BattleHero& caster, BattleHero& target,
                                           SpellCastParam& castParam, bool hpChangeHeal) {
  PropContribution result;
  if (AddAnyProp(caster, target, id, value, result.realChange, castParam, hpChangeHeal, nullptr)) {
    // Both caches are still 0, so the whole value is the difference to apply, and `AddProp` fills
    // in the id.
    AddProp(*caster.Battle, caster, target, id, value, result.propId, result.realChange);
  }
  return result;
}

void AddProp(BattleObj& battle, BattleHero& caster, BattleHero& target, CSPropIDType propId, int64_t propNewVal,
             int64_t& propIdCache, int64_t& chgValueCache) {
  // The first call binds the cache to a property. A later call with another id is logged and
  // changes nothing, since the cached amount belongs to the first one.
  if (propIdCache == 0) propIdCache = ToInt(propId);
  if (propIdCache != ToInt(propId)) {
    BattleLogExtension::Error(battle, "BattleHeroSvc.AddProp hero {0}-{1} holds prop {2}, not {3}", target.objId,
                              target.DescId, propIdCache, ToInt(propId));
    return;
  }
  if (propId == CSPropIDType::ALLReductionDmgRate && JoinDamageDeviation(target, propId, propNewVal, chgValueCache))
    return;

  // Read before the change, because `FollowHpMax` compares it with the maximum afterwards.
  const int64_t oldMax = GetHpMax(target);
  // With 30 cached, a new amount of 50 adds 20, and a new amount of 0 takes the 30 back. The cache
  // moves only if the property accepted the change.
  if (propNewVal != chgValueCache && BattleHeroExt::AddProp(target, propId, propNewVal - chgValueCache)) {
    chgValueCache = propNewVal;
    if (propId == CSPropIDType::RemoteUndmgRate || propId == CSPropIDType::MeleeUndmgRate) {
      BattleIOSvc::OnHeroPropStateOutput(battle, target, propId);
    }
  }
  BATTLE_TRACE(battle, "BattleHeroSvc.AddProp hero {0}-{1} prop {2} chgVal {3} new {4}", target.objId, target.DescId,
               propId, propNewVal, GetProp(target, propId));
  // Runs even if the amount stayed the same; the hit points then stay put, but the view still gets
  // a record.
  if (HeroProp::IsRelatedPropNoCheck(propId, CSPropIDType::HpMax)) FollowHpMax(caster, target, oldMax);
}

Shared<BattleBuff> GetDamageDeviationBuff(const BattleHero& target) {
  for (const auto& buff : target.buffList) {
    if (buff->HasType2(BuffType2::DamageDeviation)) return buff;
  }
  return nullptr;
}

void GetRelativePropAndMaxProp(CSPropIDType chgProp, CSPropIDType& propId, CSPropIDType& maxPropId) {
  if (!HeroProp::IsRelatedProp(chgProp, CSPropIDType::HpMax)) return;
  propId = CSPropIDType::Hp;
  maxPropId = CSPropIDType::HpMax;
}

void NotifyHurtDataOnMaxPropChange(BattleHero& caster, BattleHero& target, CSPropIDType propId, int64_t chgVal) {
  BATTLE_TRACE(target.Battle, "BuffEffectAddProp.NotifyHurtDataOnMaxPropChange hero {0}-{1} prop {2} chg {3}",
               target.objId, target.DescId, propId, chgVal);
  // A hurt record serves only as the carrier to the view here: the hit points were already changed
  // by `FollowHpMax`.
  const auto record = BattleDamageCalc::CreateDamageData(caster, target, caster, 0, 0, SpellDamageType::Physical,
                                                         SpellLostHpType::Common);
  HurtRecord::StampMaxima(*record, target);
  HurtRecord::StampHp(*record, target);
  if (propId == CSPropIDType::Hp) record->chgHp = chgVal;
  BattleObjExt::NotifyHurtOutput(*target.Battle, *record);
}

void OnAddProp(BattleHero& hero, CSPropIDType propId, int64_t chgVal, BattleBuff& buff, bool showCli) {
  if (!IsPropChgTriggerEvent(propId)) return;
  BATTLE_TRACE(hero.Battle, "BattleHeroSvc.OnAddProp hero {0}-{1} prop {2} chgVal {3} spellId {4}", hero.objId,
               hero.DescId, propId, chgVal, buff.SpellId());
  // Conversions come first, so whatever reacts to the event finds the converted gains in place. A
  // loss converts nothing but still raises the event.
  AddExtraProp(hero, propId, chgVal, buff, showCli);
  SpellBuffEvent::OnBuffAddProp(hero, ToInt(propId), chgVal);
}

bool IsPropChgTriggerEvent(CSPropIDType propId) {
  return propId == CSPropIDType::TotalAtkSpeedRate || propId == CSPropIDType::TotalRateAtk;
}

void AddExtraProp(BattleHero& hero, CSPropIDType propId, int64_t chgVal, BattleBuff& buff, bool showCli) {
  if (chgVal < 1) return;
  // Counting anew on each pass keeps the index valid should the list change while `Convert`
  // creates a buff.
  for (int32_t i = 0; i < Count(hero.heroPropChgList); ++i) {
    const auto conversion = hero.heroPropChgList[i];
    if (conversion->srcPropId != ToInt(propId) || conversion->cond != kGainFromFriend) continue;
    // A creature's own buffs do not count as a gain from a friend.
    if (buff.caster != &hero && CheckIsFriend(*buff.caster, hero)) Convert(hero, *conversion, chgVal, buff, showCli);
  }
}

// `Convert` takes 0 to mean that no show buff is needed.
int32_t GetShowBuffIdByPropId(CSPropIDType propId) {
  return propId == CSPropIDType::TotalAtkSpeedRate ? kAtkSpeedShowBuffId : 0;
}

}  // namespace Brask::BattleHeroSvc
