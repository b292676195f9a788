// From a source value to a damage record: critical hits, blocks, the spread and the final rates.
#include <algorithm>
#include <optional>
#include <utility>

#include "battle/buff/state/battle_buff.h"
#include "battle/damage/damage_calc.h"
#include "battle/damage/effect/base_rate_change.h"
#include "battle/damage/formula/hit.h"
#include "battle/damage/hurt_records.h"
#include "battle/hero/property/battle_prop_calc.h"
#include "battle/host/battle_log.h"
#include "battle/host/record/hurt_data.h"
#include "battle/host/state/battle_obj.h"
#include "battle/io/console/gm_switches.h"
#include "battle/spell/book/spell_kinds.h"
#include "battle/spell/book/spell_modifiers.h"
#include "battle/spell/state/battle_spell.h"
#include "config/battle/battle_param_desc.h"
#include "core/base/arith.h"
#include "core/base/cap.h"

namespace Brask::BattleDamageCalc {
namespace {

using Prop = CSPropIDType;

// Lower bound of the general and the campaign factor, each on its own: either can cut damage to 5
// percent, and both together to a quarter of a percent.
constexpr int64_t kMinFinalFactor = 50;
// Positions in the optional list of caps: the first limits the base damage before critical hits
// and blocks, the second the finished amount.
constexpr size_t kBaseCap = 0;
constexpr size_t kFinalCap = 1;

int64_t Capped(int64_t damage, std::span<const int64_t> caps, size_t which) {
  // A list that is too short for an entry means no cap at that stage, so callers can pass an empty
  // one.
  return which < caps.size() ? CapIfPositive(damage, caps[which]) : damage;
}

int64_t TakeCollectedDamage(BattleHero& caster) {
  if (!caster.TotalDmgBuff) return 0;
  // Reading the total also empties it, so a second read before more damage is collected gives 0.
  // It must be taken just once for each calculation.
  const int64_t total = std::exchange(caster.TotalDmgBuff->totalBeHurtDamage, 0);
  return total < 0 ? -total : total;
}

// Gives the value that stands in the attack's place in the base damage. Most cases read the
// caster; `LossHp`, `TargetCurHpMax` and `TargetCurHp` read the target.
int64_t SourceValue(const Hit& hit, DamageCalSrcProp srcProp) {
  switch (srcProp) {
    case DamageCalSrcProp::Atk: return GetSourceAtk(hit.battle, hit.caster, hit.target, hit.castParam);
    case DamageCalSrcProp::Def: return hit.OfCaster(Prop::Def);
    case DamageCalSrcProp::InitHpMax: return hit.OfCaster(Prop::InitHpMax);
    // A fixed 1000 cancels the division of the rate by 1000, so the rate itself acts as the source
    // amount.
    case DamageCalSrcProp::TransRate: return PerMille;
    case DamageCalSrcProp::CurHpMax: return hit.OfCaster(Prop::HpMax);
    case DamageCalSrcProp::CurHp: return hit.OfCaster(Prop::Hp);
    case DamageCalSrcProp::LossHp: return hit.OfTarget(Prop::HpMax) - hit.OfTarget(Prop::Hp);
    case DamageCalSrcProp::TargetCurHpMax: return hit.OfTarget(Prop::HpMax);
    case DamageCalSrcProp::TargetCurHp: return hit.OfTarget(Prop::Hp);
    case DamageCalSrcProp::CasterBuffTotalDmg: return TakeCollectedDamage(hit.caster);
    default: return 0;
  }
}

struct CritTerms {
  int64_t rate = 0;
  int64_t power = 0;
  int64_t resistance = 0;
};

// Read for every hit, also for one that cannot be critical: the reads restart cooldowns and may draw.
CritTerms ReadCritTerms(const Hit& hit) {
  const ISpellObj& spellObj = hit.spellObj();
  const HeroRangeType casterRange = hit.caster.rangeType;
  const HeroRangeType targetRange = hit.target.rangeType;

  CritTerms crit{.rate = hit.RelativeAndExtra(PropSide::Caster, Prop::CriRate)};
  // The race factor scales only the rate read so far: 300 at a factor of 1200 becomes 360, and the
  // terms added below count in full. Moving this line down would change their weight.
  crit.rate = crit.rate * BattlePropCalcSvc::GetRaceCounterCri(hit.battle, hit.caster.race, hit.target.race) / PerMille;
  crit.rate += BattleSpellModify::GetSpellCriModifyRate(hit.battle, hit.caster, hit.castParam, hit.target);
  crit.rate += spellObj.CriRateAdd + hit.castParam.ExtraCriRate() - hit.OfTarget(Prop::Uncri);
  // The target's range selects the caster's bonus here, and the caster's range selects the
  // target's reduction on the next line.
  crit.rate += hit.OfCaster(ByRange(targetRange, Prop::CounterMeleeCriRate, Prop::CounterRemoteCriRate));
  crit.rate -= hit.OfTarget(ByRange(casterRange, Prop::ReductionMeleeCriRate, Prop::ReductionRemoteCriRate));

  crit.power = hit.RelativeAndExtra(PropSide::Caster, Prop::CriPower);
  crit.power += hit.castParam.ExtraCriPower() + spellObj.CriPowerAdd;
  // It counts twice; recorded battles depend on it.
  crit.power += 2 * hit.OfCaster(ByRange(targetRange, Prop::CounterMeleeCriPower, Prop::CounterRemoteCriPower));

  if (BattleSpellSvc::IsNormalSpell(spellObj)) {
    crit.rate += hit.OfCaster(Prop::NorAtkExtraCriRate);
    crit.power += hit.OfCaster(Prop::NorAtkExtraCriPower);
  }
  crit.resistance = hit.OfTarget(Prop::CriPowerRes) +
                    hit.OfTarget(ByRange(casterRange, Prop::ReductionMeleeCriPower, Prop::ReductionRemoteCriPower));
  return crit;
}

bool RollCrit(BattleObj& battle, int64_t rate) {
  // A rate of 0 or less is settled without a draw, so the sequence of random numbers depends on
  // the rate.
  if (rate <= 0) return false;
  const int32_t roll = battle.Random.Next(PerMille);
  // With a maximum of 750 and a rate of 900, a roll of 749 is critical and one of 750 is not.
  // `CriticalDamage` can turn the part above the maximum into power.
  return roll < std::min<int64_t>(rate, battle.battleParam->maxCriRate);
}

int64_t CriticalDamage(const Hit& hit, const CritTerms& crit, int64_t damage) {
  const int64_t excessRate = crit.rate - hit.battle.battleParam->maxCriRate;
  const int64_t excessToPower = hit.OfCaster(Prop::CHR2CDR);
  // A rate of 900 against a maximum of 750 leaves 150 over, and a conversion of 2000 makes that
  // 300 more power.
  const int64_t excessPower = excessRate > 0 && excessToPower > 0 ? excessToPower * excessRate / PerMille : 0;
  // Power and resistance are held at 0 separately, so negative power does not lower the damage and
  // negative resistance does not raise it.
  const int64_t power = std::max<int64_t>(crit.power + excessPower, 0);
  const int64_t resistance = std::max<int64_t>(crit.resistance, 0);

  // A damage of 1000 with a power of 800 and a resistance of 200 becomes 1800 * 1000 / 1200 =
  // 1500.
  const int64_t critical = Div((power + PerMille) * damage, resistance + PerMille);
  BATTLE_TRACE(hit.battle, "BattleDamageCalc.CalcSpellDamage cri rate {0} dmg {1} criPower {2} criPowerRes {3}",
               crit.rate, critical, power, resistance);
  return critical;
}

// The power of the block, or nothing when the hit gets through.
std::optional<int64_t> RollBlock(const Hit& hit) {
  const HeroRangeType casterRange = hit.caster.rangeType;
  int64_t accuracy = hit.OfCaster(Prop::Hit) +
                     hit.OfCaster(ByRange(hit.target.rangeType, Prop::CounterMeleeHit, Prop::CounterRemoteHit));
  // For a normal or automatic spell this property of the caster lowers its own accuracy, which
  // makes a block more likely.
  if (BattleSpellSvc::IsNormalSpellOrAuto(hit.spellObj())) accuracy -= hit.OfCaster(Prop::ReductionNorOrAutiHit);

  // A block rate of 400 against an accuracy of 250, with 50 more for the caster's range, gives
  // 200: a roll of 199 blocks and one of 200 does not. At 0 or below there is no draw.
  const int64_t chance = hit.OfTarget(Prop::BlockRate) - accuracy +
                         hit.OfTarget(ByRange(casterRange, Prop::CounterMeleeBlockRate, Prop::CounterRemoteBlockRate));
  if (chance <= 0) return std::nullopt;
  const int32_t roll = hit.battle.Random.Next(PerMille);
  if (roll >= chance) return std::nullopt;

  // The power may be 0, which is still a block and not the same as an empty result.
  return hit.OfTarget(Prop::BlockPower) +
         hit.OfTarget(ByRange(casterRange, Prop::CounterMeleeBlockPower, Prop::CounterRemoteBlockPower));
}

// One sign is enough: the flag of the cast, the spell it came from, or the spell itself.
bool StemsFromManualSpell(const Hit& hit) {
  return hit.castParam.isHeroCastManualSpell || BattleSpellSvc::IsManualSpell(hit.castParam.SrcSpell()) ||
         BattleSpellSvc::IsManualSpell(hit.spellObj());
}

int64_t TotalBlockRate(const Hit& hit, bool isReal) {
  int64_t sum = 0;
  for (const auto& [blockType, rate] : GetTotalBlock(hit.caster, hit.target, PropSide::Target)) {
    sum += GetBlockByType(rate, isReal, blockType);
  }
  return sum;
}

// The terms add up around 1000 and do not compound: 300 added and 500 taken off leave 800. The
// floor is applied only to the finished sum.
int64_t GeneralFactor(const Hit& hit, bool isReal, bool isCrit) {
  const bool isManual = StemsFromManualSpell(hit);
  const SpellRangeType range = hit.spellObj().RangeType;

  int64_t factor = PerMille + hit.RelativeOfCaster(Prop::ALLAddDmgRate);
  // The read stays outside the branch below because it can draw and restart cooldowns; only its
  // value is dropped for real damage.
  const int64_t allReduction = hit.RelativeOfTarget(Prop::ALLReductionDmgRate);  // Read for real damage too.
  factor += hit.RelativeOfCaster(Prop::SpecialAddDmgRate);
  factor -= hit.RelativeOfTarget(Prop::SpecialReductionDmgRate);
  factor -= TotalBlockRate(hit, isReal);
  factor += hit.OfCaster(Prop::PVEDmgRate) - hit.OfTarget(Prop::PVEUnDmgRate);
  factor += hit.caster.PVPAddDmgRate() - hit.target.PVPReductionDmgRate();
  if (isManual) factor += hit.OfCaster(Prop::ManualDmgRate);
  // This needs the outcome of the critical roll, so the factor can be formed only after that roll.
  if (isCrit) factor += hit.OfCaster(Prop::DamageCriRate) - hit.OfTarget(Prop::UmDamageCriRate);

  if (isReal) {
    // Real damage meets only its own reduction by spell range here. The general reduction and the
    // one for manual spells belong to the other branch.
    factor -= hit.OfTarget(ByRange(range, Prop::MeleeRealUnDamage, Prop::RemoteRealUnDamage));
  } else {
    factor -= hit.OfTarget(ByRange(range, Prop::MeleeUndmgRate, Prop::RemoteUndmgRate)) + allReduction;
    if (isManual) factor -= hit.OfTarget(Prop::ManualUnDmgRate);
  }
  return std::max(factor, kMinFinalFactor);
}

int64_t CampaignFactor(const Hit& hit) {
  // The two relative reads are separate statements so that they happen in a fixed order.
  const int64_t add = hit.RelativeOfCaster(Prop::MainlandDmgRate);
  const int64_t reduction = hit.RelativeOfTarget(Prop::MainlandUnDmgRate);
  return std::max(PerMille + add - reduction, kMinFinalFactor);
}

}  // namespace

int64_t GetSourceAtk(BattleObj& battle, BattleHero& caster, BattleHero& target, SpellCastParam& castParam) {
  const Hit hit{battle, caster, target, castParam};
  const int64_t atk = hit.RelativeAndExtra(PropSide::Caster, Prop::Atk);
  const int64_t shareOfStartAtk = hit.RelativeAndExtra(PropSide::Caster, Prop::ExtraAtkRateByInit);
  // An attack of 2000 with a share of 100 and a starting attack of 1500 gives 2000 + 150 = 2150.
  return atk + shareOfStartAtk * caster.startPropAtk / PerMille;
}

int64_t RandomDmgHealNumber(BattleObj& battle, int64_t value) {
  constexpr int32_t kWhole = 10000;
  constexpr int32_t kSpread = 200;
  // With the spread switched off there is no draw either, which shifts the random numbers used
  // after it.
  if (ILGmCmdSvc::IsCloseDmgFloat()) return value;

  // The offset is counted in ten-thousandths, so the spread reaches 2 percent: at -200 a value of
  // 50000 becomes 49000.
  const int32_t offset = battle.Random.Next(-kSpread, kSpread + 1);
  return value * (kWhole + offset) / kWhole;
}

// Runs base damage, critical hit, block, spread and final factors in that order, which also fixes
// the order of the random draws. The cast must have a spell object, since `Hit` dereferences it.
Shared<HurtDataOne> GetSpellHurtData(BattleObj& battle, BattleHero& caster, BattleHero& target,
                                     SpellCastParam& castParam, DamageCalSrcProp srcProp, SpellDamageType damageType,
                                     int64_t rate, bool canCri, bool isDot, std::span<const int64_t> param) {
  const Hit hit{battle, caster, target, castParam};
  const int64_t source = SourceValue(hit, srcProp);
  // Both extra rates join the rate before the base damage is formed, so they are scaled by attack
  // and all later factors.
  rate += castParam.ExtraBaseRate();
  rate += SpellEffectChangeDmgBaseRate::GetBaseRateExtraChange(battle, caster, target, castParam);
  int64_t damage = CalBaseSpellDamage(battle, caster, target, castParam, damageType, rate, caster.level, source);
  damage = Capped(damage, param, kBaseCap);

  const CritTerms crit = ReadCritTerms(hit);
  const bool isExtra = damageType == SpellDamageType::ExtraPhysical || damageType == SpellDamageType::ExtraMagic;
  // The roll comes last in the condition, so a hit that cannot be critical, such as one of the two
  // extra damage types, makes no draw for it.
  const bool isCrit = canCri && !isExtra && RollCrit(battle, crit.rate);
  // Stored before the final factors, whose relative reads are handed the same cast parameters.
  castParam.DamageIsCritical = isCrit;
  if (isCrit) damage = CriticalDamage(hit, crit, damage);
  // The outcome decides which of the target's two properties applies, so a hit that is not
  // critical can be lowered as well: a value of 200 leaves 800 of 1000.
  if (const int64_t derate = hit.OfTarget(isCrit ? Prop::CriDmgDerateRate : Prop::NoCriDmgDerateRate); derate != 0) {
    damage = damage * (PerMille - derate) / PerMille;
  }

  // Damage with `isDot` set skips the block and the spread, and with them their draws.
  const std::optional<int64_t> blockPower = isDot ? std::nullopt : RollBlock(hit);
  // A block power of 500 leaves 1000 / 1500 of the damage, or two thirds.
  if (blockPower) damage = Div(damage * PerMille, *blockPower + PerMille);
  if (!isDot) damage = RandomDmgHealNumber(battle, damage);

  damage = damage * GeneralFactor(hit, damageType == SpellDamageType::Real, isCrit) / PerMille;
  damage = damage * CampaignFactor(hit) / PerMille;

  auto hurt = CreateDamageData(caster, target, caster, hit.spellObj().SpellId(), hit.spellObj().Level, damageType,
                               SpellLostHpType::Common);
  // The cap comes before the minimum, so the record holds at least 1.
  hurt->damage = std::max<int64_t>(Capped(damage, param, kFinalCap), 1);
  hurt->isCrit = isCrit;
  // Tests for a result and not for its size, because a block with a power of 0 still has to be
  // recorded.
  hurt->isBlock = blockPower.has_value();
  hurt->blockSubRate = static_cast<int32_t>(blockPower.value_or(0));
  return hurt;
}

// Builds the record first and then revises its damage, by the spell object's rate and after that
// by the rules. The caps in `param` are applied while the record is built, so they limit the
// amount before these revisions.
Shared<HurtDataOne> CalcDamage(BattleObj& battle, BattleHero& caster, BattleHero& target, SpellCastParam& castParam,
                               DamageCalSrcProp srcProp, SpellDamageType damageType, int64_t rate, bool canCri,
                               bool isDot, std::span<const int64_t> param) {
  BATTLE_TRACE(battle, "BattleDamageCalc.CalcDamage caster {0} spell {1} target {2}", caster.objId, castParam.SpellId(),
               target.objId);
  auto hurt = GetSpellHurtData(battle, caster, target, castParam, srcProp, damageType, rate, canCri, isDot, param);
  hurt->damage = ReviseByRate(battle, hurt->damage, castParam.spellObj->DmgHealReviseRate);
  ReviseSpellDamageByRule(battle, caster, target, castParam, *hurt);
  return hurt;
}

}  // namespace Brask::BattleDamageCalc
