// The card battle event: hero cards are bought, merged and sent against rounds of monsters.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "config/table/keyed_table.h"

namespace Brask {

// The settings of one period of the event.
struct BattleCardConfigDefDesc {
  int32_t issue = 0;  // The period.
  std::string startTime;
  std::string endTime;
  int32_t shopRefreshCost = 0;
  std::array<int32_t, 4> shopUpgradeCost{};
  std::array<int32_t, 8> raceAddRate{};
  std::array<int32_t, 8> professionAddRate{};
  int32_t maxHandCardCount = 0;
  int32_t ticketId = 0;
  int32_t timesDescId = 0;
  int32_t maxTicketCount = 0;
  int32_t maxBuyTicketCount = 0;
  std::string rewardMailTitle;
  std::string rewardMailContent;
  std::array<int32_t, 8> shopLevelWeight1{};
  std::array<int32_t, 8> shopLevelWeight2{};
  std::array<int32_t, 8> shopLevelWeight3{};
  std::array<int32_t, 8> shopLevelWeight4{};
  std::array<int32_t, 8> shopLevelWeight5{};

  BRASK_ROW(BattleCardConfigDefDesc, issue, startTime, endTime, shopRefreshCost, shopUpgradeCost, raceAddRate,
            professionAddRate, maxHandCardCount, ticketId, timesDescId, maxTicketCount, maxBuyTicketCount,
            rewardMailTitle, rewardMailContent, shopLevelWeight1, shopLevelWeight2, shopLevelWeight3, shopLevelWeight4,
            shopLevelWeight5)
};

using BattleCardConfigDefDescMgr = KeyedTable<BattleCardConfigDefDesc, &BattleCardConfigDefDesc::issue>;

// A hero card. A synthesis is a merge of cards.
struct BattleCardHerosDesc {
  int32_t id = 0;
  int32_t star = 0;
  int32_t power = 0;
  int32_t weight = 0;
  int32_t heroDescID = 0;
  int32_t addPowerAfterSynthesis = 0;
  int32_t buyCoin = 0;
  int32_t sellCoin = 0;
  int32_t sellCoinAfterSynthesis = 0;

  BRASK_ROW(BattleCardHerosDesc, id, star, power, weight, heroDescID, addPowerAfterSynthesis, buyCoin, sellCoin,
            sellCoinAfterSynthesis)
};

using BattleCardHerosDescMgr = KeyedTable<BattleCardHerosDesc, &BattleCardHerosDesc::id>;

// A round of monsters.
struct BattleCardRoundDesc {
  int32_t id = 0;
  std::array<int32_t, 16> monsterId{};
  int32_t monsterPower = 0;
  int32_t addCoin = 0;
  int32_t battleCoin = 0;
  int32_t dropId = 0;
  int32_t firstdropId = 0;  // For the first clear.

  BRASK_ROW(BattleCardRoundDesc, id, monsterId, monsterPower, addCoin, battleCoin, dropId, firstdropId)
};

using BattleCardRoundDescMgr = KeyedTable<BattleCardRoundDesc, &BattleCardRoundDesc::id>;

// A card that the shop can offer.
struct BattleCardShopGoodsDesc {
  int32_t id = 0;
  int32_t level = 0;  // Of the shop.
  int32_t weight = 0;
  int32_t heroId = 0;  // The card, in BattleCardHerosDesc.

  BRASK_ROW(BattleCardShopGoodsDesc, id, level, weight, heroId)
};

using BattleCardShopGoodsDescMgr = KeyedTable<BattleCardShopGoodsDesc, &BattleCardShopGoodsDesc::id>;

}  // namespace Brask
