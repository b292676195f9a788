// The target filters that only sort. Each names whom it puts first; its body lists the keys.
#pragma once

#include "battle/fwd.h"

namespace Brask::TargetFilterSvc {

enum class HpKind : int32_t { Current = 0, Max = 1, InitialMax = 2 };

// By place.
void FilterDistanceNear(const BattleHero& caster, HeroList& list);
void FilterDistanceFar(const BattleHero& caster, HeroList& list);
void FilterDistanceCreatorNear(const BattleHero& caster, HeroList& list);
void FilterTopPosition(HeroList& list);  // The farthest advanced first.
// Along z, as seen from the caster's side.
void FilterPositionByCaster(const BattleHero& caster, HeroList& list, bool rearFirst);
void FilterEnemyNumAroundMore(BattleHero& caster, HeroList& list, int32_t radius);
void FilterDistanceFarWhenHavEnemy(BattleHero& caster, HeroList& list, int32_t radius);

// By hit points, shields and properties.
void FilterHpLess(HeroList& list, HpKind kind);
void FilterHpMore(HeroList& list);
void FilterHpRateLess(HeroList& list);
void FilterHpRateMore(HeroList& list);
void FilterPropHigh(HeroList& list, CSPropIDType prop);
void FilterPropLow(HeroList& list, CSPropIDType prop);
void FilterTotalHurtHigh(HeroList& list);
void ShieldCompare(HeroList& list, bool leastFirst);
void FirstImmuneSecondShield(HeroList& list);

// By energy; the kind is that of `GetByFilterParam1`.
void ThisEnergyTypeIsLess(HeroList& list, int32_t kind);
void ThisEnergyTypeIsMore(HeroList& list, int32_t kind);
void HeroAndEnergyLess(HeroList& list, int32_t kind);

// By line; with a property, its highest value next.
void FilterFrontLineHero(HeroList& list, CSPropIDType prop);
void FilterMidLineHero(HeroList& list, CSPropIDType prop);
void FilterBackLineHero(HeroList& list, CSPropIDType prop);
void FilterSameLineHero(const BattleHero& caster, HeroList& list, CSPropIDType prop);
void FilterSameLineHero(const BattleHero& caster, HeroList& list);  // Then by the nearest slot.
void SameRowAndEnergyLess(const BattleHero& caster, HeroList& list);
void FilterSpecialRNBManual(HeroList& list);  // The middle line by attack, then the others by hit point rate.
// By kind of energy, then the caster's line, then attack.
void SortSynergyFriendTZB(const BattleHero& caster, HeroList& list);

// By buffs.
void FilterDebuffNumMore(HeroList& list);
void FilterLessBuffLayer(HeroList& list, int32_t buffId);
void FilterMoreBuffLayer(HeroList& list, int32_t buffId);
void FilterLessBuffLayerSecondIsSummon(HeroList& list, int32_t buffId);
void FilterMoreBuffLayerDistanceNear(const BattleHero& caster, HeroList& list, int32_t buffId);
void FilterFirsHeroBuff(HeroList& list, int32_t buffId);  // The fewest layers, then the fewest hit points.
// Its holders, and first those that have it from the caster's creator.
void FilterHasBuffAndCaster(const BattleHero& caster, HeroList& list, int32_t buffId);
void FilterBuffNoExist(HeroList& list, int32_t buffId);  // Those without it; when all have it, guards and summons.
void FilterNoGroupBuffAtkHight(HeroList& list, int32_t groupId);
void FilterHasGroupsAnyBuff(HeroList& list, int32_t groupId);
void FilterHasGroupsBuffHighAtk(HeroList& list, int32_t groupId);
void FilterHasGroupsOrderBuffDistanceNear(const BattleHero& caster, HeroList& list, int32_t groupId);

// By kind of creature.
void FilterCreateTime(HeroList& list, bool oldestFirst);
void FilterMeleePropHigh(HeroList& list, CSPropIDType prop);
void FilterNoGuardPriority(HeroList& list, bool thenLeastHp);
void FilterIsWarrior(HeroList& list, bool thenMostAttack);
void FilterHpRateLessAndNotSummon(HeroList& list);
void FilterFHeroSecondShield(HeroList& list);                       // Heroes last, the shielded last among them.
void FilterFisterHero(const BattleHero& caster, HeroList& list);    // Heroes, then the nearest.
void FilterFisterSummon(const BattleHero& caster, HeroList& list);  // Summons, then the nearest.
void FilterFistHeroHpRateLess(HeroList& list);
void FilterFistHeroHpLess(HeroList& list);
void FilterFistHeroMidLine(HeroList& list);
void FilterFirstHeroLastAtk(HeroList& list);
void NoneFollowerHeroBigSummon(HeroList& list);

// By whom the caster and its friends are after.
void FilterCasrterAiTarget(const BattleHero& caster, HeroList& list, bool thenNearest);
void FilterCasrterSpellSelect(const BattleHero& caster, HeroList& list, bool thenNearest);
void FilterCreatorAiTarget(const BattleHero& caster, HeroList& list);
void FilterBeControl(const BattleHero& caster, HeroList& list);
// Those with no hostile summon of that id beside them.
void FilterNotEnemyPointSummon(const BattleHero& caster, HeroList& list, int32_t descId);
void FilterSpecialBoomTZB(BattleHero& caster, HeroList& list, bool targetOfBestFriend);
void FilterSelectAndLowHp(HeroList& list, Ptr<const SpellCastParam> cast);
void FilterNotBeReboundAndNearTarget(const BattleHero& caster, HeroList& list, Ptr<const SpellCastParam> cast,
                                     bool nearCaster);

// How many of `hero`'s enemies stand around the target.
int32_t GetEnemyAroundTarget(BattleObj& battle, BattleHero& hero, const BattleHero& target, int32_t radius);

// How many creatures with the id stand around the target and were created by its enemies.
int32_t GetEnemyCreateSummonNum(const BattleHero& target, int32_t descId, int32_t radius);

// Kind 0 is energy, 1 anger and -1 whichever the creature has. -1 when it has no such bar.
int64_t GetByFilterParam1(const BattleHero& hero, int32_t kind);

}  // namespace Brask::TargetFilterSvc
