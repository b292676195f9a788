// What the spell, the caster's buffs, the script and the cast make of a calculated amount.
#include <algorithm>

#include "battle/buff/effect/derived/inc_spell_dmg.h"
#include "battle/damage/absorb_checks.h"
#include "battle/damage/damage_calc.h"
#include "battle/hero/battle_hero_ext.h"
#include "battle/host/battle_log.h"
#include "battle/host/record/hurt_data.h"
#include "battle/host/script/script_svc.h"
#include "battle/spell/condition/spell_condition.h"
#include "battle/spell/state/battle_spell.h"
#include "battle/spell/state/cast_param.h"

namespace Brask::BattleDamageCalc {

// The rate is a change from 1000: 5000 at -300 becomes 3500. At -1000 or below the factor is 0, so
// the result does not turn negative.
int64_t ReviseByRate(BattleObj& battle, int64_t value, int32_t rate) {
  const int32_t factor = std::max(PerMille + rate, 0);
  const int64_t revised = value * factor / PerMille;
  BATTLE_TRACE(battle, "BattleDamageCalc.ReviseByRate value {0} rate {1} new value {2}", value, factor, revised);
  return revised;
}

// Gathers extra rates and flat amounts from the spell, the absorbed damage, the script and the
// cast, and applies them together at the end. The increases from the caster's buffs are the
// exception: they change `hurt.damage` at once, before the gathered rates.
void ReviseSpellDamageByRule(BattleObj& battle, BattleHero& caster, BattleHero& target, SpellCastParam& castParam,
                             HurtDataOne& hurt) {
  int64_t rateEx = 0;
  int64_t dmgEx = 0;
  // A cast may have no battle spell, and then the spell's own revisions are skipped.
  if (const auto spell = castParam.Spell()) {
    ReviseBattleSpellDamage(battle, caster, target, *spell, castParam, rateEx, dmgEx);
  }
  if (caster.absorbDmgInfo && AbsorbDmgSvc::CheckCanAddDmg(&castParam, *caster.absorbDmgInfo)) {
    // Absorbed damage is a flat amount, so none of the rates here raise it. Its stored value is
    // read but not cleared.
    dmgEx += caster.absorbDmgInfo->absorbDmgValue;
  }
  rateEx += MainlandScriptSvc::ReviseSpellDamage(battle, caster, target, castParam);

  // These compound, where the extra rates add up.
  for (const auto& increase : caster.spellExt.IncSpellDmgList) {
    if (!BuffEffectIncSpellDmg::CheckSpell(*increase, castParam)) continue;
    // Two increases of 200 turn 1000 into 1200 and then 1440, where two extra rates of 200 would
    // give 1400.
    hurt.damage = hurt.damage * (BuffEffectIncSpellDmg::GetAddRate(caster, target, *increase) + PerMille) / PerMille;
  }

  rateEx += castParam.ExtraDamageAddRate();
  // Leaves before the minimum of 1 below, so a damage of 0 stays 0 when there is nothing extra to
  // apply.
  if (rateEx == 0 && dmgEx == 0) return;
  // The flat amount is added after the rates and after the minimum: 1000 with a rate of 300 and 50
  // extra gives 1350. At a rate of -1000 or less the result is 1 plus the flat amount.
  hurt.damage = dmgEx + std::max<int64_t>(hurt.damage * (rateEx + PerMille) / PerMille, 1);
  BATTLE_TRACE(battle, "BattleDamageCalc.ReviseSpellDamageByRule rateEx {0} dmgEx {1} damage {2}", rateEx, dmgEx,
               hurt.damage);
}

// Adds to `rateEx` and `dmgEx` without resetting them, so the caller must set both first.
void ReviseBattleSpellDamage(BattleObj& battle, BattleHero& caster, BattleHero& target, const BattleSpell& spell,
                             SpellCastParam& castParam, int64_t& rateEx, int64_t& dmgEx) {
  if (spell.targetLossHpIncDmgRate != 0) rateEx += IncDamageByTargetLossHp(battle, target, spell);

  for (const BattleSpell::DmgRevise& revise : spell.dmgRevises) {
    // An entry without a positive condition type is passed over; it does not count as a condition
    // that is met.
    if (revise.condType <= 0) continue;
    if (!SpellConditionSvc::CheckCasterTargetCondition(battle, caster, &target, revise.condType, revise.param1,
                                                       revise.param2, &castParam)) {
      continue;
    }
    // Every condition that holds adds its rate; the loop does not stop at the first match.
    rateEx += revise.dmgRate;
    BATTLE_TRACE(battle, "BattleDamageCalc.ReviseBattleSpellDamage cond {0} dmgRate {1}", revise.condType,
                 revise.dmgRate);
  }

  // The conversions use the caster's own defences and give flat damage, which the extra rates do
  // not scale.
  if (spell.defConvDmgRate > 0) dmgEx += AddExDamageByHeroProp(battle, caster, CSPropIDType::Def, spell.defConvDmgRate);
  if (spell.magicDefConvDmgRate > 0) {
    dmgEx += AddExDamageByHeroProp(battle, caster, CSPropIDType::MagicDef, spell.magicDefConvDmgRate);
  }
}

// A loss rate of 400 and a spell rate of 1500 give 600. The limit of 6000 bounds only this
// contribution, not the sum it joins.
int32_t IncDamageByTargetLossHp(BattleObj& battle, const BattleHero& target, const BattleSpell& spell) {
  constexpr int32_t kMaxRate = 6000;
  const int32_t rate =
      std::min(BattleHeroExt::GetHpLoseRate(target) * spell.targetLossHpIncDmgRate / PerMille, kMaxRate);
  BATTLE_TRACE(battle, "BattleDamageCalc.IncDamageByTargetLossHp rate {0}", rate);
  return rate;
}

// A property of 3000 at a rate of 200 gives 600.
int64_t AddExDamageByHeroProp(BattleObj& battle, const BattleHero& hero, CSPropIDType propId, int32_t addRate) {
  const int64_t damage = BattleHeroExt::GetProp(hero, propId) * addRate / PerMille;
  BATTLE_TRACE(battle, "BattleDamageCalc.AddExDamageByHeroProp prop {0} rate {1} damage {2}", propId, addRate, damage);
  return damage;
}

}  // namespace Brask::BattleDamageCalc
