/*
 * Tests what a creature is and what state it is in: type, race, group, creator, hit points,
 * properties, energy and recent stuns. Numeric comparisons go through CompareValue and most
 * identity tests through CheckEqual, so an unknown code gives false there. Checks over a whole
 * team ask whether any living friend breaks the rule, and so they pass when there is no friend to
 * break it.
 */
#include "battle/spell/condition/hero_conditions.h"

#include <algorithm>

#include "battle/ai/behavior/hero_behavior.h"
#include "battle/buff/rules/buff_queries.h"
#include "battle/buff/state/battle_buff.h"
#include "battle/hero/battle_hero_ext.h"
#include "battle/hero/hero_body_manager.h"
#include "battle/hero/rules/hero_state_svc.h"
#include "battle/hero/rules/living.h"
#include "battle/hero/rules/resource/energy.h"
#include "battle/host/battle_log.h"
#include "battle/host/battle_obj_ext.h"
#include "battle/spell/condition/comparison.h"
#include "config/battle/monster_group_desc.h"
#include "core/containers/list.h"

namespace Brask::SpellConditionSvc {

using BattleHeroExt::GetHpMax;
using BattleHeroExt::GetProp;
using BattleHeroSvc::AnyLiving;
using BattleHeroSvc::Living;

// A shadow is stored as a summon but does not pass as one: asked whether it equals Summon it says
// no, and asked whether it differs it says yes. Against other types it is compared by its stored
// type.
bool CheckHeroType(const BattleHero& hero, int32_t equality, int32_t heroType) {
  const bool isShadow = hero.heroType == HeroType::Summon && hero.specialType == HeroSpecialType::Shadow;
  if (isShadow && HeroType{heroType} == HeroType::Summon) return Equality{equality} == Equality::NotEqual;
  return CheckEqual(equality, hero.heroType, heroType);
}

// A time traveler passes for every race and either equality. Race 0 is compared with the main race
// only, never with the subraces.
bool CheckRace(const BattleHero& hero, int32_t equality, int32_t race, bool withSubraces) {
  if (hero.race == RaceType::TimeTraveler || CheckEqual(equality, hero.race, race)) return true;
  return race != 0 && withSubraces && Contains(hero.subraceList, RaceType{race});
}

bool CheckAllFriendRace(BattleHero& caster, int32_t equality, int32_t race, bool withSubraces) {
  if (!CheckRace(caster, equality, race, withSubraces) || caster.race == RaceType::TimeTraveler) return true;
  // Only friends of type Hero can break the rule; a summon of another race does not.
  return !AnyLiving(Living::Friends, caster, [&](const BattleHero& hero) {
    return hero.heroType == HeroType::Hero && !CheckRace(hero, equality, race, withSubraces);
  });
}

// A dead creator still counts while it waits in the battle's reviving list, where it is matched by
// object id and not by address.
bool CheckCreatorAliveOrReviving(const BattleHero& hero) {
  if (!hero.creator) return false;
  const HeroList& reviving = hero.Battle->RevivingHeroList;
  return !hero.creator->isDead ||
         std::any_of(reviving.begin(), reviving.end(), [&](auto other) { return other->objId == hero.creator->objId; });
}

// Holding the buff takes a member out of the group for this test. A buff id below 1 means there is
// no such exemption.
bool CheckInMonsterGroup(const BattleHero& hero, int32_t groupId, int32_t unlessBuffId) {
  const auto group = MonsterGroupDescMgr::Instance().GetConfig(groupId);
  if (!group || !Contains(group->UsedMonsterIds(), hero.DescId)) return false;
  return unlessBuffId < 1 || !SpellBuffSvc::GetBuff(hero, unlessBuffId);
}

bool CheckNoGroupIdAnyFriend(BattleHero& hero, int32_t groupId) {
  const auto group = MonsterGroupDescMgr::Instance().GetConfig(groupId);
  // An unknown group fails the check and is logged; it does not pass as a group that no friend
  // belongs to.
  if (!group) {
    BattleLogExtension::Error(hero.Battle, "SpellConditionSvc.CheckNoGroupIdAnyFriend error groupId {0}", groupId);
    return false;
  }
  return !AnyLiving(Living::Friends, hero,
                    [&](const BattleHero& ally) { return Contains(group->UsedMonsterIds(), ally.DescId); });
}

bool CheckTargetHpRate(const BattleHero& hero, int32_t relation, int32_t rate) {
  return CompareValue(relation, BattleHeroExt::GetHpRate(hero), rate);
}

bool CheckPropCompare(const BattleHero& caster, const BattleHero& target, int32_t relation, CSPropIDType prop) {
  // The property is validated before either creature is read, so an invalid one gives false under
  // every relation.
  return HeroProp::IsValidProp(prop) && CompareValue(relation, GetProp(caster, prop), GetProp(target, prop));
}

// The two ways can disagree. A caster with 500 of 1000 against a target with 900 of 3000 is
// greater by rate, at 50 against 30 percent, but less by maximum.
bool CheckHpCompare(const BattleHero& caster, const BattleHero& target, int32_t relation, bool byMaximum) {
  if (byMaximum) return CompareValue(relation, GetHpMax(caster), GetHpMax(target));
  return CompareValue(relation, BattleHeroExt::GetHpRate(caster), BattleHeroExt::GetHpRate(target));
}

// Either bar being full is enough. An energy bar whose maximum is 0 counts as full at 0.
bool CheckEnergyOrHpIsFull(const BattleHero& hero) {
  const EnergyBaseClass& bar = EnergyManager::GetClassByEnumType(hero);
  return bar.GetEnergyByDefaultType(hero) >= bar.GetEnergyMaxByType(hero) ||
         BattleHeroExt::GetHp(hero) >= GetHpMax(hero);
}

// Counts only the loss since the buff was added, by subtracting the total noted at that moment.
// With a maximum of 5000 and a rate of 200 the threshold is 5000 * 200 / 1000 = 1000; an owner
// that had lost 2000 then and 3200 now is at 1200, which is above it. Multiplying before dividing
// keeps small rates from rounding to 0.
bool CheckOwnerLostHpRate(const BattleBuff& buff, int32_t relation, int32_t rate) {
  return CompareValue(relation, buff.owner->lostHp - buff.ownerLostHpOnBuffAdd,
                      GetHpMax(*buff.owner) * rate / PerMille);
}

// Only a strictly higher value beats the creature, so several that tie for the maximum all pass,
// as does one with no other living friend.
bool CheckPropIsTeamMax(BattleHero& hero, CSPropIDType prop) {
  return !AnyLiving(Living::OtherFriends, hero,
                    [&](const BattleHero& ally) { return GetProp(ally, prop) > GetProp(hero, prop); });
}

// Friends that are neither heroes nor big-body summons are left out, so an undefended small summon
// does not fail the check.
bool CheckAllFriendsDefended(BattleHero& hero) {
  return !AnyLiving(Living::Friends, hero, [](const BattleHero& ally) {
    return (ally.heroType == HeroType::Hero || HeroBodyManager::IsBigBodySummon(ally)) && !ally.GetDefend();
  });
}

bool CheckLatelyStun(const BattleHero& hero, int32_t withinMs) {
  // A time below 1 means no stun was noted. Without that test, a creature never stunned would pass
  // early on: at 500 ms with a window of 1000, 500 - 0 is within it. A stun exactly withinMs ago
  // still counts.
  return hero.lastAddStunTimeMs >= 1 && BattleObjExt::GetLogicTimeMs(*hero.Battle) - hero.lastAddStunTimeMs <= withinMs;
}

// Needs at least one other living friend as well, so a creature alone on its side fails even when
// it could be moved.
bool CheckCanBeThrown(BattleHero& hero) {
  if (AIHeroBehavior::CheckInMoveAction(hero) || HeroStateSvc::ImmuneBeForceMove(hero)) return false;
  return BattleHeroSvc::CountLiving(Living::OtherFriends, hero) > 0;
}

}  // namespace Brask::SpellConditionSvc
