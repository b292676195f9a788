/*
 * Puts a list of candidate targets in order of preference, in place, without adding or removing
 * anyone. A filter hands SortBy a row of keys: the lowest value goes first, Most turns a key
 * round, First and Last move those that pass a test to the front or the end, and a later key
 * settles ties of the earlier ones. Where the answer depends on the pair and not on each creature
 * alone, the filter gives ListSort its own comparison. The helpers at the top build the keys, and
 * the functions at the end supply counts and energy values for them.
 */
#include "battle/spell/target/target_order.h"

#include <algorithm>
#include <cstdlib>

#include "battle/buff/rules/buff_queries.h"
#include "battle/buff/state/battle_buff.h"
#include "battle/damage/state/bullet.h"
#include "battle/hero/battle_hero_ext.h"
#include "battle/hero/hero_body_manager.h"
#include "battle/hero/rules/hero_queries.h"
#include "battle/hero/rules/hero_state_svc.h"
#include "battle/hero/rules/living.h"
#include "battle/hero/rules/resource/energy.h"
#include "battle/host/rules/battle_map_svc.h"
#include "battle/host/setup/line_pos_svc.h"
#include "battle/spell/state/cast_param.h"
#include "battle/spell/target/sort_keys.h"
#include "battle/spell/target/target_list.h"
#include "battle/spell/target/target_pool.h"
#include "core/base/arith.h"

namespace Brask::TargetFilterSvc {
namespace {

using BattleHeroExt::GetHp;
using BattleHeroExt::GetHpRate;
using BattleHeroExt::GetLinepos;
using BattleHeroExt::GetProp;
using BattleHeroExt::GetShieldValue;
using BattleLinePosSvc::IsBackLine;
using BattleLinePosSvc::IsFrontLine;
using BattleLinePosSvc::IsMidLine;

constexpr int32_t kSummonRadius = 2500;
// The two share a number but not a use: this one is a kind that callers pass in, the next a result
// they get back.
constexpr int32_t kOwnBar = -1;
constexpr int64_t kNoSuchBar = -1;

bool IsSummon(const BattleHero& hero) { return hero.heroType == HeroType::Summon; }
bool IsGuard(const BattleHero& hero) { return hero.profType == ProfType::Guard; }
bool IsWarrior(const BattleHero& hero) { return hero.profType == ProfType::Warrior; }
int64_t Attack(const BattleHero& hero) { return GetProp(hero, CSPropIDType::Atk); }

// A dead creature counts as no choice at all, so the keys built on this treat both cases alike.
Ptr<BattleHero> IfAlive(Ptr<BattleHero> hero) { return hero && !BattleHeroExt::IsDead(*hero) ? hero : nullptr; }
Ptr<BattleHero> AiTargetOf(const BattleHero& hero) { return IfAlive(hero.aiData._targetInView); }

// Keeps the id and not the pointer. A null choice becomes id 0, so as long as no creature has that
// id the key is equal for all and later keys decide.
auto Is(Ptr<const BattleHero> chosen) {
  return [objId = chosen ? chosen->objId : 0](const BattleHero& hero) { return hero.objId == objId; };
}

// The square orders creatures as the distance itself would. The result refers to `from` and must
// not outlive it.
auto DistanceTo(const BattleHero& from) {
  return [&from](const BattleHero& hero) { return BattleMapSvc::GetDistanceSqr(from, hero); };
}

auto OnLineOf(const BattleHero& caster) {
  return [&caster](const BattleHero& hero) { return BattleLinePosSvc::IsSameLine(hero, caster); };
}

auto EnemiesAround(BattleHero& caster, int32_t radius) {
  return
      [&caster, radius](const BattleHero& hero) { return GetEnemyAroundTarget(*caster.Battle, caster, hero, radius); };
}

auto Property(CSPropIDType prop) {
  return [prop](const BattleHero& hero) { return GetProp(hero, prop); };
}

auto Layers(int32_t buffId) {
  return [buffId](const BattleHero& hero) { return SpellBuffSvc::GetBuffLayer(hero, buffId); };
}

auto Holds(int32_t buffId) {
  return [buffId](const BattleHero& hero) { return SpellBuffSvc::GetBuff(hero, buffId) != nullptr; };
}

auto HoldsAnyOf(int32_t groupId) {
  return [groupId](const BattleHero& hero) { return SpellBuffSvc::CheckHaveGroupBuff(hero, groupId); };
}

// Two creatures without the bar compare as greater either way round; recorded battles depend on it.
int32_t CompareEnergy(const BattleHero& a, const BattleHero& b, int32_t kind) {
  const int64_t first = GetByFilterParam1(a, kind);
  const int64_t second = GetByFilterParam1(b, kind);
  // A missing bar goes behind a real one although its -1 is the lower number: -1 against 40 gives
  // 1, and 40 against -1 gives -1. A plain comparison would put it first.
  if (first == kNoSuchBar) return 1;
  return second == kNoSuchBar ? -1 : Compare(first, second);
}

}  // namespace

void FilterDistanceNear(const BattleHero& caster, HeroList& list) { SortBy(list, DistanceTo(caster)); }

void FilterDistanceFar(const BattleHero& caster, HeroList& list) { SortBy(list, Most(DistanceTo(caster))); }

void FilterDistanceCreatorNear(const BattleHero& caster, HeroList& list) {
  if (caster.creator) SortBy(list, DistanceTo(*caster.creator));
}

void FilterTopPosition(HeroList& list) {
  // Each creature is measured in its own side's direction. Two of SideA at z 300 and 500 get -300
  // and -500, so the one at 500 goes first; on the other side the one at 300 does.
  SortBy(list, [](const BattleHero& hero) { return hero.initSide == BattleSide::SideA ? -hero.posZ : hero.posZ; });
}

void FilterPositionByCaster(const BattleHero& caster, HeroList& list, bool rearFirst) {
  // One sign serves the whole list, taken from the caster's side. For a caster of SideB, z 300 and
  // 500 become -300 and -500, so with rearFirst the creature at 500 leads.
  const auto advance = [&](const BattleHero& hero) {
    return caster.initSide == BattleSide::SideB ? -hero.posZ : hero.posZ;
  };
  if (rearFirst) return SortBy(list, advance);
  SortBy(list, Most(advance));
}

void FilterEnemyNumAroundMore(BattleHero& caster, HeroList& list, int32_t radius) {
  SortBy(list, Most(EnemiesAround(caster, radius)));
}

void FilterDistanceFarWhenHavEnemy(BattleHero& caster, HeroList& list, int32_t radius) {
  SortBy(list, First(EnemiesAround(caster, radius)), Most(DistanceTo(caster)));
}

void FilterHpLess(HeroList& list, HpKind kind) {
  switch (kind) {
    case HpKind::Current: return SortBy(list, GetHp);
    case HpKind::Max: return SortBy(list, BattleHeroExt::GetHpMax);
    case HpKind::InitialMax: return SortBy(list, BattleHeroExt::GetInitHpMax);
    // Any other number cast to the type leaves the order untouched.
    default: return;
  }
}

void FilterHpMore(HeroList& list) { SortBy(list, Most(GetHp)); }

void FilterHpRateLess(HeroList& list) { SortBy(list, GetHpRate); }

void FilterHpRateMore(HeroList& list) { SortBy(list, Most(GetHpRate)); }

void FilterPropHigh(HeroList& list, CSPropIDType prop) { SortBy(list, Most(Property(prop))); }

void FilterPropLow(HeroList& list, CSPropIDType prop) { SortBy(list, Property(prop)); }

void FilterTotalHurtHigh(HeroList& list) {
  SortBy(list, Most([](const BattleHero& hero) { return hero.totalHurt; }));
}

void ShieldCompare(HeroList& list, bool leastFirst) {
  if (leastFirst) return SortBy(list, GetShieldValue);
  SortBy(list, Most(GetShieldValue));
}

void FirstImmuneSecondShield(HeroList& list) {
  const auto isImmune = [](const BattleHero& hero) { return HeroStateSvc::IsInState(hero, HeroStateID::ImmuneDamage); };
  SortBy(list, First(isImmune), Most(GetShieldValue));
}

void ThisEnergyTypeIsLess(HeroList& list, int32_t kind) {
  ListSort(list, [&](auto a, auto b) { return CompareEnergy(*a, *b, kind); });
}

void ThisEnergyTypeIsMore(HeroList& list, int32_t kind) {
  // This direction needs no special case: a missing bar is -1 and falls behind a bar at 0 or more
  // by itself, and two without it tie.
  SortBy(list, Most([&](const BattleHero& hero) { return GetByFilterParam1(hero, kind); }));
}

void HeroAndEnergyLess(HeroList& list, int32_t kind) {
  // Energy is compared between two heroes only. Heroes with 50 and 20 and a summon with 0 come out
  // as 20, 50, summon.
  ListSort(list, [&](auto a, auto b) {
    return IsHero(*a) && IsHero(*b) ? CompareEnergy(*a, *b, kind) : Compare(HeroesFirst(*a), HeroesFirst(*b));
  });
}

void FilterFrontLineHero(HeroList& list, CSPropIDType prop) { SortBy(list, First(IsFrontLine), Most(Property(prop))); }

void FilterMidLineHero(HeroList& list, CSPropIDType prop) { SortBy(list, First(IsMidLine), Most(Property(prop))); }

void FilterBackLineHero(HeroList& list, CSPropIDType prop) { SortBy(list, First(IsBackLine), Most(Property(prop))); }

void FilterSameLineHero(const BattleHero& caster, HeroList& list, CSPropIDType prop) {
  SortBy(list, First(OnLineOf(caster)), Most(Property(prop)));
}

void FilterSameLineHero(const BattleHero& caster, HeroList& list) {
  // With the caster at slot 4, slots 3 and 5 on its line are both 1 away, and the last key puts 3
  // first.
  const auto slotsAway = [&](const BattleHero& hero) { return std::abs(GetLinepos(hero) - GetLinepos(caster)); };
  SortBy(list, First(OnLineOf(caster)), slotsAway, GetLinepos);
}

void SameRowAndEnergyLess(const BattleHero& caster, HeroList& list) {
  SortBy(list, First(OnLineOf(caster)), Property(CSPropIDType::Energy));
}

void FilterSpecialRNBManual(HeroList& list) {
  // Attack and hit point rate are different scales in one key. The first key must stay in front:
  // it splits the two groups, so an attack is never weighed against a rate.
  SortBy(list, First(IsMidLine),
         [](const BattleHero& hero) { return IsMidLine(hero) ? Most(Attack)(hero) : GetHpRate(hero); });
}

// FilterSpecialBoomTZB also picks a friend by this order, so a change here changes whom that
// filter follows.
void SortSynergyFriendTZB(const BattleHero& caster, HeroList& list) {
  SortBy(
      list, [](const BattleHero& hero) { return hero.EnergyType; }, First(OnLineOf(caster)), Most(Attack));
}

void FilterDebuffNumMore(HeroList& list) { SortBy(list, Most(SpellBuffSvc::GetDeBuffNum)); }

void FilterLessBuffLayer(HeroList& list, int32_t buffId) { SortBy(list, Layers(buffId)); }

void FilterMoreBuffLayer(HeroList& list, int32_t buffId) { SortBy(list, Most(Layers(buffId))); }

void FilterLessBuffLayerSecondIsSummon(HeroList& list, int32_t buffId) {
  SortBy(list, Layers(buffId), First(IsSummon));
}

void FilterMoreBuffLayerDistanceNear(const BattleHero& caster, HeroList& list, int32_t buffId) {
  SortBy(list, Most(Layers(buffId)), DistanceTo(caster));
}

void FilterFirsHeroBuff(HeroList& list, int32_t buffId) { SortBy(list, Layers(buffId), GetHp); }

void FilterHasBuffAndCaster(const BattleHero& caster, HeroList& list, int32_t buffId) {
  const auto hasItFromCreator = [&](const BattleHero& hero) {
    // The creator test keeps a null creator from matching a buff whose caster is null. For a
    // caster without a creator, only holding the buff counts.
    const auto buff = SpellBuffSvc::GetBuff(hero, buffId);
    return buff && caster.creator && buff->caster == caster.creator;
  };
  SortBy(list, First(Holds(buffId)), First(hasItFromCreator));
}

void FilterBuffNoExist(HeroList& list, int32_t buffId) {
  // When all hold the buff the usual key would tie everywhere, so another takes over; one creature
  // without it is enough to keep the usual key. An empty list counts as all holding it, which
  // changes nothing.
  const bool allHoldIt = std::all_of(list.begin(), list.end(), [&](auto hero) { return Holds(buffId)(*hero); });
  if (!allHoldIt) return SortBy(list, Last(Holds(buffId)));
  SortBy(list, First([](const BattleHero& hero) { return IsGuard(hero) || IsSummon(hero); }));
}

void FilterNoGroupBuffAtkHight(HeroList& list, int32_t groupId) {
  SortBy(list, Last(HoldsAnyOf(groupId)), Most(Attack));
}

void FilterHasGroupsAnyBuff(HeroList& list, int32_t groupId) { SortBy(list, First(HoldsAnyOf(groupId))); }

void FilterHasGroupsBuffHighAtk(HeroList& list, int32_t groupId) {
  SortBy(list, First(HoldsAnyOf(groupId)), Most(Attack));
}

void FilterHasGroupsOrderBuffDistanceNear(const BattleHero& caster, HeroList& list, int32_t groupId) {
  const auto placeInGroup = [&](const BattleHero& hero) { return SpellBuffSvc::GetFirstBuffWithGroup(hero, groupId); };
  SortBy(list, Most(placeInGroup), DistanceTo(caster));
}

void FilterCreateTime(HeroList& list, bool oldestFirst) {
  // Age is read from the id: a smaller objId counts as older, which holds as long as ids are
  // handed out in rising order.
  const auto objId = [](const BattleHero& hero) { return hero.objId; };
  if (oldestFirst) return SortBy(list, objId);
  SortBy(list, Most(objId));
}

void FilterMeleePropHigh(HeroList& list, CSPropIDType prop) {
  ListSort(list, [&](auto a, auto b) {
    // The range type decides only if both are above None and differ; the lower goes first.
    // Otherwise, also when just one is above None, the higher property leads.
    const bool bothRanked = a->rangeType > HeroRangeType::None && b->rangeType > HeroRangeType::None;
    if (bothRanked && a->rangeType != b->rangeType) return Compare(a->rangeType, b->rangeType);
    return Compare(GetProp(*b, prop), GetProp(*a, prop));
  });
}

void FilterNoGuardPriority(HeroList& list, bool thenLeastHp) {
  SortBy(list, Last(IsGuard), OnlyIf(thenLeastHp, GetHp));
}

void FilterIsWarrior(HeroList& list, bool thenMostAttack) {
  SortBy(list, First(IsWarrior), OnlyIf(thenMostAttack, Most(Attack)));
}

void FilterHpRateLessAndNotSummon(HeroList& list) { SortBy(list, Last(IsSummon), GetHpRate); }

// A hero counts as shielded while shieldBuff has an entry; the amount is not read, unlike in
// ShieldCompare.
void FilterFHeroSecondShield(HeroList& list) {
  // Among creatures that are not heroes, shields do not count.
  SortBy(list, Last(IsHero), First([](const BattleHero& hero) { return IsHero(hero) && hero.shieldBuff.empty(); }));
}

void FilterFisterHero(const BattleHero& caster, HeroList& list) { SortBy(list, HeroesFirst, DistanceTo(caster)); }

void FilterFisterSummon(const BattleHero& caster, HeroList& list) { SortBy(list, First(IsSummon), DistanceTo(caster)); }

void FilterFistHeroHpRateLess(HeroList& list) { SortBy(list, HeroesFirst, GetHpRate); }

void FilterFistHeroHpLess(HeroList& list) { SortBy(list, HeroesFirst, GetHp); }

void FilterFistHeroMidLine(HeroList& list) {
  // The keys spell out the order of lines: middle, back, front, then whoever is on none of them.
  // It applies among heroes and then again among the rest.
  SortBy(list, HeroesFirst, First(IsMidLine), First(IsBackLine), First(IsFrontLine));
}

void FilterFirstHeroLastAtk(HeroList& list) {
  // Not symmetric: a hero is equal to a creature that is none; recorded battles depend on it.
  ListSort(list, [](auto a, auto b) {
    // The answer depends on which creature is handed in first: hero and summon give 0, summon and
    // hero give 1. Keys for single creatures cannot express this, so it has to stay a comparison.
    if (!IsHero(*b)) return 0;
    return IsHero(*a) ? Compare(Attack(*b), Attack(*a)) : 1;
  });
}

void NoneFollowerHeroBigSummon(HeroList& list) {
  SortBy(list, Last([](const BattleHero& hero) { return hero.GetDefend(); }), HeroesFirst,
         First(HeroBodyManager::IsBigBodySummon));
}

void FilterCasrterAiTarget(const BattleHero& caster, HeroList& list, bool thenNearest) {
  SortBy(list, First(Is(AiTargetOf(caster))), OnlyIf(thenNearest, DistanceTo(caster)));
}

void FilterCasrterSpellSelect(const BattleHero& caster, HeroList& list, bool thenNearest) {
  SortBy(list, First(Is(IfAlive(caster.spellCastingInst._selectHero))), OnlyIf(thenNearest, DistanceTo(caster)));
}

void FilterCreatorAiTarget(const BattleHero& caster, HeroList& list) {
  // The creator must be alive and have a living target. If not, the sort is skipped altogether, so
  // not even ties can change places.
  const auto target = IfAlive(caster.creator) ? AiTargetOf(*caster.creator) : nullptr;
  if (target) SortBy(list, First(Is(target)));
}

void FilterBeControl(const BattleHero& caster, HeroList& list) {
  SortBy(list, First(HeroStateSvc::IsInControlState), First(Is(AiTargetOf(caster))));
}

void FilterNotEnemyPointSummon(const BattleHero& caster, HeroList& list, int32_t descId) {
  // Hostility is judged from the creature in the list, not from the caster.
  const auto besetBy = [&](const BattleHero& hero) { return GetEnemyCreateSummonNum(hero, descId, kSummonRadius); };
  SortBy(list, Last(besetBy), First(Is(AiTargetOf(caster))));
}

void FilterSpecialBoomTZB(BattleHero& caster, HeroList& list, bool targetOfBestFriend) {
  // Without the flag the list itself takes this order. With it, the order is used on the caster's
  // living friends to find one to follow, and the list then only has that friend's target put
  // first.
  if (!targetOfBestFriend) return SortSynergyFriendTZB(caster, list);
  ScratchList friends(*caster.Battle);
  BattleHeroSvc::AppendLiving(BattleHeroSvc::Living::OtherFriends, caster, *friends);
  SortSynergyFriendTZB(caster, *friends);
  // Having no friends, or a front friend with no target it can select, leads to the caster's own
  // target.
  const auto friendsTarget = friends->empty() ? nullptr : BattleHeroExt::GetCanSelectAiTarget(*friends->front());
  SortBy(list, First(Is(friendsTarget ? friendsTarget : caster.aiData._targetInView)));
}

void FilterSelectAndLowHp(HeroList& list, Ptr<const SpellCastParam> cast) {
  SortBy(list, First(Is(cast ? cast->selectTarget : nullptr)), GetHp);
}

void FilterNotBeReboundAndNearTarget(const BattleHero& caster, HeroList& list, Ptr<const SpellCastParam> cast,
                                     bool nearCaster) {
  // A chosen target is required even with nearCaster set, where its place is not used; without one
  // the order stays as it was.
  if (!cast || !cast->selectTarget) return;
  const auto wasHit = [&](const BattleHero& hero) {
    return cast->bullet && cast->bullet->_hadHitObjList.contains(hero.objId);
  };
  SortBy(list, Last(wasHit), DistanceTo(nearCaster ? caster : *cast->selectTarget));
}

int32_t GetEnemyAroundTarget(BattleObj& battle, BattleHero& hero, const BattleHero& target, int32_t radius) {
  return BattleHeroSvc::GetEnemyAroundPos(battle, hero, target.posX, target.posZ, radius);
}

int32_t GetEnemyCreateSummonNum(const BattleHero& target, int32_t descId, int32_t radius) {
  ScratchList near(*target.Battle);
  TargetSelectSvc::GetNearPointHero(target, descId, radius, *near);
  // The side is that of the creator, not of the summon itself, and creatures without a creator do
  // not count. The search above looks at the id and the distance alone, so this step has to follow
  // it.
  KeepIf(*near,
         [&](const BattleHero& hero) { return hero.creator && !BattleHeroSvc::CheckIsFriend(*hero.creator, target); });
  return Count(*near);
}

int64_t GetByFilterParam1(const BattleHero& hero, int32_t kind) {
  using EnergyManager::EnergyEnum;
  // Has to come before the next test, which -1 would fail for a creature whose EnergyType is 0 or
  // 1.
  if (kind == kOwnBar) return EnergyManager::GetClassByEnumType(hero).GetEnergyByDefaultType(hero);
  // A kind that the creature does not use gives -1 and not 0, so callers can tell a missing bar
  // from an empty one. With EnergyType 0, kind 1 returns -1 and kind 0 reads the Energy property.
  if (kind != hero.EnergyType) return kNoSuchBar;
  switch (EnergyManager::GetEnum(kind)) {
    case EnergyEnum::Energy: return EnergyBaseClass::GetEnergy(hero, CSPropIDType::Energy);
    case EnergyEnum::Anger: return EnergyBaseClass::GetEnergy(hero, CSPropIDType::Anger);
    default: return kNoSuchBar;
  }
}

}  // namespace Brask::TargetFilterSvc
