// Equipment presets and recommendations for each hero.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "config/table/keyed_table.h"

namespace Brask {

// Three preset outfits of a hero, six pieces each.
struct GmHeroEquipPropDesc {
  int32_t heroDescId = 0;
  std::array<int32_t, 6> sizeSuitId{};
  std::array<int32_t, 6> sizeMainPropId{};
  std::array<std::string, 6> appendPropId{};
  std::array<int32_t, 6> sizeSuitId1{};
  std::array<int32_t, 6> sizeMainPropId1{};
  std::array<std::string, 6> appendPropId1{};
  std::array<int32_t, 6> sizeSuitId2{};
  std::array<int32_t, 6> sizeMainPropId2{};
  std::array<std::string, 6> appendPropId2{};
  int32_t equipVerId = 0;

  BRASK_ROW(GmHeroEquipPropDesc, heroDescId, sizeSuitId, sizeMainPropId, appendPropId, sizeSuitId1, sizeMainPropId1,
            appendPropId1, sizeSuitId2, sizeMainPropId2, appendPropId2, equipVerId)
};

using GmHeroEquipPropDescMgr = KeyedTable<GmHeroEquipPropDesc, &GmHeroEquipPropDesc::heroDescId>;

// The rates of a hero's equipment properties.
struct HeroEquipPropEnhance {
  int32_t heroId = 0;
  std::array<int32_t, 5> propId{};
  std::array<int32_t, 5> rate{};

  BRASK_ROW(HeroEquipPropEnhance, heroId, Interleaved(propId, rate))
};

using HeroEquipPropEnhanceMgr = KeyedTable<HeroEquipPropEnhance, &HeroEquipPropEnhance::heroId>;

// The properties and suits recommended for a hero.
struct HeroRecommendDesc {
  int32_t heroId = 0;
  std::array<int32_t, 5> propIds{};
  std::array<int32_t, 5> suitIds{};

  BRASK_ROW(HeroRecommendDesc, heroId, propIds, suitIds)
};

using HeroRecommendDescMgr = KeyedTable<HeroRecommendDesc, &HeroRecommendDesc::heroId>;

}  // namespace Brask
