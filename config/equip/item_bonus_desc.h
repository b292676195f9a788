// Bonuses that items give in campaigns.
#pragma once

#include <array>
#include <cstdint>

#include "config/table/keyed_table.h"

namespace Brask {

// The spells and buffs of an item in one kind of campaign.
struct ItemAddPropDesc {
  int32_t mainlandType = 0;
  int32_t itemId = 0;
  int32_t maxCount = 0;
  std::array<int32_t, 4> addSpellId{};
  std::array<int32_t, 4> addSpelLevel{};
  std::array<int32_t, 4> addBuffId{};
  std::array<int32_t, 4> addBuffLevel{};

  BRASK_ROW(ItemAddPropDesc, mainlandType, itemId, maxCount, addSpellId, addSpelLevel, addBuffId, addBuffLevel)
};

using ItemAddPropDescMgr = KeyedTable<ItemAddPropDesc, &ItemAddPropDesc::mainlandType, &ItemAddPropDesc::itemId>;

}  // namespace Brask
