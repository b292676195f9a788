// Groups of buffs, so that one parameter can name several.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "config/table/keyed_table.h"

namespace Brask {

// An ordered list of ids.
struct SpellBuffGroupDesc {
  std::span<const int32_t> UsedSpellIds() const { return UsedSlots(spellId, num); }

  int32_t groupId = 0;
  int32_t isTest = 0;
  int32_t num = 0;
  std::array<int32_t, 10>
      spellId{};  // Buff ids, except to the test before a cast, which looks for a spell id in all slots.

  BRASK_ROW(SpellBuffGroupDesc, groupId, isTest, num, spellId)
};

using SpellBuffGroupDescMgr = KeyedTable<SpellBuffGroupDesc, &SpellBuffGroupDesc::groupId>;

}  // namespace Brask
