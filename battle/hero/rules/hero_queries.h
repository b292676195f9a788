// Finding creatures: friends and enemies, sides, and single ones. Lengths are thousandths of a map unit.
#pragma once

#include "battle/fwd.h"

namespace Brask {

enum class HeroColorType : int32_t;

namespace BattleHeroSvc {

// A creature that is hostile to everybody is still its own friend.
bool CheckIsFriend(const BattleHero& a, const BattleHero& b);

// Living, selectable creatures in order of entry, without magic fields and shadows.
// These two leave out the creature itself; the first also leaves out those near death.
HeroList GetAliveFriendNoSelf(BattleObj& battle, BattleHero& hero);
HeroList GetAliveFriendBeMoribund(BattleObj& battle, BattleHero& hero, bool canSelectMoribund);
// These two take those near death only while `CheckCastSpell` holds. The friends include the creature itself.
HeroList GetAliveFriend(BattleObj& battle, BattleHero& hero);
HeroList GetAliveEnemy(BattleObj& battle, BattleHero& hero);

// Whether the spell that it is casting may select creatures near death.
bool CheckCastSpell(const BattleHero& hero);

// How many of them overlap the circle. The creature itself is not counted.
int32_t GetEnemyAroundPos(BattleObj& battle, BattleHero& hero, int32_t x, int32_t z, int32_t radius);
int32_t GetFriendAroundPos(BattleObj& battle, BattleHero& hero, int32_t x, int32_t z, int32_t radius);

bool IsSystemNpc(const BattleHero& hero);
constexpr bool IsAutoAction(const BattleHero&) { return false; }

// The battle's own list, which can change under a walk; none for a number that is no side.
Ptr<const HeroList> GetHeroBySideUnsafe(const BattleObj& battle, int32_t side);
inline Ptr<const HeroList> GetHeroBySide(const BattleObj& battle, int32_t side) {
  return GetHeroBySideUnsafe(battle, side);
}

// That of the creature's initial side, or none.
Ptr<BattleHero> GetCommander(const BattleObj& battle, const BattleHero& hero);
Ptr<BattleHero> GetHeroByObjID(const BattleObj& battle, uint32_t objId, bool needAlive);

// Both leave out those marked dead.
HeroList GetHeroByDescId(const BattleObj& battle, int32_t descId);
HeroList GetHeroByColorType(const BattleObj& battle, int32_t side, HeroColorType color);
HeroColorType GetHeroColorType(const BattleHero& hero);

// The desc ids of those in the queue that share the target's initial side.
std::vector<int32_t> GetRevivingQueueHeroDescByInitSide(const HeroList& queue, const BattleHero& target);

bool CheckDamageInfluenceCond(const BattleHero& self, const BattleHero& other, const DamageInfluenceNode& node);

bool IsFullHp(const BattleHero& hero);
int32_t GetModelRadiusGridMode(const BattleHero& hero);

// The range of its normal attack; 0 without one.
int32_t GetHeroAttackDist(BattleHero& hero);
bool InAttackRange(BattleHero& caster, const BattleHero& target);

}  // namespace BattleHeroSvc
}  // namespace Brask
