// Groups of monsters, for conditions and summons.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "config/table/keyed_table.h"

namespace Brask {

// An ordered list of monster base ids.
struct MonsterGroupDesc {
  std::span<const int32_t> UsedMonsterIds() const { return UsedSlots(monsterId, num); }

  int32_t groupId = 0;
  int32_t num = 0;
  std::array<int32_t, 10> monsterId{};

  BRASK_ROW(MonsterGroupDesc, groupId, num, monsterId)
};

using MonsterGroupDescMgr = KeyedTable<MonsterGroupDesc, &MonsterGroupDesc::groupId>;

}  // namespace Brask
