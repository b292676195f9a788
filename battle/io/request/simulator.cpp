/*
 * Turns a simulator request into a battle record in one pass under one lock.
 * GetBattleInfoBySimulatorReq draws the id and the seed, then fills in the stage and buffs, the
 * line-ups, and at last what each player adds. The commander's cards are drawn for heroes already
 * in the record, so the line-ups must come before them. The battle index and the random generator
 * are shared by all calls and used only while the lock is held.
 */
#include "battle/io/request/simulator.h"

#include <algorithm>
#include <chrono>
#include <mutex>
#include <random>

#include "battle/hero/state/hero_enums.h"
#include "battle/hero/state/hero_prop.h"
#include "battle/host/record/battle_info.h"
#include "battle/host/record/simulator_records.h"
#include "config/hero/commander_desc.h"
#include "config/world/union_tree_desc.h"

namespace Brask::BattleSimulatorSvc {
namespace {

// Leaves room under a stage id for the running index: stage 12 at index 3 gives 12 * 10000 + 3 =
// 120003.
constexpr int32_t kIdsPerStage = 10000;
constexpr int32_t kSeedBound = 1000000;
constexpr int32_t kDefaultArenaStage = 500;

// Held for a whole build, because the tables fill their caches on first use.
std::mutex s_threadLocker;
int32_t s_battleIndex = 0;
std::mt19937 Rand(static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));

// The distribution includes both of its ends, hence the -1: a bound of 3 yields 0, 1 or 2. The
// bound must be at least 1, and the caller must hold the lock, since the generator has none of its
// own.
int32_t DrawBelow(int32_t bound) { return std::uniform_int_distribution<int32_t>(0, bound - 1)(Rand); }

bool IsAgainstStage(const CsBattleSimulatorReq& request) { return request.IsPVE == 1; }

void FillBaseInfo(CsBattleSimulatorReq& request, BattleInfoAll& record) {
  // Goes before the copy below, so that the request and the record end up with the same stage.
  if (!IsAgainstStage(request) && request.MainlandId == 0) request.MainlandId = kDefaultArenaStage;
  record.Type = IsAgainstStage(request) ? CSBattleType::Mainland : CSBattleType::Arena;
  record.MainlandId = request.MainlandId;
  record.MainlandScene = request.MainlandScene;
  record.BuffIdsA = request.BuffIdsA;
  record.BuffIdsB = request.BuffIdsB;
}

// -1 when no hero has the serial number.
int32_t GetSimulatorHeroIdx(const CsBattleSimulatorReq& request, int32_t serialNum) {
  // If two heroes share a serial number, the first one is taken.
  const auto found = std::ranges::find(request.Heros, serialNum, &BattleSimulatorHero::SerialNum);
  return found == request.Heros.end() ? -1 : static_cast<int32_t>(found - request.Heros.begin());
}

void FillLineUp(BattleSideInfo& side, const CsBattleSimulatorReq& request, const std::vector<IDValue32>& lineUp) {
  for (const auto& [position, serialNum] : lineUp) {
    const int32_t index = GetSimulatorHeroIdx(request, serialNum);
    // A serial number without a hero is passed over, and its position stays empty.
    if (index < 0) continue;
    const BattleSimulatorHero& hero = request.Heros[index];
    if (HeroType{hero.HeroType} == HeroType::AidHero) {
      side.AssistList.push_back(NewHeroInfo(hero));
    } else {
      // Assisting heroes are stored without a position; only the main list gets one.
      side.List.emplace_back(NewHeroInfo(hero)).LineupPos = position;
    }
  }
}

void FilleProfessionTreeInfo(ProfessionTreeInfo& tree, int32_t level) {
  if (level < 1) return;
  for (const auto& [nodeId, row] : UnionProfessionTreeNodeDescMgr::Instance().ItemTable()) {
    tree.ProfessionTreeList.push_back({nodeId, level});
  }
}

void FillCommanderProfessionTreeInfo(CommanderTree& tree, int32_t level, int32_t commanderId) {
  if (level < 1 || commanderId == 0) return;
  const auto rows = UnionCommanderTreeNodeDescMgr::Instance().GetGroup(commanderId);
  // An unknown commander leaves the tree as it was, with Active not set here.
  if (!rows) return;
  for (const auto& [nodeId, row] : *rows) tree.NodeList.push_back({nodeId, level});
  tree.Active = 1;
  tree.CommanderId = commanderId;
}

void FilleTreasure(TreasureInfo& treasures, const SimulatorPlayerInfo& player) {
  for (const DBTreasureSlot& slot : player.TreasureList) {
    treasures.LineupTreasure.TreasureList.push_back(
        {.Id = slot.Id, .Star = slot.Star, .Level = slot.Level, .SkillLevel = slot.SkillLevel});
  }
}

std::vector<int32_t> CardsOfHero(int32_t heroId) {
  std::vector<int32_t> cards;
  for (const auto& [cardId, row] : CommanderHeroCardDescMgr::Instance().ItemTable()) {
    if (row->heroId == heroId) cards.push_back(cardId);
  }
  return cards;
}

void FillCommanderInfo(DBCommander& commander, const BattleSideInfo& side, const SimulatorPlayerInfo& player) {
  if (player.CommmanderId < 1) return;
  commander.DescId = player.CommmanderId;
  commander.Level = player.CommmanderLevel;
  for (const HeroInfo& hero : side.List) {
    if (hero.Dbhero.DescId < 1) continue;
    const std::vector<int32_t> cards = CardsOfHero(hero.Dbhero.DescId);
    // A hero without cards adds no slot and uses up no random number, so there can be fewer slots
    // than heroes.
    if (!cards.empty()) commander.Slots.push_back(cards[DrawBelow(Count(cards))]);
  }
}

void FillHonorWallInfo(BattleHonorInfo& honors, const SimulatorPlayerInfo& player) {
  honors = {.HonorWallIds = player.HonorWallIds, .HonorWallLevel = player.HonorWallLevel};
}

// Side B gets its player's extras even against a stage.
void FillHeroBattleInfo(const CsBattleSimulatorReq& request, BattleInfoAll& record) {
  FillLineUp(record.HerosA, request, request.SimulatorInfo.HeroLineupA);
  // Against a stage this list stays empty, so commander B, if there is one, gets an id and a level
  // but no cards.
  if (!IsAgainstStage(request)) FillLineUp(record.HerosB, request, request.SimulatorInfo.HeroLineupB);

  const SimulatorPlayerInfo& a = request.PlayerInfoA;
  const SimulatorPlayerInfo& b = request.PlayerInfoB;
  FilleProfessionTreeInfo(record.ProfessionTreeInfoA, a.ProfessionTreeLevel);
  FilleProfessionTreeInfo(record.ProfessionTreeInfoB, b.ProfessionTreeLevel);
  FillCommanderProfessionTreeInfo(record.CommanderTreeInfoA, a.CommanderProfessionTreeLevel, a.CommmanderId);
  FillCommanderProfessionTreeInfo(record.CommanderTreeInfoB, b.CommanderProfessionTreeLevel, b.CommmanderId);
  FilleTreasure(record.TreasureInfoA, a);
  FilleTreasure(record.TreasureInfoB, b);
  FillCommanderInfo(record.CommanderInfoA.Commander, record.HerosA, a);
  FillCommanderInfo(record.CommanderInfoB.Commander, record.HerosB, b);
  FillHonorWallInfo(record.HonorInfoA, a);
  FillHonorWallInfo(record.HonorInfoB, b);
}

void FillBattleInfoAll(CsBattleSimulatorReq& request, BattleInfoAll& record) {
  FillBaseInfo(request, record);
  FillHeroBattleInfo(request, record);
}

}  // namespace

BattleInfoAll GetBattleInfoBySimulatorReq(CsBattleSimulatorReq& request) {
  BattleInfoAll record;
  const std::lock_guard lock(s_threadLocker);
  // Uses the stage as the request brought it. The default one is put in later, so a battle that
  // needs it has an id from the range of stage 0.
  const int32_t battleId = s_battleIndex++ + request.MainlandId * kIdsPerStage;
  record.BattleId = static_cast<uint64_t>(int64_t{battleId});
  // Drawn before any card, so the order of draws is fixed: seed, cards of side A, cards of side B.
  record.RandomSeed = DrawBelow(kSeedBound);
  HeroProp::GetPropRelation(CSPropIDType::HpMax);  // The relations are built at first use: let that be under the lock.
  FillBattleInfoAll(request, record);
  return record;
}

// Takes the lock too, so that it cannot fall into the middle of a build. The same requests in the
// same order then draw the same numbers again.
void Reset(uint32_t seed) {
  const std::lock_guard lock(s_threadLocker);
  s_battleIndex = 0;
  Rand.seed(seed);
}

}  // namespace Brask::BattleSimulatorSvc
