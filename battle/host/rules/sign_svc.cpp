/*
 * Manages two kinds of counted marks. Signs live in a creature's `signList`, are told apart by
 * creator and sign id, and are dropped by `UpdateSign` when their time reaches 0. Global signs are
 * kept twice: as a creature's own share in `globalSignList` and as a side's total in
 * `sideGlobalSignMap`. `HeroAddSign` raises both, and `OnHeroDie` takes the share off the total
 * again. Changes to totals set `bGlobalSignChange`, which the battle's `UpdateSign` turns into one
 * view output.
 */
#include "battle/host/rules/sign_svc.h"

#include <algorithm>

#include "battle/buff/state/battle_buff.h"
#include "battle/damage/state/bullet.h"
#include "battle/hero/state/battle_hero.h"
#include "battle/host/battle_log.h"
#include "battle/host/frame/battle_logic_update.h"
#include "battle/host/state/battle_obj.h"
#include "battle/io/view_outputs.h"
#include "battle/spell/state/cast_param.h"
#include "core/containers/list.h"

namespace Brask {
namespace {

// Gives the first match in list order, which is the oldest because new signs are appended. The
// result is a shared copy, so it stays valid after the sign has left the list.
template <class Sign, class Predicate>
Shared<Sign> FirstSign(const std::vector<Shared<Sign>>& signs, Predicate matches) {
  const auto found = std::find_if(signs.begin(), signs.end(), matches);
  return found == signs.end() ? nullptr : *found;
}

}  // namespace

namespace BattleSignSvc {

// The sign type is not compared, and an existing sign keeps its old one. The time is replaced, not
// added: a sign with count 2 and time 10 that gains 3 with time 4 ends with count 5 and time 4, so
// a renewal can also shorten it.
void AddSign(BattleHero& hero, SignCreateType signType, uint32_t creatorId, int32_t signId, int32_t time,
             int32_t count) {
  if (const auto sign = GetSign(hero, creatorId, signId)) {
    sign->count += count;
    sign->remainTime = time;
    BATTLE_TRACE(hero.Battle,
                 "BattleSignSvc.AddSign hero {0}-{1} already has sign, creator {2} signId {3} time {4} count {5}",
                 hero.objId, hero.DescId, creatorId, signId, time, count);
    return;
  }
  hero.signList.push_back(MakeShared<BattleSign>(BattleSign{signType, creatorId, signId, count, time}));
  BATTLE_TRACE(hero.Battle, "BattleSignSvc.AddSign hero {0}-{1} add new sign creator {2} signId {3} time {4} count {5}",
               hero.objId, hero.DescId, creatorId, signId, time, count);
}

Shared<BattleSign> GetSign(const BattleHero& hero, uint32_t creatorId, int32_t signId) {
  return FirstSign(hero.signList,
                   [=](const auto& sign) { return sign->creatorId == creatorId && sign->signId == signId; });
}

Shared<BattleSign> GetSignBySignId(const BattleHero& hero, int32_t signId) {
  return FirstSign(hero.signList, [=](const auto& sign) { return sign->signId == signId; });
}

// Drops the signs of this id from every creator, whatever their counts.
void ClearSign(BattleHero& hero, int32_t signId) {
  std::erase_if(hero.signList, [=](const auto& sign) { return sign->signId == signId; });
}

void ClearCreatorSign(BattleHero& hero, int32_t signId, uint32_t creatorId, int32_t clearCount) {
  const auto sign = GetSign(hero, creatorId, signId);  // AddSign never makes a second one.
  if (!sign) return;
  // From a count of 5, clearing 2 leaves 3, while clearing 5 or passing 0 leaves 0 and the sign is
  // removed below. The remaining time is not touched.
  sign->count = clearCount != 0 ? sign->count - clearCount : 0;
  BATTLE_TRACE(hero.Battle,
               "BattleSignSvc.ClearCreatorSign hero {0}-{1} sign creator {2} signId {3} clearCount {4} nowCount {5}",
               hero.objId, hero.DescId, creatorId, signId, clearCount, sign->count);
  if (sign->count < 1) Remove(hero.signList, sign);
}

void ClearOtherCreatorSign(BattleHero& hero, int32_t signId, uint32_t creatorId) {
  std::erase_if(hero.signList,
                [=](const auto& sign) { return sign->signId == signId && sign->creatorId != creatorId; });
}

void RemoveAllSign(BattleHero& hero) { hero.signList.clear(); }

// What the id refers to depends on the sign type: the caster, the buff, the selected target or the
// bullet. `castParam.caster` is read in every case, so it must be set.
uint32_t GetSignCreatorId(BattleObj& battle, const SpellCastParam& castParam, SignCreateType signType) {
  const BattleHero& caster = *castParam.caster;
  // All messages share one argument list; the shorter ones use just its first two values.
  const auto fail = [&](std::string_view text) {
    BattleLogExtension::Error(battle, text, caster.objId, caster.DescId, castParam.SpellId(), signType);
    return uint32_t{0};
  };
  switch (signType) {
    case SignCreateType::Caster: return caster.objId;
    case SignCreateType::Buff:
      if (castParam.Buff()) return castParam.Buff()->objId;
      return fail("BattleSignSvc.GetCreatorId caster {0}-{1} SignCreateType is buff, need buff");
    case SignCreateType::Target:
      if (castParam.selectTarget) return castParam.selectTarget->objId;
      return fail("BattleSignSvc.GetCreatorId caster {0}-{1} SignCreateType is Target, need selectTarget");
    case SignCreateType::Bullet:
      if (castParam.bullet) return castParam.bullet->_objId;
      return fail("BattleSignSvc.GetCreatorId caster {0}-{1} SignCreateType is Bullet, need Bullet");
    default: return fail("BattleSignSvc.GetCreatorId caster {0}-{1} spell {2} SignCreateType {3} invalid");
  }
}

// Ages all signs first and erases afterwards, because erasing inside the loop would invalidate its
// iterators. The test is for exactly 0, which is what lets negative times stay.
void UpdateSign(BattleHero& hero) {
  for (const auto& sign : hero.signList) BattleLogicUpdate::UpdateTimeLeft(sign->remainTime);
  std::erase_if(hero.signList, [](const auto& sign) { return sign->remainTime == 0; });
}

}  // namespace BattleSignSvc

namespace BattleGlobalSignSvc {

// Share and total both go by `initSide`, so that `OnHeroDie` subtracts from the side that was
// credited. If one creature adds 3 and another adds 2, the total is 5, and it falls to 2 when the
// first dies.
void HeroAddSign(BattleObj& battle, BattleHero& hero, int32_t signId, int32_t count) {
  auto sign = GetHeroSign(hero, signId);
  if (!sign)
    sign = hero.globalSignList.emplace_back(MakeShared<BattleGlobalSign>(BattleGlobalSign{hero.initSide, signId}));
  sign->count += count;
  BattleAddSign(battle, hero.initSide, signId, count);
  BATTLE_TRACE(battle, "BattleGlobalSignSvc.AddSign signId {0} addCount {1} hero {2}-{3} heroNowCount {4}", signId,
               count, hero.objId, hero.DescId, sign->count);
}

void OnHeroDie(BattleObj& battle, BattleHero& hero) {
  for (const auto& sign : hero.globalSignList) BattleSubSign(battle, hero.initSide, sign->signId, sign->count);
  // Emptying the list keeps a second call from subtracting the same shares again.
  hero.globalSignList.clear();
}

Shared<BattleGlobalSign> GetHeroSign(const BattleHero& hero, int32_t signId) {
  return FirstSign(hero.globalSignList, [=](const auto& sign) { return sign->signId == signId; });
}

void BattleAddSign(BattleObj& battle, int32_t side, int32_t signId, int32_t count) {
  // A side or sign id that has no total yet gets its entry here.
  battle.sideGlobalSignMap[side][signId] += count;
  battle.bGlobalSignChange = true;
}

void BattleSubSign(BattleObj& battle, int32_t side, int32_t signId, int32_t count) {
  // Set before the lookup, so the view is told even when there was no total to lower.
  battle.bGlobalSignChange = true;
  const auto totals = battle.sideGlobalSignMap.Find(side);
  const auto total = totals ? totals->Find(signId) : nullptr;
  if (!total) return;
  *total -= count;
  // A total that falls below 1 is removed instead of being kept at 0 or less; `GetSignCount` then
  // reads it as 0.
  if (*total < 1) totals->Remove(signId);
}

// Looks up without indexing, so a query adds no empty entries to the map.
int32_t GetSignCount(const BattleObj& battle, int32_t side, int32_t signId) {
  const auto totals = battle.sideGlobalSignMap.Find(side);
  const auto total = totals ? totals->Find(signId) : nullptr;
  return total ? *total : 0;
}

// Several changes between two calls lead to one output. The flag is cleared after the output, so
// if that raises, the next call tries again.
void UpdateSign(BattleObj& battle) {
  if (!battle.bGlobalSignChange) return;
  BattleIOSvc::OnGlobalSignChange(battle);
  battle.bGlobalSignChange = false;
}

}  // namespace BattleGlobalSignSvc
}  // namespace Brask
