/*
 * Answers questions about the creatures of a battle: who is a friend, who stands near a point, who
 * belongs to a side, and how far an attack reaches. Searches around a creature go through the
 * target selection, counts around a point through CountLiving, and lookups by desc id or colour
 * walk the battle's full list. Friendship goes by the present fightSide, whereas commanders,
 * colours and the reviving queue go by initSide, so a creature that changes sides is treated
 * differently by the two groups.
 */
#include "battle/hero/rules/hero_queries.h"

#include "battle/ai/select/target_select.h"
#include "battle/hero/battle_hero_ext.h"
#include "battle/hero/rules/living.h"
#include "battle/host/battle_obj_ext.h"
#include "battle/host/rules/battle_map_svc.h"
#include "battle/host/state/battle_obj.h"
#include "battle/spell/book/spell_queries.h"
#include "battle/spell/state/battle_spell.h"
#include "core/math/il_math.h"

namespace Brask::BattleHeroSvc {
namespace {

// Both ends are inclusive.
struct StarRange {
  int32_t first;
  int32_t last;
  HeroColorType color;
};

// Star 12 has no colour; recorded battles depend on it.
constexpr StarRange kStarColors[] = {
    {1, 1, HeroColorType::Green},   {2, 3, HeroColorType::Blue}, {4, 5, HeroColorType::Purple},
    {6, 8, HeroColorType::Gold},    {9, 11, HeroColorType::Red}, {13, 17, HeroColorType::Diamond},
    {18, 23, HeroColorType::Black},
};

// The numbers are matched against the cond of a damage influence node, so they must not be
// renumbered.
enum class InfluenceCond { IsCreature = 1, HpRateBelow = 2 };

constexpr int32_t kLargestGridBody = 900;
constexpr int32_t kGridRadius = 400;

HeroList SelectFriends(BattleHero& hero, bool canSelectMoribund, bool includeSelf) {
  return AIHeroTargetSelect::HeroSelectNearHero(hero, /*isEnemy=*/false, /*isAlive=*/true, canSelectMoribund,
                                                includeSelf);
}

// Measures body against circle, not centre against circle: with a radius of 500 and a body of 300,
// a creature whose centre is 700 away still overlaps.
bool Overlaps(const BattleHero& hero, int32_t x, int32_t z, int32_t radius) {
  return ILMath::IsCollisionCircleCircle(hero.posX, hero.posZ, hero.ModelRadius, x, z, radius);
}

template <class Predicate>
HeroList LivingCreaturesWhere(const BattleObj& battle, Predicate matches) {
  HeroList found;
  for (const auto creature : battle.creatures) {
    // Goes by the death mark and not by hit points, so a creature at 0 that has not been marked
    // yet is still found. Creatures of every side are walked.
    if (!creature->isDead && matches(*creature)) found.push_back(creature);
  }
  return found;
}

}  // namespace

bool CheckIsFriend(const BattleHero& a, const BattleHero& b) {
  // Two different creatures on AllEnemy are not friends although their sides are equal. The id
  // test therefore has to stand apart from the side test.
  return a.objId == b.objId || (a.fightSide != BattleSide::AllEnemy && a.fightSide == b.fightSide);
}

HeroList GetAliveFriendNoSelf(BattleObj& battle, BattleHero& hero) {
  return GetAliveFriendBeMoribund(battle, hero, false);
}

HeroList GetAliveFriendBeMoribund(BattleObj&, BattleHero& hero, bool canSelectMoribund) {
  return SelectFriends(hero, canSelectMoribund, /*includeSelf=*/false);
}

HeroList GetAliveFriend(BattleObj&, BattleHero& hero) {
  // Whether those near death are included is decided by the spell being cast at this moment, so
  // the same call can give another list once the cast ends.
  return SelectFriends(hero, CheckCastSpell(hero), /*includeSelf=*/true);
}

HeroList GetAliveEnemy(BattleObj&, BattleHero& hero) {
  return AIHeroTargetSelect::HeroSelectNearHero(hero, /*isEnemy=*/true, /*isAlive=*/true, CheckCastSpell(hero),
                                                /*includeSelf=*/false);
}

bool CheckCastSpell(const BattleHero& hero) {
  const auto spell = hero.spellCastingInst._castingSpell;
  // Without a cast under way the answer is false.
  return spell && spell->isCanSelectMoribund;
}

int32_t GetEnemyAroundPos(BattleObj&, BattleHero& hero, int32_t x, int32_t z, int32_t radius) {
  return CountLiving(Living::Enemies, hero, [&](const BattleHero& enemy) {
    // Creatures marked NoCalAroundPos are skipped among enemies only; the count of friends does
    // not look at that mark.
    return enemy.specialType != HeroSpecialType::NoCalAroundPos && Overlaps(enemy, x, z, radius);
  });
}

int32_t GetFriendAroundPos(BattleObj&, BattleHero& hero, int32_t x, int32_t z, int32_t radius) {
  return CountLiving(Living::Friends, hero,
                     [&](const BattleHero& ally) { return &ally != &hero && Overlaps(ally, x, z, radius); });
}

bool IsSystemNpc(const BattleHero& hero) { return hero.heroType == HeroType::MagicField; }

Ptr<const HeroList> GetHeroBySideUnsafe(const BattleObj& battle, int32_t side) {
  // Callers must test the result for null. The pointer leads to the battle's live list, so copy it
  // before doing anything that adds or removes creatures.
  switch (side) {
    case BattleSide::SideA: return &battle.herosA;
    case BattleSide::SideB: return &battle.herosB;
    case BattleSide::All: return &battle.creatures;
    case BattleSide::AllEnemy: return &battle.pubEnemy;
    default: return nullptr;
  }
}

Ptr<BattleHero> GetCommander(const BattleObj& battle, const BattleHero& hero) {
  for (const auto commander : battle.commanderList) {
    // The first match wins. Since the initial side decides, a creature that now fights for another
    // side keeps its commander.
    if (commander->initSide == hero.initSide) return commander;
  }
  return nullptr;
}

Ptr<BattleHero> GetHeroByObjID(const BattleObj& battle, uint32_t objId, bool needAlive) {
  const auto hero = BattleObjExt::GetHeroByObjId(battle, objId);
  // With needAlive a creature marked dead gives null; without it the dead are returned too.
  return hero && needAlive && hero->isDead ? nullptr : hero;
}

HeroList GetHeroByDescId(const BattleObj& battle, int32_t descId) {
  return LivingCreaturesWhere(battle, [&](const BattleHero& hero) { return hero.DescId == descId; });
}

HeroList GetHeroByColorType(const BattleObj& battle, int32_t side, HeroColorType color) {
  // Asking for None finds the side's creatures whose star lies in no range, such as 12.
  return LivingCreaturesWhere(
      battle, [&](const BattleHero& hero) { return hero.initSide == side && GetHeroColorType(hero) == color; });
}

HeroColorType GetHeroColorType(const BattleHero& hero) {
  const int32_t star = hero.star();
  for (const StarRange& range : kStarColors) {
    // Star 7 passes over the ranges up to 5 and stops at 6 to 8, which gives Gold. Stars 0, 12 and
    // 24 match nothing and give None.
    if (star >= range.first && star <= range.last) return range.color;
  }
  return HeroColorType::None;
}

std::vector<int32_t> GetRevivingQueueHeroDescByInitSide(const HeroList& queue, const BattleHero& target) {
  std::vector<int32_t> descIds;
  for (const auto hero : queue) {
    // Queue order and duplicates are kept: two queued creatures with the same desc id give it
    // twice.
    if (hero->initSide == target.initSide) descIds.push_back(hero->DescId);
  }
  return descIds;
}

bool CheckDamageInfluenceCond(const BattleHero&, const BattleHero& other, const DamageInfluenceNode& node) {
  // Both conditions judge the other creature, and an unknown number never holds.
  switch (InfluenceCond{node.cond}) {
    case InfluenceCond::IsCreature: return int64_t{other.objId} == node.condParam1;
    // Strictly below: with a parameter of 500 a rate of 499 holds and 500 does not.
    case InfluenceCond::HpRateBelow: return BattleHeroExt::GetHpRate(other) < node.condParam1;
    default: return false;
  }
}

bool IsFullHp(const BattleHero& hero) { return BattleHeroExt::GetHpRate(hero) == PerMille; }

int32_t GetModelRadiusGridMode(const BattleHero& hero) {
  // Radii of 850 and 900 both give 400, while 901 stays 901, so the result jumps at the limit.
  return hero.ModelRadius <= kLargestGridBody ? kGridRadius : hero.ModelRadius;
}

int32_t GetHeroAttackDist(BattleHero& hero) {
  return hero.normalSpell ? BattleSpellSvc::GetSpellMaxDist(hero, *hero.normalSpell, false) : 0;
}

bool InAttackRange(BattleHero& caster, const BattleHero& target) {
  // Measured from the caster's centre to the edge of the target's body. An attack distance of 2000
  // and a body of 500 make a reach of 2500, and a target exactly 2500 away is out of range. The
  // sum is widened because its square soon leaves 32 bits: 50000 squared is 2500000000. Without a
  // normal spell only the target's radius is left.
  const int64_t reach = int64_t{GetHeroAttackDist(caster)} + target.ModelRadius;
  return BattleMapSvc::GetDistanceSqr(caster, target) < reach * reach;
}

}  // namespace Brask::BattleHeroSvc
