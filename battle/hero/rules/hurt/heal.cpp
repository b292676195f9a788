/*
 * Applies heals and life steal, and turns a heal into physical damage when its target is in the
 * state HealToDmg. A heal travels as one record: DealHeal picks the path, OnHeal wraps
 * DealHealData with events and overflow, and DealHealData lets absorbing buffs take their part
 * before it raises the hit points. Life steal follows a hit and either calls DealHealData for the
 * caster or goes back into OnHurt, which can reach DoLifeSteal again; a depth counter on the
 * battle ends that series. Dealing writes its results into the record, so records are emitted
 * after it.
 */
#include "battle/hero/rules/hurt/heal.h"

#include <algorithm>
#include <cstdlib>

#include "battle/buff/rules/buff_event.h"
#include "battle/buff/rules/buff_removal.h"
#include "battle/damage/hurt_records.h"
#include "battle/damage/relative_props.h"
#include "battle/hero/rules/hero_state_svc.h"
#include "battle/hero/rules/hurt/absorbing_buffs.h"
#include "battle/hero/rules/hurt/hurt.h"
#include "battle/hero/rules/hurt/hurt_record.h"
#include "battle/hero/rules/hurt/shields.h"
#include "battle/host/battle_log.h"
#include "battle/host/frame/battle_outputs.h"
#include "battle/host/state/battle_obj.h"
#include "battle/io/special_statistics.h"
#include "battle/io/statistics.h"
#include "battle/spell/book/spell_kinds.h"
#include "battle/spell/condition/spell_condition.h"
#include "core/base/arith.h"

namespace Brask::BattleHeroSvc {
namespace {

using namespace BattleHeroExt;

// Counts one level of life steal turned into damage while it lives.
class StealConversion {
 public:
  explicit StealConversion(BattleObj& battle) : depth_(battle.stealConversionDepth) { ++depth_; }
  ~StealConversion() { --depth_; }
  StealConversion(const StealConversion&) = delete;
  StealConversion& operator=(const StealConversion&) = delete;

  // The damage steals in turn, even at 0, so nothing else would end the series.
  static bool MustStop(const BattleObj& battle, int64_t amount) {
    const int32_t depth = battle.stealConversionDepth;
    // A steal of 0 at depth 0 is still dealt once. The damage of 0 steals 0 again, arrives here at
    // depth 1 and stops.
    return depth >= MaxStealConversionDepth || (depth > 0 && amount == 0);
  }

 private:
  // Refers to the battle's own counter, so hits nested inside this scope see the raised level, and
  // leaving the scope takes it back.
  int32_t& depth_;
};

bool TurnsHealToDamage(const BattleHero& hero) { return HeroStateSvc::IsInState(hero, HeroStateID::HealToDmg); }

void DealAsDamage(BattleObj& battle, BattleHero& caster, BattleHero& target, SpellCastParam& castParam, int32_t hitIdx,
                  HurtDataOne& heal) {
  // The heal's own record is rewritten in place, so the caller goes on to hold a damage record
  // with the results of OnHurt.
  heal.damageType = ToInt(SpellDamageType::Physical);
  heal.hurtType = HurtRecord::Damage;
  OnHurt(battle, caster, target, castParam, hitIdx, heal);
}

// In fixed point, so the product wraps from about two million hit points; recorded battles depend on it.
int64_t HpMissingToRate(const BattleHero& target, int64_t hpRate) {
  if (hpRate == 0) {
    BATTLE_TRACE(target.Battle, "BattleHeroSvc.SyncHpForHpMax hero {0}-{1} oldHpRate is 0", target.objId,
                 target.DescId);
  }
  // With a maximum of 2000 and a rate of 500 per mille the target should have 1000; at 700 hit
  // points it misses 300. A target already above the rate gets 0 and loses nothing.
  const Fixed64 wanted = Fixed64::FromLong(GetHpMax(target)) * Fixed64::FromLong(hpRate) / PerMille;
  return std::max<int64_t>(0, (wanted - Fixed64::FromLong(GetHp(target))).AsLong());
}

int64_t CastersProp(BattleHero& caster, BattleHero& target, SpellCastParam& castParam, CSPropIDType id) {
  return BattleDamageCalc::GetRelativeProp(*caster.Battle, caster, target, &castParam, PropSide::Caster, id);
}

// Adds up per mille rates from the caster, the spell and the cast. The rate for normal attacks
// counts for normal spells alone, and the critical bonus is left to StolenAmount.
int64_t BaseStealRate(BattleHero& caster, BattleHero& target, SpellCastParam& castParam, const ISpellObj& spell) {
  int64_t rate = CastersProp(caster, target, castParam, CSPropIDType::Steal);
  rate += spell.LifeStealRate + castParam.ExtraSteal();
  if (BattleSpellSvc::IsNormalSpell(spell)) rate += GetProp(caster, CSPropIDType::NorAtkStealRate);
  return rate + GetTransCondProp(caster, target, CSPropIDType::Steal, castParam);
}

// None when the hit steals nothing; an amount of 0 is still a life steal.
Maybe<int64_t> StolenAmount(BattleHero& caster, BattleHero& target, SpellCastParam& castParam,
                            const HurtDataOne& hurt) {
  const auto spell = castParam.spellObj;
  if (!spell || !spell->CanLifeSteal || !BattleSpellSvc::WhetherDamageTriggerEffect(caster, target))
    return std::nullopt;

  const int64_t baseSteal = BaseStealRate(caster, target, castParam, *spell);
  const int64_t steal = baseSteal + (hurt.isCrit == 1 ? spell->LifeStealRateOnCri : 0);
  if (steal < 1) return std::nullopt;

  // The healing bonus is read with the caster as its own target, because the stolen points go to
  // the caster and not to the creature that was hit.
  const int64_t heal =
      CastersProp(caster, caster, castParam, CSPropIDType::Heal) + GetPvpProp(caster, CSPropIDType::PVPHealRate);
  const int64_t beHeal = GetProp(caster, CSPropIDType::BeHeal);
  BATTLE_TRACE(caster.Battle, "BattleHeroSvc.DoLifeSteal caster {0} baseSteal {1} heal {2} beHeal {3} spell {4}",
               caster.objId, baseSteal, heal, beHeal, castParam.SpellId());

  // Multiplies before it divides, to keep the precision of the integers. A steal of 200, heal of
  // 100 and beHeal of 0 give 200 * 1100 * 1000 / 1000000 = 220 per mille.
  const int64_t rate = steal * (heal + PerMille) * (beHeal + PerMille) / (PerMille * PerMille);
  // The accepted hit holds its damage negated, so the sign is dropped here: -1000 at 220 per mille
  // steals 220.
  const int64_t amount = std::abs(hurt.damage * rate / PerMille);
  const int64_t reduction = GetProp(caster, CSPropIDType::ReductionStealRate);
  // A reduction of 300 leaves 700 per mille of the amount, so 220 becomes 154.
  return reduction >= 1 ? (PerMille - reduction) * amount / PerMille : amount;
}

}  // namespace

void DealHeal(BattleObj& battle, BattleHero& caster, BattleHero& target, SpellCastParam& castParam, int32_t hitIdx,
              HurtDataOne& hurt) {
  if (TurnsHealToDamage(target)) return DealAsDamage(battle, caster, target, castParam, hitIdx, hurt);
  OnHeal(battle, caster, target, castParam, hitIdx, hurt);
}

void SendDamageDeal(BattleObj& battle, BattleHero& caster, BattleHero& healTarget, SpellCastParam& castParam,
                    int64_t healValue, int32_t hitIdx, int32_t healShow) {
  const auto heal = BattleDamageCalc::CreateLifeStealData(caster);
  // Takes the amount in either sign, since a heal record must hold it as a positive number.
  heal->damage = std::abs(healValue);
  BATTLE_TRACE(battle, "BattleHeroSvc.SendDamageDeal caster {0}-{1} spell {2} healTarget {3} heal {4}", caster.objId,
               caster.DescId, castParam.SpellId(), healTarget.DescId, healValue);
  DealHeal(battle, caster, healTarget, castParam, hitIdx, *heal);
  heal->hurtType = healShow < 1 ? HurtRecord::Heal : HurtRecord::LifeSteal;
  BattleObjExt::NotifyHurtOutput(battle, *heal);
}

void SyncHpForHpMax(BattleObj& battle, BattleHero& target, const ISpellObj& spellObj, SpellCastParam& castParam,
                    int64_t hpMaxChg, bool fixHpRate, bool notShow, int32_t hitIdx, int64_t oldHpRate) {
  const auto heal = BattleDamageCalc::CreateHealData(target, target, target, spellObj.SpellId(), spellObj.Level);
  // The rate is restored from the current hit points, while the other way passes on the change of
  // the maximum as it is. A lowered maximum therefore gives no heal.
  heal->damage = fixHpRate ? HpMissingToRate(target, oldHpRate) : hpMaxChg;
  if (heal->damage > 0) DealHeal(battle, target, target, castParam, hitIdx, *heal);

  // A hidden change still sends its record, with the amounts cleared, so that the new hit points
  // and maxima get out.
  if (notShow) {
    heal->damage = 0;
    heal->chgHp = 0;
  }
  // Read again here because without a heal nothing above has filled the hit points or the maxima.
  heal->newHp = GetHp(target);
  HurtRecord::StampMaxima(*heal, target);
  BattleObjExt::NotifyHurtOutput(battle, *heal);
}

void OnHeal(BattleObj& battle, BattleHero& caster, BattleHero& target, SpellCastParam& castParam, int32_t hitIdx,
            HurtDataOne& hurt) {
  if (target.isDead) return;

  hurt.hitIdx = hitIdx;
  // Must come first: the buff events and statistics below read the finished record, and the
  // overflow is known only once the heal has been applied.
  DealHealData(battle, caster, target, castParam, hitIdx, hurt);
  SpellBuffEvent::OnSelfHealTarget(battle, caster, target, castParam, hitIdx, hurt);
  DoHealOverflow(battle, caster, target, castParam, hurt.overflowHeal);
  BattleSpecialStatisticsSvc::OnHeal(battle, caster, target, hurt, castParam);
}

void DealHealData(BattleObj& battle, BattleHero& caster, BattleHero& target, SpellCastParam& castParam, int32_t hitIdx,
                  HurtDataOne& heal) {
  heal.attackId = castParam.AttackerId();
  // Also writes `maxHp`, which the overflow check below compares with. The sequence number is used
  // up even if buffs then absorb the whole heal.
  HurtRecord::StampArrival(heal, target, castParam);
  if (heal.damage < 0) {
    BattleLogExtension::Error(battle, "BattleHeroSvc.OnHeal battle {0} hero {1} invalid heal {2}", battle.BattleId(),
                              target.objId, heal.damage);
    heal.damage = 0;
  }
  DoBuffAbsorbHeal(battle, caster, target, castParam, hitIdx, heal);
  // A fully absorbed heal leaves with the current values stamped and does not count in the
  // statistics.
  if (heal.damage < 1) return HurtRecord::StampHpAndShield(heal, target);

  const int64_t oldHp = GetHp(target);
  if (oldHp < 1) {
    BattleLogExtension::Error(battle, "BattleHeroSvc.OnHeal battle {0} hero {1} already dead", battle.BattleId(),
                              target.objId);
    return;
  }

  // Both count the overflow too.
  heal.statDmg = heal.damage;
  heal.chgHp = heal.damage;
  heal.newHp = oldHp + heal.damage;
  // At 900 of 1000 hit points a heal of 300 gives 1200: 200 go to the overflow and `newHp` becomes
  // 1000, while `chgHp` stays 300.
  if (heal.newHp > heal.maxHp) {
    heal.overflowHeal = heal.newHp - heal.maxHp;
    heal.newHp = heal.maxHp;
  }
  // Keeps a heal from lowering a target above its maximum. At 1100 of 1000, a heal of 50 is cut to
  // 1000 and nothing is set.
  if (heal.newHp > oldHp) SetHp(target, heal.newHp);
  BATTLE_TRACE(battle, "BattleHeroSvc.OnHeal hero {0} heal {1} oldHp {2} newHp {3}", target.objId, heal.damage, oldHp,
               heal.newHp);

  // Reads the hit points back from the target, so the record shows what it really has after the
  // set, not the value computed above.
  HurtRecord::StampHpAndShield(heal, target);
  HurtRecord::StampPosition(heal, target);
  BattleStatisticSvr::OnHeal(battle, caster, heal);
}

void DoBuffAbsorbHeal(BattleObj& battle, BattleHero& caster, BattleHero& target, SpellCastParam& castParam,
                      int32_t hitIdx, HurtDataOne& heal) {
  // Buffs take from the heal in turn. A heal of 500 against buffs with 200 and 400 points drains
  // and removes the first, then the second takes the other 300 and keeps 100.
  while (heal.damage > 0) {
    const auto buff = AbsorbingBuffs::FirstWithPoints(target.dissolveHealBuff, &BattleBuff::dissolveHealRemain);
    if (!buff) return;

    const int64_t absorbed = std::min(heal.damage, buff->dissolveHealRemain);
    heal.damage -= absorbed;
    buff->dissolveHealRemain -= absorbed;
    // Points left over mean that the heal was the smaller amount and is now 0.
    if (buff->dissolveHealRemain > 0) return;

    // Built before the removal, while the buff is still in place to describe it.
    const auto trigger = AbsorbingBuffs::DrainTrigger(caster, target, castParam, hitIdx, *buff);
    SpellBuffSvc::RemoveBuffObj(battle, target, *buff, SpellBuffSvc::AllLayers, BuffRemoveEvent::SpellRemove, 0, 0,
                                trigger.get());
  }
}

void DoLifeSteal(BattleObj& battle, BattleHero& caster, BattleHero& target, SpellCastParam& castParam, int32_t hitIdx,
                 const HurtDataOne& hurt) {
  const auto amount = StolenAmount(caster, target, castParam, hurt);
  if (!amount) return;
  // The state of the creature that was hit decides, although the steal would otherwise heal the
  // caster.
  const bool converts = TurnsHealToDamage(target);
  if (converts && StealConversion::MustStop(battle, *amount)) return;

  const auto steal = BattleDamageCalc::CreateLifeStealData(caster);
  steal->damage = *amount;
  if (converts) {
    // Must outlive the call below: the hit inside it steals again and reads the depth through
    // MustStop.
    const StealConversion level(battle);
    DealAsDamage(battle, caster, target, castParam, hitIdx, *steal);
  } else {
    // Bypasses OnHeal, so stolen points raise no self-heal event and get their own statistics and
    // overflow handling below.
    DealHealData(battle, caster, caster, castParam, hitIdx, *steal);
    BattleSpecialStatisticsSvc::StatistSteal(caster, *steal);
    DoLifeStealOverflow(battle, caster, castParam, steal->overflowHeal);
  }
  BattleObjExt::NotifyHurtOutput(battle, *steal);
}

int64_t GetTransCondProp(BattleHero& caster, BattleHero& target, CSPropIDType propId, SpellCastParam& castParam) {
  const auto transParam = castParam.transParam;
  // A cast without transferred parameters adds nothing.
  if (propId != CSPropIDType::Steal || !transParam) return 0;

  int64_t total = 0;
  for (int32_t i = 0; i < Count(transParam->condAddSteal); ++i) {
    const TransCondAddProp entry = transParam->condAddSteal[i];
    if (SpellConditionSvc::CheckCasterTargetCondition(*caster.Battle, caster, &target, entry.conditionType,
                                                      entry.condParam1, entry.condParam2, &castParam)) {
      // Entries whose conditions hold add up: 50 and 30 together give 80.
      total += entry.value;
    }
  }
  return total;
}

}  // namespace Brask::BattleHeroSvc
