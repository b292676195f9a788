// The hero atlas.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "config/table/keyed_table.h"

namespace Brask {

// An entry of an atlas group.
struct HeroAtlasGroupDesc {
  int32_t groupID = 0;
  int32_t index = 0;
  std::string groupName;
  int32_t unlcokLV = 0;
  int32_t atlasType = 0;
  int32_t atlasParam = 0;
  std::array<int32_t, 3> addPropTarget{};
  std::array<int32_t, 3> addPropType{};
  std::array<int32_t, 3> addPropNum{};

  BRASK_ROW(HeroAtlasGroupDesc, groupID, index, groupName, unlcokLV, atlasType, atlasParam,
            Interleaved(addPropTarget, addPropType, addPropNum))
};

using HeroAtlasGroupDescMgr = KeyedTable<HeroAtlasGroupDesc, &HeroAtlasGroupDesc::groupID, &HeroAtlasGroupDesc::index>;

// A level of an atlas group. The last element of each cost array has no column.
struct HeroAtlasGroupUpLvDesc {
  int32_t groupId = 0;
  int32_t atlasLv = 0;
  int32_t growthattr = 0;
  std::array<int32_t, 3> CostGoodsType{};
  std::array<int32_t, 3> CostGoodsId{};
  std::array<int32_t, 3> CostGoodsNum{};

  BRASK_ROW(HeroAtlasGroupUpLvDesc, groupId, atlasLv, growthattr,
            FirstSlots(2, Interleaved(CostGoodsType, CostGoodsId, CostGoodsNum)))
};

using HeroAtlasGroupUpLvDescMgr =
    KeyedTable<HeroAtlasGroupUpLvDesc, &HeroAtlasGroupUpLvDesc::groupId, &HeroAtlasGroupUpLvDesc::atlasLv>;

}  // namespace Brask
