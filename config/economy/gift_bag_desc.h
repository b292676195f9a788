// Gift bags.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "config/table/keyed_table.h"

namespace Brask {

// A gift bag: its place in the shop, price, conditions, contents and limits.
struct GiftBagSystemDesc {
  // The alias Close makes the closing conditions use this struct too, so a field added here widens
  // both lists: with two entries in each, one more field means four more values in a row.
  struct Open {
    int32_t type = 0;
    int32_t param1 = 0;
    int32_t param2 = 0;

    BRASK_COLUMNS(type, param1, param2)
  };

  using Close = Open;

  struct GiveItem {
    int32_t type = 0;
    int32_t id = 0;
    int32_t count = 0;

    BRASK_COLUMNS(type, id, count)
  };

  // First of the two keys. The same giftBagId may occur under two types, and (1, 7) and (2, 7) are
  // then different gift bags.
  int32_t giftBagType = 0;
  int32_t giftBagId = 0;
  int32_t shopType = 0;
  int32_t showInShop = 0;
  int32_t showSortIndex = 0;
  std::string itemName;
  std::string icon;
  int32_t buyCountLimit = 0;
  int32_t reductionRate = 0;
  // Unsigned, unlike costValue, so arithmetic that mixes the two is done unsigned: 5 - 10 gives
  // 4294967291, not -5.
  uint32_t originalPrice = 0;
  std::string payItemId;
  int32_t costType = 0;
  int32_t costId = 0;
  int32_t costValue = 0;
  int32_t validTime = 0;
  int32_t openConnect = 0;
  std::array<Open, 2> open{};  // The conditions that open the offer.
  int32_t closeConnect = 0;
  std::array<Close, 2> close{};  // The conditions that close it.
  std::array<GiveItem, 5> giveItem{};
  int32_t showVipLevel = 0;
  int32_t isShow = 0;
  int32_t isPop = 0;
  std::string itemDesc;
  int32_t popTemplate = 0;
  int32_t sysFuncId = 0;
  // Held as text, like endTime. Comparing such strings directly goes character by character, so
  // "9:00" would sort after "10:00"; convert them before comparing times.
  std::string startTime;
  std::string endTime;
  int32_t vipLevelLimit = 0;
  int32_t playerLevelLimit = 0;
  int32_t mainlandIdLimit = 0;
  std::string lastItemID;
  std::string nextItemID;
  int32_t dailyLimit = 0;
  int32_t weeklyLimit = 0;
  int32_t weeklyFreshDay = 0;
  int32_t monthlyLimit = 0;
  int32_t firstPayDiamondExtraRate = 0;
  int32_t validTimeSecond = 0;
  int32_t itemTag = 0;
  int32_t associatedId = 0;
  int32_t bdc_product_type = 0;
  int32_t dampingLevel = 0;
  int32_t linkActivityId = 0;
  uint32_t reductionRate_Abtest = 0;

  // The fields are listed in the order of their declarations. A new field has to be added here as
  // well, because the macro sees just the names it is given.
  BRASK_ROW(GiftBagSystemDesc, giftBagType, giftBagId, shopType, showInShop, showSortIndex, itemName, icon,
            buyCountLimit, reductionRate, originalPrice, payItemId, costType, costId, costValue, validTime, openConnect,
            open, closeConnect, close, giveItem, showVipLevel, isShow, isPop, itemDesc, popTemplate, sysFuncId,
            startTime, endTime, vipLevelLimit, playerLevelLimit, mainlandIdLimit, lastItemID, nextItemID, dailyLimit,
            weeklyLimit, weeklyFreshDay, monthlyLimit, firstPayDiamondExtraRate, validTimeSecond, itemTag, associatedId,
            bdc_product_type, dampingLevel, linkActivityId, reductionRate_Abtest)
};

using GiftBagSystemDescMgr =
    KeyedTable<GiftBagSystemDesc, &GiftBagSystemDesc::giftBagType, &GiftBagSystemDesc::giftBagId>;

// The gift bag at one position of a random store.
struct GiftBagSystemRandStoreDesc {
  // Repeats on the rows of one store, which index tells apart: positions 1 and 2 of store 3 have
  // the keys (3, 1) and (3, 2).
  int32_t id = 0;  // The store.
  int32_t index = 0;
  int32_t group = 0;
  // The id without its type. GiftBagSystemDescMgr is keyed by giftBagType and giftBagId, so a
  // lookup there needs the type from elsewhere.
  int32_t giftBagId = 0;

  BRASK_ROW(GiftBagSystemRandStoreDesc, id, index, group, giftBagId)
};

using GiftBagSystemRandStoreDescMgr =
    KeyedTable<GiftBagSystemRandStoreDesc, &GiftBagSystemRandStoreDesc::id, &GiftBagSystemRandStoreDesc::index>;

}  // namespace Brask
