// The master table of equipment.
#pragma once

#include <array>
#include <cstdint>

#include "config/table/keyed_table.h"

namespace Brask {

// One kind of equipment.
struct EquipmentDesc {
  struct Propequip {
    int32_t BaseType = 0;
    int32_t BaseValue = 0;
    int32_t GrowValue = 0;

    BRASK_COLUMNS(BaseType, BaseValue, GrowValue)
  };

  struct TransferCostGoods {
    int32_t Type = 0;
    int32_t Id = 0;
    int32_t Num = 0;

    BRASK_COLUMNS(Type, Id, Num)
  };

  // The only key, so level and star are not part of a lookup here. What changes with them is kept
  // in tables that have a level or star as their second key.
  int32_t equipmentId = 0;
  int32_t equipmentType = 0;
  int32_t equipVerId = 0;
  int32_t racePropRate = 0;
  // The empty braces zero all eight entries. Without them a std::array of plain integers could
  // start with indeterminate values, as it has no initialisers of its own.
  std::array<int32_t, 8> profession{};
  int32_t suitId = 0;
  int32_t composeTag = 0;
  int32_t position = 0;  // The slot; 1 to 6 count towards a suit.
  int32_t power = 0;
  int32_t defaultLvMax = 0;
  int32_t maxSkillLevel = 0;
  int32_t quality = 0;
  int32_t qualityCanUp = 0;
  int32_t defaultStar = 0;
  // An array with a single entry, read as propequip[0]. Making it longer would add three values to
  // the row for each new entry.
  std::array<Propequip, 1> propequip{};
  int32_t baseHP = 0;
  int32_t baseAtk = 0;
  int32_t basePhyDef = 0;
  int32_t baseCri = 0;
  int32_t baseUnCri = 0;
  int32_t baseBlockRate = 0;
  int32_t baseHit = 0;
  int32_t basePhyRes = 0;
  int32_t baseMagRes = 0;
  int32_t baseRes = 0;
  int32_t growHP = 0;
  int32_t growAtk = 0;
  int32_t growPhyDef = 0;
  int32_t growCri = 0;
  int32_t growUnCri = 0;
  int32_t growBlockRate = 0;
  int32_t growHit = 0;
  int32_t growPhyRes = 0;
  int32_t growMagRes = 0;
  int32_t growRes = 0;
  int32_t baseParry = 0;
  int32_t growParry = 0;
  int32_t mainPropRndCode = 0;
  int32_t mainPropNum = 0;
  int32_t appendPropNum = 0;
  std::array<int32_t, 4> appendPropRate{};
  // Selects a whole group, not one property; rndIndex tells the rows of the group apart. Kinds of
  // equipment that name the same group share its rows, so an edit there reaches all of them.
  int32_t rndPropGroup = 0;  // The first key of its EquipRandPropDesc rows.
  int32_t mainPropBindMax = 0;
  int32_t appendPropRateLast = 0;
  int32_t rndPropGroupLast = 0;
  // Bears the name of the first key of EquipmentIntensifyDesc, whose second key is equipmentLv.
  // One code thus stands for a run of level rows.
  int32_t intensifyCode = 0;
  int32_t upStarCode = 0;
  int32_t starSpellId = 0;
  int32_t dropValue = 0;
  int32_t addEquipmentExp = 0;
  int32_t isAddExpWithDecompost = 0;
  // Entry i of this array and of the next two together describe one good. Interleaved keeps the
  // three arrays in step, so they must stay equally long: 3 goods of 3 values make 9 values.
  std::array<int32_t, 3> decomposeAddGoodsType{};
  std::array<int32_t, 3> decomposeAddGoodsId{};
  std::array<int32_t, 3> decomposeAddGoodsNum{};
  // The array that follows has three entries, so a loop bounded by this count must not go beyond
  // 3.
  int32_t transferCostGoodsCount = 0;
  // Holds one struct for each good, unlike the parallel arrays around it: read
  // transferCostGoods[i].Id here, but upQualityCostGoodsId[i] there.
  std::array<TransferCostGoods, 3> transferCostGoods{};
  std::array<int32_t, 3> upQualityCostGoodsType{};
  std::array<int32_t, 3> upQualityCostGoodsId{};
  std::array<int32_t, 3> upQualityCostGoodsNum{};
  int32_t nextQualityDescId = 0;
  int32_t upNeedGoldRate = 0;

  BRASK_ROW(EquipmentDesc, equipmentId, equipmentType, equipVerId, racePropRate, profession, suitId, composeTag,
            position, power, defaultLvMax, maxSkillLevel, quality, qualityCanUp, defaultStar, propequip, baseHP,
            baseAtk, basePhyDef, baseCri, baseUnCri, baseBlockRate, baseHit, basePhyRes, baseMagRes, baseRes, growHP,
            growAtk, growPhyDef, growCri, growUnCri, growBlockRate, growHit, growPhyRes, growMagRes, growRes, baseParry,
            growParry, mainPropRndCode, mainPropNum, appendPropNum, appendPropRate, rndPropGroup, mainPropBindMax,
            appendPropRateLast, rndPropGroupLast, intensifyCode, upStarCode, starSpellId, dropValue, addEquipmentExp,
            isAddExpWithDecompost, Interleaved(decomposeAddGoodsType, decomposeAddGoodsId, decomposeAddGoodsNum),
            transferCostGoodsCount, transferCostGoods,
            Interleaved(upQualityCostGoodsType, upQualityCostGoodsId, upQualityCostGoodsNum), nextQualityDescId,
            upNeedGoldRate)
};

using EquipmentDescMgr = KeyedTable<EquipmentDesc, &EquipmentDesc::equipmentId>;

}  // namespace Brask
