// The enhancement, star-up, property making, enchanting and suit rolling of equipment.
#pragma once

#include <array>
#include <cstdint>

#include "config/table/keyed_table.h"

namespace Brask {

// One level of an enhancement track.
struct EquipmentIntensifyDesc {
  // Shared by the rows of one track, which equipmentLv tells apart: levels 1 and 2 of track 5 have
  // the keys (5, 1) and (5, 2).
  int32_t intensifyCode = 0;
  int32_t equipmentLv = 0;
  int32_t upNeedExp = 0;
  int32_t upNeedGoldRate = 0;
  int32_t skillLv = 0;
  int32_t propOpType = 0;

  BRASK_ROW(EquipmentIntensifyDesc, intensifyCode, equipmentLv, upNeedExp, upNeedGoldRate, skillLv, propOpType)
};

using EquipmentIntensifyDescMgr =
    KeyedTable<EquipmentIntensifyDesc, &EquipmentIntensifyDesc::intensifyCode, &EquipmentIntensifyDesc::equipmentLv>;

// One star of a star-up track.
struct EquipmentUpStarDesc {
  // The first key, with star as the second, so a lookup needs both the track and the star.
  int32_t upStarCode = 0;
  int32_t star = 0;
  int32_t StarSpellLv = 0;
  int32_t addLv = 0;
  int32_t addBaseGrowth = 0;
  int32_t costMoney = 0;
  int32_t costSameGoodsNum = 0;
  int32_t specialGoodsId = 0;
  int32_t specialGoodsNum = 0;
  // Entry i pairs with otherGoodsNum[i], and the row interleaves the two arrays: three goods give
  // six values. The special good stands apart in its own two fields and is not part of this list.
  std::array<int32_t, 3> otherGoodsId{};
  std::array<int32_t, 3> otherGoodsNum{};

  BRASK_ROW(EquipmentUpStarDesc, upStarCode, star, StarSpellLv, addLv, addBaseGrowth, costMoney, costSameGoodsNum,
            specialGoodsId, specialGoodsNum, Interleaved(otherGoodsId, otherGoodsNum))
};

using EquipmentUpStarDescMgr =
    KeyedTable<EquipmentUpStarDesc, &EquipmentUpStarDesc::upStarCode, &EquipmentUpStarDesc::star>;

// The counts and weights of property making.
struct EquipmentPropMakeDesc {
  int32_t Id = 0;
  int32_t index = 0;
  int32_t effective = 0;
  int32_t useful = 0;
  int32_t isLib = 0;
  std::array<int32_t, 16> libs{};
  int32_t PreCount = 0;
  // From here the five min fields and the five max fields follow in the same order. All are
  // int32_t, so a mix-up between the halves, or in the order of the row below, would still
  // compile.
  int32_t min4useful = 0;
  int32_t min4UnusefulWeight = 0;
  int32_t min4UsefulWeight = 0;
  int32_t minCount = 0;
  int32_t minWeight = 0;
  int32_t max4useful = 0;
  int32_t max4UnusefulWeight = 0;
  int32_t max4UsefulWeight = 0;
  int32_t maxCount = 0;
  int32_t maxWeight = 0;
  int32_t Count = 0;

  BRASK_ROW(EquipmentPropMakeDesc, Id, index, effective, useful, isLib, libs, PreCount, min4useful, min4UnusefulWeight,
            min4UsefulWeight, minCount, minWeight, max4useful, max4UnusefulWeight, max4UsefulWeight, maxCount,
            maxWeight, Count)
};

using EquipmentPropMakeDescMgr =
    KeyedTable<EquipmentPropMakeDesc, &EquipmentPropMakeDesc::Id, &EquipmentPropMakeDesc::index>;

// One level of an enchanted suit.
struct EquipEnchantSuitDesc {
  // Shared by the rows of one suit, which suitIndex tells apart. EquipSuitDesc is keyed by its
  // suitID alone, so a lookup there takes one number and a lookup here takes two.
  int32_t suitID = 0;
  int32_t suitIndex = 0;
  int32_t needSuitNum = 0;
  int32_t suitGroup = 0;
  // Three entries, each paired with the same entry of addPropNum. suitSpellId has two, so one loop
  // over both lists would run past its end.
  std::array<int32_t, 3> addPropType{};
  std::array<int32_t, 3> addPropNum{};
  std::array<int32_t, 2> suitSpellId{};

  BRASK_ROW(EquipEnchantSuitDesc, suitID, suitIndex, needSuitNum, suitGroup, Interleaved(addPropType, addPropNum),
            suitSpellId)
};

using EquipEnchantSuitDescMgr =
    KeyedTable<EquipEnchantSuitDesc, &EquipEnchantSuitDesc::suitID, &EquipEnchantSuitDesc::suitIndex>;

// The weight of a kind of equipment when a suit is rolled.
struct EquipmentSuitRandDesc {
  // Keyed together with equipmentId, so a kind of equipment can be listed under several suits with
  // a different weight in each.
  int32_t suitID = 0;
  int32_t equipmentId = 0;
  int32_t canRand = 0;
  int32_t weight = 0;
  int32_t suitGroup = 0;
  int32_t needSuitNum = 0;
  int32_t suitLv = 0;

  BRASK_ROW(EquipmentSuitRandDesc, suitID, equipmentId, canRand, weight, suitGroup, needSuitNum, suitLv)
};

using EquipmentSuitRandDescMgr =
    KeyedTable<EquipmentSuitRandDesc, &EquipmentSuitRandDesc::suitID, &EquipmentSuitRandDesc::equipmentId>;

}  // namespace Brask
