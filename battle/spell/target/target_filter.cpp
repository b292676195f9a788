/*
 * Applies one rule, chosen by number, to a list of candidate targets. The dispatcher holds no
 * ordering logic of its own: it turns away lists too short to matter, converts the single integer
 * parameter into what the chosen rule expects, and calls that rule. Nothing is returned, so the
 * outcome reaches the caller through `list`.
 */
#include "battle/spell/target/target_filter.h"

#include "battle/spell/target/filter_type.h"
#include "battle/spell/target/target_order.h"
#include "battle/spell/target/target_picks.h"

namespace Brask::TargetFilterSvc {

// The meaning of `param` depends on `type`: it goes on as a property id, a kind of HP, a flag or a
// plain number, and many rules ignore it. `spellObj` reaches only TestAreaTargetMore, and
// `castParam` only SelectAndLowHp and NotBeReboundAndNearTarget, so the other types do not depend
// on them.
void FilterTarget(BattleObj&, BattleHero& caster, Ptr<ISpellObj> spellObj, TargetFliterType type, int32_t param,
                  HeroList& list, Ptr<SpellCastParam> castParam) {
  using Type = TargetFliterType;
  // With fewer than two creatures there is nothing to order, so a lone one stays whatever the rule
  // would say: a list of one passes BuffNoExist untouched. The two exceptions run on every list,
  // so their rules must cope with one creature or none.
  if (Count(list) < 2 && type != Type::IsSameRow && type != Type::FilterImmuneBeForceMove) return;

  const CSPropIDType prop{param};
  // Each case returns, so no rule runs into the next. Because there is a default, a compiler will
  // not normally warn about a new enumerator without a case; it would just leave the list as it
  // was.
  switch (type) {
    case Type::DistanceNear: return FilterDistanceNear(caster, list);
    case Type::DistanceFar: return FilterDistanceFar(caster, list);
    // Of the four plain HP rules, only this one reads `param`, as the HP kind; the next three
    // ignore it.
    case Type::HpLess: return FilterHpLess(list, HpKind{param});
    case Type::HpMore: return FilterHpMore(list);
    case Type::HpRateLess: return FilterHpRateLess(list);
    case Type::HpRateMore: return FilterHpRateMore(list);
    case Type::PropHigh: return FilterPropHigh(list, prop);
    case Type::PropLow: return FilterPropLow(list, prop);
    case Type::EnemyNumAroundMore: return FilterEnemyNumAroundMore(caster, list, param);
    case Type::BackLineHero: return FilterBackLineHero(list, prop);
    case Type::TopPosition: return FilterTopPosition(list);
    case Type::DebuffNumMore: return FilterDebuffNumMore(list);
    case Type::Random: return FilterRandom(caster, list);
    case Type::LessBuffLayer: return FilterLessBuffLayer(list, param);
    case Type::MoreBuffLayer: return FilterMoreBuffLayer(list, param);
    case Type::TestAreaTargetMore: return FilterTestAreaTargetMore(caster, list, spellObj);
    case Type::MeleePropHigh: return FilterMeleePropHigh(list, prop);
    // The flag tests differ between rules. A `param` of 2 is true here and where the test is `!=
    // 0`, but false where it is `== 1`.
    case Type::CreateTime: return FilterCreateTime(list, param >= 1);
    case Type::NotEnemyPointSummon: return FilterNotEnemyPointSummon(caster, list, param);
    case Type::MidLineHero: return FilterMidLineHero(list, prop);
    case Type::FrontLineHero: return FilterFrontLineHero(list, prop);
    case Type::SameLineHero: return FilterSameLineHero(caster, list);
    case Type::BeControl: return FilterBeControl(caster, list);
    case Type::DistanceFarWhenHavEnemy: return FilterDistanceFarWhenHavEnemy(caster, list, param);
    case Type::HasBuffAndCaster: return FilterHasBuffAndCaster(caster, list, param);
    case Type::PositionByCaster: return FilterPositionByCaster(caster, list, param == 1);
    case Type::SpecialRNBManual: return FilterSpecialRNBManual(list);
    case Type::SpecialBoomTZB: return FilterSpecialBoomTZB(caster, list, param == 1);
    case Type::NoGroupBuffAtkHight: return FilterNoGroupBuffAtkHight(list, param);
    case Type::HasBuffNoneRandom: return FilterHasBuffNoneRandom(caster, list, param);
    case Type::HasGroupsAnyBuff: return FilterHasGroupsAnyBuff(list, param);
    case Type::HasGroupsBuffHighAtk: return FilterHasGroupsBuffHighAtk(list, param);
    case Type::CreatorAiTarget: return FilterCreatorAiTarget(caster, list);
    case Type::SelectAndLowHp: return FilterSelectAndLowHp(list, castParam);
    case Type::NotBeReboundAndNearTarget: return FilterNotBeReboundAndNearTarget(caster, list, castParam, param != 0);
    case Type::CasrterAiTarget: return FilterCasrterAiTarget(caster, list, param == 1);
    case Type::CasrterSpellSelect: return FilterCasrterSpellSelect(caster, list, param == 1);
    case Type::NoGuardPriority: return FilterNoGuardPriority(list, param == 1);
    case Type::DistanceCreatorNear: return FilterDistanceCreatorNear(caster, list);
    case Type::LessBuffLayerSecondIsSummon: return FilterLessBuffLayerSecondIsSummon(list, param);
    // Calls the same function name as SameLineHero, with the property as an extra argument;
    // SameLineHero ignores `param`.
    case Type::SameRowLineHero: return FilterSameLineHero(caster, list, prop);
    case Type::MoreBuffLayerAndCasrterDistanceNear: return FilterMoreBuffLayerDistanceNear(caster, list, param);
    case Type::FilterHasGroupsOrderBuffDistanceNear: return FilterHasGroupsOrderBuffDistanceNear(caster, list, param);
    case Type::TotalHurtHigh: return FilterTotalHurtHigh(list);
    case Type::FilterIsWarrior: return FilterIsWarrior(list, param == 1);
    case Type::HpRateLessAndNotSummon: return FilterHpRateLessAndNotSummon(list);
    case Type::FHeroSecondShield: return FilterFHeroSecondShield(list);
    case Type::FistHero: return FilterFisterHero(caster, list);
    case Type::BuffNoExist: return FilterBuffNoExist(list, param);
    case Type::FistSummon: return FilterFisterSummon(caster, list);
    case Type::FistHeroHpRateLess: return FilterFistHeroHpRateLess(list);
    // Unlike MidLineHero, this passes no property, so `param` has no effect.
    case Type::FistHeroMidLine: return FilterFistHeroMidLine(list);
    case Type::FistHeroHpLess: return FilterFistHeroHpLess(list);
    case Type::CanSelectCasterShadow: return FilterCanSelectCasterShadow(list, param);
    case Type::FistBuffLayerLeast: return FilterFirsHeroBuff(list, param);
    case Type::FirstHeroLastAttack: return FilterFirstHeroLastAtk(list);
    case Type::FistHeroHpRateLessFistSignLayerLeast: return FilterFistHeroHpRateLess(list);
    case Type::IsSameRow: return FilterSameRowHero(caster, list);
    case Type::FilterImmuneBeForceMove: return FilterImmuneMoveSate(list);
    case Type::FilterDescIdTargetOrHpLose: return FilterDescIdTargetOrHpLose(list, param);
    case Type::SameRowAndEnergyLess: return SameRowAndEnergyLess(caster, list);
    case Type::FirstImmuneDmgSecondShield: return FirstImmuneSecondShield(list);
    case Type::ThisEnergyTypeIsLess: return ThisEnergyTypeIsLess(list, param);
    // For both shield comparisons that take a flag, any nonzero `param` sets it, so -1 or 2 works
    // like 1.
    case Type::ShieldCompare: return ShieldCompare(list, param != 0);
    case Type::ShieldMoreAndNoneShieldRandom: return ShieldMoreAndNoneShieldRandom(caster, list, param != 0);
    case Type::ThisEnergyTypeIsMore: return ThisEnergyTypeIsMore(list, param);
    case Type::HeroAndEnergyOrAngerLess: return HeroAndEnergyLess(list, param);
    case Type::NoneFollower_Hero_BigSummon: return NoneFollowerHeroBigSummon(list);
    // `DirectionByCaster` applies to cast targets only, and `FistSignLayerLeast` has no rule.
    default: return;
  }
}

}  // namespace Brask::TargetFilterSvc
