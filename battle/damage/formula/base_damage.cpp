// The base damage: attack against defence, and the standing rates of both creatures.
#include <algorithm>
#include <optional>
#include <string_view>

#include "battle/damage/damage_calc.h"
#include "battle/damage/formula/hit.h"
#include "battle/hero/property/battle_prop_calc.h"
#include "battle/host/battle_log.h"
#include "battle/host/record/statistics_records.h"
#include "battle/host/state/battle_obj.h"
#include "battle/spell/book/spell_kinds.h"
#include "config/battle/battle_param_desc.h"
#include "config/hero/hero_star_desc.h"
#include "config/world/mainland_linepos_desc.h"
#include "core/base/arith.h"

namespace Brask::BattleDamageCalc {
namespace {

using Prop = CSPropIDType;

// Floor for the two general rate sums. With 1000 added, neither falls below 200: the damage factor
// stays at a fifth or more, and the divisor cannot raise damage more than fivefold.
constexpr int64_t kMinRateSum = -800;
constexpr int32_t kLevelParamHeroType = 1;  // Every creature takes its level term from these rows.

// What the caster adds and what the target takes off.
struct OpposedRates {
  int64_t add = 0;
  int64_t reduce = 0;

  OpposedRates& operator+=(const OpposedRates& other) {
    add += other.add;
    reduce += other.reduce;
    return *this;
  }

  // Per mille. Real damage is never lowered by it.
  int64_t Factor(bool isReal) const {
    // An add of 200 against a reduction of 500 gives 1200 * 1000 / 1500 = 800. Real damage takes
    // 1000 instead, but keeps a factor above 1000.
    const int64_t factor = Div((add + PerMille) * PerMille, reduce + PerMille);
    return isReal ? std::max<int64_t>(factor, PerMille) : factor;
  }
};

// A rate below -1000 is only reported; it is used as it is.
struct CheckedRate {
  Prop id;
  std::string_view belowFloor;  // The error line when the rate is below -1000.
};

int64_t ReadCheckedRate(const BattleHero& hero, const CheckedRate& checked) {
  const int64_t rate = BattleHeroExt::GetProp(hero, checked.id);
  if (rate + PerMille < 0) BattleLogExtension::Error(hero.Battle, checked.belowFloor);
  return rate;
}

// Picks the rates by the kind of spell: none for a normal spell, the first for a manual one, and
// the sum of both for the rest. With rates of 100 and 50 that is 0, 100 and 150. A rate that does
// not apply is not read, so it logs no error either.
int64_t NonNormalRate(const BattleHero& hero, const ISpellObj& spellObj, const CheckedRate& unlessNormal,
                      const CheckedRate& unlessManualToo) {
  if (BattleSpellSvc::IsNormalSpell(spellObj)) return 0;
  const int64_t rate = ReadCheckedRate(hero, unlessNormal);
  return BattleSpellSvc::IsManualSpell(spellObj) ? rate : rate + ReadCheckedRate(hero, unlessManualToo);
}

// The shares of defence to ignore add up from the caster, the cast and the spell. A defence of
// 2000 with 300 ignored leaves 1400, and 1000 or more leaves 0. A sum of 0 or less changes
// nothing, and a negative defence counts as 0.
int64_t EffectiveDefence(const Hit& hit) {
  const int64_t def = hit.OfTarget(Prop::Def);
  if (def <= 0) return 0;
  const int64_t ignored =
      hit.OfCaster(Prop::IgnoreDefRate) + hit.castParam.ExtraIgnoreDefRate() + hit.spellObj().IgnoreDefRate;
  return ignored > 0 ? std::max<int64_t>((PerMille - ignored) * def / PerMille, 0) : def;
}

OpposedRates RatesByCategory(const Hit& hit) {
  if (BattleSpellSvc::IsNormalSpell(hit.spellObj())) {
    // This read has a statement of its own because C++ fixes no order for the operands of a sum.
    const int64_t influence =
        GetNorSpellExtraProp(hit.battle, hit.caster, hit.target, hit.castParam, PropSide::Caster, Prop::DmgRate);
    return {hit.OfCaster(Prop::NorAtkExtraDmgRate) + influence, hit.OfTarget(Prop::NorAtkExtraUndmg)};
  }
  // A manual spell has a bonus but no counterpart on the target's side, so `reduce` stays 0.
  if (BattleSpellSvc::IsManualSpell(hit.spellObj())) return {.add = hit.OfCaster(Prop::ManualSpellDmgRate)};
  return {};
}

// The tag chooses the single or swarm pair, and the spell's own range chooses melee or remote
// within it. Spells with another tag get nothing from either side.
OpposedRates RatesByRangeAndTag(const Hit& hit) {
  const SpellRangeType range = hit.spellObj().RangeType;
  switch (hit.spellObj().spellTag) {
    case SpellTag::SingleDamage:
      return {hit.OfCaster(ByRange(range, Prop::MeleeSingleDmgRate, Prop::RemoteSingledmgRate)),
              hit.OfTarget(ByRange(range, Prop::MeleeSingleUndmgRate, Prop::RemoteSingleUndmgRate))};
    case SpellTag::SwarmDamage:
      return {hit.OfCaster(ByRange(range, Prop::MeleeSwarmDmgRate, Prop::RemoteSwarmDmgRate)),
              hit.OfTarget(ByRange(range, Prop::MeleeSwarmUndmgRate, Prop::RemoteSwarmUndmgRate))};
    default: return {};
  }
}

OpposedRates RatesByDamageType(const Hit& hit, SpellDamageType damageType) {
  return {BattlePropCalcSvc::GetHeroPropByDmgType(hit.caster, damageType, DamageRole::Attacker),
          BattlePropCalcSvc::GetHeroPropByDmgType(hit.target, damageType, DamageRole::Defender)};
}

// The ranges cross over: the caster's bonus depends on the target's range, and the target's
// reduction on the caster's range.
OpposedRates RatesByCreatureRange(const Hit& hit) {
  OpposedRates rates{.add =
                         hit.OfCaster(ByRange(hit.target.rangeType, Prop::CounterMeleeRate, Prop::CounterRemoteRate))};
  const Prop reduction = ByRange(hit.caster.rangeType, Prop::ReductionMeleeDmgRate, Prop::ReductionRemoteDmgRate);
  // Skipped when the caster has no range type. A relative read can draw and restart cooldowns, so
  // it is not made for `None` the way a plain read is.
  if (reduction != Prop::None) rates.reduce = hit.RelativeOfTarget(reduction);
  return rates;
}

// Both are the target's; recorded battles depend on it.
OpposedRates SummonRates(const Hit& hit) {
  // This looks at the creature stored in the cast, which need not be the caster passed to the
  // calculation.
  if (hit.castParam.caster->heroType != HeroType::Summon) return {};
  return {hit.OfTarget(Prop::SummonerDmgRate), hit.OfTarget(Prop::SummonerUnDmgRate)};
}

// A level of 50 with a row value of 20000 gives 50 * 20000 / 1000 = 1000. A missing row gives 0,
// which makes the product of attack and level term 0 as well.
int32_t LevelParam(int32_t level) {
  const auto row = HeroStarLevelPropDescMgr::Instance().GetConfig(kLevelParamHeroType, level);
  return row ? level * row->atkLevelParam / PerMille : 0;
}

// A campaign map widens an advantage and a disadvantage alike.
int64_t RaceFactor(const Hit& hit) {
  const int64_t factor = BattlePropCalcSvc::GetRaceCounterDamage(hit.caster, hit.target);
  const int32_t mapId = hit.battle.battleStats->CampaignMapId;
  // A neutral factor of exactly 1000 has no advantage to widen, and a map id of 0 or less means
  // that there is no campaign map.
  if (mapId <= 0 || factor == PerMille) return factor;

  const auto map = CampaignMapDescMgr::Instance().GetConfig(mapId);
  if (!map) return factor;
  // With a map value of 100, a factor of 1200 becomes 1300 and one of 800 becomes 700. The floor
  // of 1 keeps a large map value from turning the factor to 0 or below.
  return std::max<int64_t>(factor > PerMille ? factor + map->factionalAdv : factor - map->factionalAdv, 1);
}

// A negative reduction makes the target take more. It is kept for real damage too and cannot be
// ignored, only held at the floor. A positive one is void for real damage or when 1000 or more is
// ignored; otherwise 400 with 250 ignored leaves 300.
int64_t EffectiveReduction(int64_t reduction, int64_t ignoredRate, bool isReal) {
  if (reduction <= 0) return std::max(reduction, kMinRateSum);
  if (isReal || ignoredRate >= PerMille) return 0;
  return ignoredRate > 0 ? reduction * (PerMille - ignoredRate) / PerMille : reduction;
}

// Inputs of atk * levelParam / (defTerm + levelParam) * rate / 1000. An attack of 5000, a level
// term of 1000, a defence term of 1500 and a rate of 1500 give 5000000 / 2500 = 2000, then 3000.
struct Clash {
  int64_t atk;
  int64_t rate;
  int64_t levelParam;
  int64_t defTerm;
  std::optional<int64_t> realBonus;  // Only real damage has one.
};

// Nothing when a step leaves 64 bits.
std::optional<int64_t> ExactClash(const Clash& clash) {
  int64_t product = 0;
  int64_t sum = 0;
  // The builtin returns true when the result does not fit. Its output is used only after that
  // check, so a wrapped value goes no further.
  if (__builtin_mul_overflow(clash.atk, clash.levelParam, &product)) return std::nullopt;
  if (__builtin_add_overflow(clash.defTerm, clash.levelParam, &sum)) return std::nullopt;
  if (__builtin_mul_overflow(Div(product, sum), clash.rate, &product)) return std::nullopt;
  if (!clash.realBonus) return product / PerMille;

  // The division by 1000 comes before the bonus, which keeps the next product smaller: 3000 with a
  // real bonus of 200 becomes 3000 * 1200 / 1000 = 3600.
  if (__builtin_add_overflow(*clash.realBonus, PerMille, &sum)) return std::nullopt;
  if (__builtin_mul_overflow(product / PerMille, sum, &product)) return std::nullopt;
  return product / PerMille;
}

int64_t AttackAgainstDefence(const BattleObj& battle, const Clash& clash) {
  if (const auto damage = ExactClash(clash)) return *damage;

  // The attack comes in last here, so the first product is rate * levelParam and not the larger
  // one with the attack. Dividing earlier rounds more coarsely, which is why this is only the
  // fallback.
  const int64_t damage = Div(clash.rate * clash.levelParam, clash.defTerm + clash.levelParam) * clash.atk / PerMille;
  BATTLE_DEBUG(battle,
               "BattleDamageCalc.CalBaseSpellDamage: damage calc be Overflow for out side of the long ;dmg:{0} amend = "
               "new dmg:{1}",
               0, damage);
  return damage;
}

}  // namespace

int64_t GetSpeciesDmgRate(const BattleHero& caster, const BattleHero& target) {
  using BattleHeroExt::GetProp;
  // The target's species selects which of the caster's properties counts. Species not listed give
  // no bonus.
  switch (target.speciesType) {
    case SpeciesType::Beast: return GetProp(caster, Prop::BeastDmgRate);
    case SpeciesType::Worm: return GetProp(caster, Prop::WormDmgRate);
    case SpeciesType::Demon: return GetProp(caster, Prop::DemonDmgRate);
    case SpeciesType::Machinery: return GetProp(caster, Prop::MachineryDmgRate);
    case SpeciesType::Human: return GetProp(caster, Prop::HumanDmgRate);
    case SpeciesType::Spirit: return GetProp(caster, Prop::SpiritDmgRate);
    case SpeciesType::SeaAnimal: return GetProp(caster, Prop::SeaAnimalDmgRate);
    case SpeciesType::Protoss: return GetProp(caster, Prop::ProtossDmgRate);
    case SpeciesType::Dragon: return GetProp(caster, Prop::DragonDmgRate);
    default: return 0;
  }
}

// Goes into the sum of what the caster adds; `GetPropUnDmgRate` applies the same rule to the
// target's reductions.
int64_t GetPropDmgRate(const BattleHero& caster, const ISpellObj& spellObj) {
  return NonNormalRate(
      caster, spellObj,
      {Prop::NotNormalSpellDmgRate,
       "BattleDamageCalc.CalBaseSpellDamage:【ERROR】-> Prop:NotNormalSpellDmgRate Can't < -1000"},
      {Prop::NotNormalAndMulSpellDmgRate,
       "BattleDamageCalc.CalBaseSpellDamage:【ERROR】-> Prop:NotNormalAndMulSpellDmgRate Can't < -1000"});
}

int64_t GetPropUnDmgRate(const BattleHero& target, const ISpellObj& spellObj) {
  return NonNormalRate(
      target, spellObj,
      {Prop::NotNormalSpellUnDmgRate,
       "BattleDamageCalc.CalBaseSpellDamage:【ERROR】-> Prop:NotNormalSpellUnDmgRate Can't < -1000"},
      {Prop::NotNormalAndMulSpellUnDmgRate,
       "BattleDamageCalc.CalBaseSpellDamage:【ERROR】-> Prop:NotNormalAndMulSpellUnDmgRate Can't < -1000"});
}

// Works in two phases: first it reads the properties, then it forms the damage from attack,
// defence and the chain of factors. Keep the order of the reads, since some of them draw random
// numbers, restart cooldowns or use up buffs.
int64_t CalBaseSpellDamage(BattleObj& battle, BattleHero& caster, BattleHero& target, SpellCastParam& castParam,
                           SpellDamageType damageType, int64_t rate, int32_t level, int64_t catk) {
  const Hit hit{battle, caster, target, castParam};
  const bool isReal = damageType == SpellDamageType::Real;
  // Set before the first relative read, because those reads are handed the cast parameters.
  castParam.DamageIsReal = isReal;

  OpposedRates general{.add = hit.RelativeAndExtra(PropSide::Caster, Prop::DmgRate)};
  general.add += hit.RelativeOfTarget(Prop::EasyHurtRate);
  // Read for real damage as well, although `EffectiveReduction` then has no use for it. Making the
  // read conditional would change which cooldowns restart.
  const int64_t ignoredReduction = hit.RelativeOfCaster(Prop::IgnoreUndmgRate);
  const int64_t def = EffectiveDefence(hit);
  general.reduce = hit.RelativeAndExtra(PropSide::Target, Prop::UndmgRate);
  general += RatesByCategory(hit);
  general += RatesByRangeAndTag(hit);
  general.add += GetSpeciesDmgRate(caster, target) + GetPropDmgRate(caster, hit.spellObj());
  general.reduce += GetPropUnDmgRate(target, hit.spellObj());
  BATTLE_TRACE(battle, "BattleDamageCalc.CalBaseSpellDamage caster {0}-{1} level {2} atk {3} dmgRate {4} spell {5}",
               caster.objId, caster.DescId, level, catk, general.add, castParam.SpellId());
  BATTLE_TRACE(battle, "BattleDamageCalc.CalBaseSpellDamage target {0}-{1} level {2} def {3} undmgRate {4} type {5}",
               target.objId, target.DescId, target.level, def, general.reduce, damageType);

  // The rates added from here on are not in the traced values above.
  general += RatesByDamageType(hit, damageType);
  if (target.profType == ProfType::Guard) general.add += hit.OfCaster(Prop::CounterTankRate);
  // The floor is applied once to the finished sum, so a strong negative rate can still be offset
  // by the positive ones.
  const int64_t dmgRate = std::max(general.add, kMinRateSum);
  const int64_t undmgRate = EffectiveReduction(general.reduce, ignoredReduction, isReal);
  const int64_t raceFactor = RaceFactor(hit);
  const OpposedRates range = RatesByCreatureRange(hit);
  const OpposedRates summon = SummonRates(hit);
  const OpposedRates profession{hit.OfCaster(Prop::ProfAddDmgRate), hit.OfTarget(Prop::ProfRduDmgRate)};

  // Both one-shot lists are used up whatever the damage type. That ends buffs, which only the reads below it see.
  const int64_t distanceDebuff = GetDmgDebuffs(caster, target, PropSide::Target);
  const int64_t speedBonus = GetDmgBuffs(battle, caster, target, PropSide::Caster, castParam);
  const int64_t realSpeedBonus = GetRealDmgBuffs(battle, caster, target, PropSide::Caster, castParam);
  const int64_t conversion = hit.OfCaster(Prop::DmgConvRate);
  const int64_t systemReduction = hit.RelativeOfTarget(Prop::SystemUnDmgRate);

  const BattleParamDesc& params = *battle.battleParam;
  const Clash clash{.atk = catk,
                    .rate = rate,
                    .levelParam = LevelParam(level),
                    .defTerm = isReal ? 0 : params.defDamageMul * def / PerMille + params.defDamageAdd,
                    .realBonus = isReal ? std::optional(realSpeedBonus) : std::nullopt};
  int64_t damage = AttackAgainstDefence(battle, clash);
  if (damageType == SpellDamageType::AOE) damage = damage * (PerMille - hit.OfTarget(Prop::ReductionAOE)) / PerMille;
  // A damage of 2000 with rates of 500 and 250 becomes 2000 * 1500 / 1250 = 2400.
  damage = Div(damage * (dmgRate + PerMille), undmgRate + PerMille);
  // Each factor is per mille with 1000 as neutral. `conversion` is used as read, without 1000
  // added, so a value of 0 leaves just the final minimum of 1. Each step cuts the fraction, so
  // another order can change the result slightly.
  for (const int64_t factor : {raceFactor, conversion, int64_t{params.dmgReviseRate}, range.Factor(isReal),
                               profession.Factor(isReal), summon.Factor(isReal)}) {
    damage = damage * factor / PerMille;
  }
  damage = Div(damage * (speedBonus + PerMille), distanceDebuff + PerMille);
  // The minimum comes after all the factors, so a hit that they reduce to nothing still deals 1.
  damage = std::max<int64_t>(Div(damage * PerMille, systemReduction + PerMille), 1);

  BATTLE_TRACE(battle,
               "BattleDamageCalc.CalBaseSpellDamage rate {0} levelParam {1} defTerm {2} dmgRate {3} undmgRate {4} race "
               "{5} conv {6} revise {7}",
               rate, clash.levelParam, clash.defTerm, dmgRate, undmgRate, raceFactor, conversion, params.dmgReviseRate);
  BATTLE_TRACE(battle, "BattleDamageCalc.CalBaseSpellDamage result {0}", damage);
  return damage;
}

}  // namespace Brask::BattleDamageCalc
