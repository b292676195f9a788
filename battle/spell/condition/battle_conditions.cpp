/*
 * Answers table-driven questions about a battle: how many creatures of some kind there are,
 * whether a chance comes up, what stage is played and how much time has passed. The public checks
 * convert plain integers into the local enums, gather a count or a time, and compare it in a
 * switch whose default is false. Counts of creatures mostly run through CountIn, over a list
 * chosen by side or taken from the battle. The line-up check reads the starting record for some
 * sides and the creatures for others. CheckOddsDoubleByHpRate draws from the battle's random
 * numbers, so calling it affects later draws.
 */
#include "battle/spell/condition/battle_conditions.h"

#include <algorithm>

#include "battle/hero/battle_hero_ext.h"
#include "battle/hero/hero_body_manager.h"
#include "battle/hero/rules/hero_queries.h"
#include "battle/hero/rules/living.h"
#include "battle/host/frame/battle_control.h"
#include "battle/host/frame/finish_rules.h"
#include "battle/host/record/battle_info.h"
#include "battle/host/setup/line_pos_svc.h"
#include "battle/spell/target/target_list.h"
#include "config/hero/hero_desc.h"
#include "config/world/mainland_desc.h"

namespace Brask::SpellConditionSvc {
namespace {

using BattleHeroSvc::Living;

// These enums are built straight from table numbers without a range check, so a switch over them
// needs its default branch.
enum class SummonPool { OfCaster = 1, OfTarget = 2, OfCastersSide = 3, OfTargetsSide = 4, All = 5 };
enum class SummonTest { More = 0, Equal = 1, Fewer = 2 };
enum class JobTest { Equal = 0, AtLeast = 1, AtMost = 2 };
enum class TimeTest { Near = 0, After = 1, Before = 2 };

constexpr int32_t kMsPerSecond = 1000;
// Half the width of the window around the mark; both of its ends are excluded.
constexpr int32_t kNearMs = 200;
constexpr int32_t kSpecificArenaSubtype = 4;

// Null for a creature that began on neither side. CountIn takes that as an empty list, while
// CheckLastOfSide turns it into false.
Ptr<const HeroList> SideListOf(const BattleHero& hero) {
  if (hero.initSide != BattleSide::SideA && hero.initSide != BattleSide::SideB) return nullptr;
  return BattleHeroSvc::GetHeroBySide(*hero.Battle, hero.initSide);
}

// A null list counts as 0. The entries themselves are dereferenced untested, so a list must hold
// no null creature.
template <class Predicate>
int32_t CountIn(Ptr<const HeroList> list, Predicate matches) {
  if (!list) return 0;
  return static_cast<int32_t>(std::count_if(list->begin(), list->end(), [&](auto hero) { return matches(*hero); }));
}

// Stricter than a test of isDead alone: a creature that has left the battle fails here, but
// CountLivingWithId and HasLivingSummon would still count it.
bool IsPresent(const BattleHero& hero) { return !hero.isDead && !hero.isLeave; }

// Death is not tested here, so a dead summon counts for as long as the side's list holds it.
int32_t CountSummonsOfSide(const BattleObj& battle, int32_t side) {
  return CountIn(BattleHeroSvc::GetHeroBySide(battle, side),
                 [](const BattleHero& hero) { return hero.heroType == HeroType::Summon; });
}

// The target pools dereference the target, so CheckSummonCount must turn a null one away first.
// The caster's and target's own lists are counted whole, while the side pools pick out summons by
// type.
int32_t CountSummons(const BattleHero& caster, Ptr<const BattleHero> target, SummonPool pool) {
  switch (pool) {
    case SummonPool::OfCaster: return Count(caster.summons);
    case SummonPool::OfTarget: return Count(target->summons);
    case SummonPool::OfCastersSide: return CountSummonsOfSide(*caster.Battle, caster.initSide);
    case SummonPool::OfTargetsSide: return CountSummonsOfSide(*caster.Battle, target->initSide);
    case SummonPool::All: return CountSummonsOfSide(*caster.Battle, BattleSide::All);
    default: return 0;
  }
}

// Works on the recorded line-up, where a hero has only its table id, so the profession comes from
// the hero table. A hero without a table row matches no profession.
int32_t CountInLineUp(const BattleSideInfo& side, int32_t profType) {
  return static_cast<int32_t>(std::count_if(side.List.begin(), side.List.end(), [&](const HeroInfo& hero) {
    const auto row = HeroDescMgr::Instance().GetConfig(hero.Dbhero.DescId);
    return row && row->profType == profType;
  }));
}

}  // namespace

// Each living enemy counts once and the body count is added on top: three enemies with a body
// count of 2 give 5.
int32_t CountEnemiesWithBodyUnits(BattleHero& hero) {
  ScratchList enemies(*hero.Battle);
  BattleHeroSvc::AppendLiving(Living::Enemies, hero, *enemies);
  return Count(*enemies) + HeroBodyManager::FilterHeroListBodyCount(*enemies);
}

int32_t CountOnSameLine(const BattleHero& hero) {
  const auto side = SideListOf(hero);
  return side ? BattleLinePosSvc::GetLineHeroNum(*side, BattleLinePosSvc::GetHeroLineType(hero)) : 0;
}

int32_t CountLivingWithId(const BattleObj& battle, int32_t descId) {
  return CountIn(&battle.creatures, [&](const BattleHero& hero) { return !hero.isDead && hero.DescId == descId; });
}

int32_t CountOnSideWithId(const BattleHero& hero, int32_t descId) {
  return CountIn(SideListOf(hero), [&](const BattleHero& other) { return other.DescId == descId; });
}

// The creature itself is skipped by address and not tested, so it may be dead or gone and still be
// the last. In a side of three where one is dead and one has left, the check holds for the third.
bool CheckLastOfSide(const BattleHero& hero) {
  const auto side = SideListOf(hero);
  return side && !side->empty() &&
         CountIn(side, [&](const BattleHero& other) { return &other != &hero && IsPresent(other); }) == 0;
}

bool HasLivingSummon(const BattleHero& hero, int32_t descId) {
  return CountIn(&hero.summons, [&](const BattleHero& summon) { return !summon.isDead && summon.DescId == descId; }) >
         0;
}

bool CheckSummonCount(const BattleHero& caster, Ptr<const BattleHero> target, int32_t pool, int32_t test,
                      int32_t threshold) {
  // Without this, a null target would be dereferenced in CountSummons. The answer is false for
  // every test, even for "fewer".
  if (!target && (SummonPool{pool} == SummonPool::OfTarget || SummonPool{pool} == SummonPool::OfTargetsSide))
    return false;
  const int32_t count = CountSummons(caster, target, SummonPool{pool});
  switch (SummonTest{test}) {
    case SummonTest::More: return count > threshold;
    case SummonTest::Equal: return count == threshold;
    case SummonTest::Fewer: return count < threshold;
    default: return false;
  }
}

// The threshold comes before the test here, but after it in CheckSummonCount. Both are plain
// integers, so swapped arguments would still compile.
bool CheckFriendSameJobNum(BattleHero& caster, int32_t profType, int32_t threshold, int32_t test) {
  const int32_t count = BattleHeroSvc::CountLiving(
      Living::Friends, caster, [&](const BattleHero& hero) { return hero.profType == ProfType{profType}; });
  switch (JobTest{test}) {
    case JobTest::Equal: return count == threshold;
    case JobTest::AtLeast: return count >= threshold;
    case JobTest::AtMost: return count <= threshold;
    default: return false;
  }
}

bool CheckLineProfTypeHeroNumGE(const BattleHero& caster, int32_t profType, int32_t atLeast) {
  const BattleObj& battle = *caster.Battle;
  if (caster.initSide == BattleSide::SideA) return CountInLineUp(battle.initBattleData->HerosA, profType) >= atLeast;
  // A creature of neither side fails even when atLeast is 0.
  if (caster.initSide != BattleSide::SideB) return false;
  if (battle.isPVP()) return CountInLineUp(battle.initBattleData->HerosB, profType) >= atLeast;
  return CountIn(&battle.allCreatures, [&](const BattleHero& hero) { return hero.profType == ProfType{profType}; }) >=
         atLeast;
}

// The doubling comes before the draw and needs a rate strictly below the limit. With chance 300,
// limit 500 and a rate of 400, the chance becomes 600 and a draw of 600 passes; at a rate of
// exactly 500 it stays 300.
bool CheckOddsDoubleByHpRate(BattleObj& battle, const BattleHero& target, int32_t chance, int32_t doubledBelowHpRate) {
  if (BattleHeroExt::GetHpRate(target) < doubledBelowHpRate) chance *= 2;
  return battle.Random.Next(PerMille) <= chance;
}

// A creature that is dead or has left does not satisfy the id.
bool CheckTriggerEgg(const BattleObj& battle, int32_t eggId, int32_t descId) {
  if (eggId != battle.initBattleData->PaintedEggId) return false;
  return descId == 0 || CountIn(&battle.creatures,
                                [&](const BattleHero& hero) { return hero.DescId == descId && IsPresent(hero); }) > 0;
}

bool IsStageOfKind(const BattleObj& battle, int32_t mainlandType, int32_t subtype) {
  const MainlandDesc& stage = *battle.mainlandDesc;
  return stage.mainlandType == mainlandType && (subtype <= 0 || stage.subtype == subtype);
}

// Reads the battle type of the record, whereas IsSpecificPlayMode reads the type and subtype of
// the stage row.
bool IsArenaRecord(const BattleObj& battle) { return battle.initBattleData->Type == CSBattleType::Arena; }

bool IsSpecificPlayMode(const BattleObj& battle, int32_t mode) {
  return mode == 1 && IsStageOfKind(battle, static_cast<int32_t>(MainlandType::Arena), kSpecificArenaSubtype);
}

bool CheckBattleTime(const BattleObj& battle, int32_t test, int32_t secondsLeft) {
  const int32_t now = BattleControl::GetBattleShowTimeMs(battle);
  const int32_t limit =
      BattleControl::GetMainlandDescTimeLimit(*battle.mainlandDesc, battle.initBattleData->MainlandScene);
  // The limit is in seconds and the clock in milliseconds. With a limit of 90 and 30 seconds left,
  // the mark is (90 - 30) * 1000 = 60000: "near" holds from 59801 to 60199, "after" from 60001 and
  // "before" up to 59999. Exactly at the mark only "near" holds.
  const int32_t mark = (limit - secondsLeft) * kMsPerSecond;
  switch (TimeTest{test}) {
    case TimeTest::Near: return now > mark - kNearMs && now < mark + kNearMs;
    case TimeTest::After: return now > mark;
    case TimeTest::Before: return now < mark;
    default: return false;
  }
}

bool HasHonorWall(Ptr<const BattleHonorInfo> honor, int32_t wallId) {
  return honor && Contains(honor->HonorWallIds, wallId);
}

}  // namespace Brask::SpellConditionSvc
