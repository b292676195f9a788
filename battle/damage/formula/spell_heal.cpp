// From a source value to a heal record.
#include "battle/damage/damage_calc.h"
#include "battle/damage/formula/hit.h"
#include "battle/damage/hurt_records.h"
#include "battle/host/battle_log.h"
#include "battle/host/record/hurt_data.h"
#include "battle/host/state/battle_obj.h"
#include "config/battle/battle_param_desc.h"

namespace Brask::BattleDamageCalc {
namespace {

using Prop = CSPropIDType;

// Divides out two per-mille factors at once, so their product is truncated only once.
constexpr int64_t kPerMillion = PerMille * PerMille;

// TransRate yields PerMille itself, which turns `rate` into a flat amount: 1000 * 250 / 1000 =
// 250. A source with no case here gives a base of 0.
int64_t HealSource(const Hit& hit, DamageCalSrcProp srcProp) {
  switch (srcProp) {
    case DamageCalSrcProp::Atk: return hit.OfCaster(Prop::Atk);
    case DamageCalSrcProp::Def: return hit.OfCaster(Prop::Def);
    case DamageCalSrcProp::InitHpMax: return hit.OfCaster(Prop::InitHpMax);
    case DamageCalSrcProp::TransRate: return PerMille;
    case DamageCalSrcProp::CurHpMax: return hit.OfCaster(Prop::HpMax);
    default: return 0;
  }
}

}  // namespace

Shared<HurtDataOne> CalcSpellHeal(BattleObj& battle, BattleHero& caster, BattleHero& target, SpellCastParam& castParam,
                                  const ISpellObj& spellObj, int32_t rate, DamageCalSrcProp srcProp) {
  const Hit hit{battle, caster, target, castParam};
  // Bonuses to the healing given add up inside this one factor, which then multiplies with the
  // target's: 1200 is a fifth more healing.
  int64_t givenFactor = PerMille + hit.RelativeOfCaster(Prop::Heal);
  // The rate between players counts twice; recorded battles depend on it.
  givenFactor += 2 * BattleHeroExt::GetPvpProp(caster, Prop::PVPHealRate) + castParam.ExtraHealAddRate();
  const int64_t receivedFactor = PerMille + hit.OfTarget(Prop::BeHeal);

  const int64_t base = HealSource(hit, srcProp) * rate / PerMille;
  // With Atk 2000 and rate 1500 the base is 3000. Factors of 1100 and 1200 make it 3960, and a
  // conversion rate of 1000 with a revise rate of 900 leaves 3564. Each step truncates, so
  // regrouping the divisions can change the result.
  const int64_t boosted = receivedFactor * givenFactor * base / kPerMillion;
  const int64_t amount = hit.OfCaster(Prop::DmgConvRate) * boosted * battle.battleParam->dmgReviseRate / kPerMillion;
  BATTLE_TRACE(battle, "BattleDamageCalc.CalcSpellHeal base {0} healRate {1} beHeal {2} heal {3}", base, givenFactor,
               receivedFactor, amount);

  auto heal = CreateHealData(caster, target, caster, spellObj.SpellId(), spellObj.Level);
  heal->damage = RandomDmgHealNumber(battle, amount);
  return heal;
}

// Applies the spell's own revise rate last, to the number that RandomDmgHealNumber has already
// returned. A direct call of CalcSpellHeal goes without that rate.
Shared<HurtDataOne> CalcHeal(BattleObj& battle, BattleHero& caster, BattleHero& target, SpellCastParam& castParam,
                             const ISpellObj& spellObj, int32_t rate, DamageCalSrcProp srcProp) {
  BATTLE_TRACE(battle, "BattleDamageCalc.CalcHeal battle {0} caster {1} spell {2} target {3}", battle.BattleId(),
               caster.objId, spellObj.SpellId(), target.objId);
  auto heal = CalcSpellHeal(battle, caster, target, castParam, spellObj, rate, srcProp);
  heal->damage = ReviseByRate(battle, heal->damage, spellObj.DmgHealReviseRate);
  return heal;
}

}  // namespace Brask::BattleDamageCalc
