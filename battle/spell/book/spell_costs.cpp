/*
 * Tests whether a caster can pay for a spell and takes the payment. A price is an energy cost plus
 * two slots, each a type with two parameters whose meaning depends on the type. CheckConsume
 * changes nothing, and DoConsume pays without testing again, so the check has to come first. Costs
 * in hit points go through PayHp.
 */
#include "battle/spell/book/spell_costs.h"

#include <algorithm>

#include "battle/hero/battle_hero_ext.h"
#include "battle/hero/rules/resource/energy.h"
#include "battle/host/battle_log.h"
#include "battle/host/state/battle_obj.h"
#include "battle/spell/book/spell_runes.h"
#include "battle/spell/state/spell_obj.h"

namespace Brask::SpellConsumeSvc {
namespace {

// Gives the hit points that it set.
int64_t PayHp(BattleHero& caster, int64_t base, int32_t rate) {
  // A cost in hit points leaves at least 1, so paying does not kill. With a base of 8000 and a
  // rate of 250 the cost is 2000: a caster with 5000 keeps 3000, one with 1500 keeps 1.
  const int64_t newHp = std::max<int64_t>(BattleHeroExt::GetHp(caster) - base * rate / PerMille, 1);
  BattleHeroExt::SetHp(caster, newHp);
  return newHp;
}

}  // namespace

// Energy and both slots must all pass. An energy cost of 0 skips the energy lookup.
bool CheckConsume(BattleObj&, BattleHero& caster, const IConsumeDesc& desc) {
  if (desc.CostEnergy > 0 &&
      EnergyManager::GetClassByEnumType(caster).GetEnergyByDefaultType(caster) < desc.CostEnergy) {
    return false;
  }
  return CheckOneConsume(caster, SpellConsumeType{desc.Cost1Type}, desc.Cost1Param1, desc.Cost1Param2) &&
         CheckOneConsume(caster, SpellConsumeType{desc.Cost2Type}, desc.Cost2Param1, desc.Cost2Param2);
}

// The hit point rates must be exceeded, not just met: at a rate of 300, a cost of 300 fails. A
// rune count may be met exactly.
bool CheckOneConsume(BattleHero& caster, SpellConsumeType type, int32_t param1, int32_t param2) {
  switch (type) {
    case SpellConsumeType::HpRateKeepAlive: return BattleHeroExt::GetHp(caster) > 0;
    case SpellConsumeType::HpRate: return BattleHeroExt::GetHpRate(caster) > param1;
    // The draw happens only on payment, so the caster must be able to bear the larger rate.
    case SpellConsumeType::HpRateRand: return BattleHeroExt::GetHpRate(caster) > std::max(param1, param2);
    case SpellConsumeType::Rune: return BattleSpellRuneSvc::GetRuneValue(caster, param1) >= param2;
    case SpellConsumeType::CommanderEnergy: return CheckCommanderEnergy(caster, param1);
    // CurrentHpRate ends here too: a share of what the caster has needs no minimum.
    default: return true;
  }
}

bool CheckCommanderEnergy(const BattleHero& caster, int32_t value) {
  const auto& energyBySide = caster.Battle->CommanderEnergy;
  // Sides count from 1 and the list from 0. A side outside the list cannot pay.
  return caster.initSide >= 1 && caster.initSide <= Count(energyBySide) && energyBySide[caster.initSide - 1] >= value;
}

void DoConsume(BattleObj& battle, BattleHero& caster, const ISpellObj& spellObj, const IConsumeDesc& desc) {
  BATTLE_TRACE(
      battle,
      "SpellConsumeSvc.DoConsume spell {0} cost energy {1} costType {2} p1 {3} p2 {4} costType {5} p1 {6} p2 {7}",
      spellObj.DescId, desc.CostEnergy, desc.Cost1Type, desc.Cost1Param1, desc.Cost1Param2, desc.Cost2Type,
      desc.Cost2Param1, desc.Cost2Param2);
  if (desc.CostEnergy > 0) {
    EnergyManager::GetClassByEnumType(caster).AddEnergy(caster, -desc.CostEnergy, ChgEnergyReason::CastSpell);
  }
  // The slots are paid in turn, so the second sees what the first left. From 10000 of 10000 hit
  // points, HpRate 200 leaves 8000, and CurrentHpRate 100 then takes 800.
  DoConsumeOne(battle, caster, spellObj, SpellConsumeType{desc.Cost1Type}, desc.Cost1Param1, desc.Cost1Param2);
  DoConsumeOne(battle, caster, spellObj, SpellConsumeType{desc.Cost2Type}, desc.Cost2Param1, desc.Cost2Param2);
}

void DoConsumeOne(BattleObj& battle, BattleHero& caster, const ISpellObj& spellObj, SpellConsumeType type,
                  int32_t param1, int32_t param2) {
  const int32_t spellId = spellObj.DescId;
  switch (type) {
    case SpellConsumeType::HpRateKeepAlive:
    // These two types differ in the check only and cost the same.
    case SpellConsumeType::HpRate: return ConsumeHpRate(battle, caster, spellId, param1);
    case SpellConsumeType::HpRateRand: return ConsumeHpRateRand(battle, caster, spellId, param1, param2);
    case SpellConsumeType::Rune: return ConsumeRune(battle, caster, spellId, param1, param2);
    case SpellConsumeType::CurrentHpRate: return ConsumeCurrentHpRate(battle, caster, spellId, param1);
    case SpellConsumeType::CommanderEnergy:
      EnergyBaseClass::AddCommanderEnergy(battle, spellId, caster, -param1, CommanderEnergyChangeReason::SpellConsume);
      return;
    default: return;
  }
}

void ConsumeHpRate(BattleObj& battle, BattleHero& caster, int32_t spellId, int32_t rate) {
  const int64_t oldHp = BattleHeroExt::GetHp(caster);
  // The share is of the maximum, so the cost does not shrink as the caster weakens.
  const int64_t newHp = PayHp(caster, BattleHeroExt::GetHpMax(caster), rate);
  BATTLE_TRACE(battle, "SpellConsumeSvc.ConsumeHpRate caster {0} spell {1} old {2} new {3} rate {4}", caster.objId,
               spellId, oldHp, newHp, rate);
}

void ConsumeHpRateRand(BattleObj& battle, BattleHero& caster, int32_t spellId, int32_t min, int32_t max) {
  // The two rates may come in either order: 300 and 100 give Next(100, 301). The draw advances the
  // battle's own sequence, so it must happen exactly once per payment.
  const int32_t rate = battle.Random.Next(std::min(min, max), std::max(min, max) + 1);
  ConsumeHpRate(battle, caster, spellId, rate);
}

void ConsumeCurrentHpRate(BattleObj& battle, BattleHero& caster, int32_t spellId, int32_t rate) {
  const int64_t oldHp = BattleHeroExt::GetHp(caster);
  // The share is of the present hit points: at 4000 a rate of 250 takes 1000, and at 400 it takes
  // 100.
  const int64_t newHp = PayHp(caster, oldHp, rate);
  BATTLE_TRACE(battle, "SpellConsumeSvc.ConsumeCurrentHpRate caster {0} spell {1} old {2} new {3} rate {4}",
               caster.objId, spellId, oldHp, newHp, rate);
}

void ConsumeRune(BattleObj& battle, BattleHero& caster, int32_t spellId, int32_t runeId, int32_t value) {
  BattleSpellRuneSvc::AddRune(caster, runeId, -value);
  BATTLE_TRACE(battle, "SpellConsumeSvc.ConsumeRune caster {0} spell {1} cost  rune {2} value {3}", caster.objId,
               spellId, runeId, value);
}

}  // namespace Brask::SpellConsumeSvc
