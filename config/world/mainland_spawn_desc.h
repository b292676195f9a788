// The enemy line-up of a stage.
#pragma once

#include <array>
#include <cstdint>

#include "config/table/keyed_table.h"

namespace Brask {

// Six enemy slots, two to a row, with their commander, treasures and suits.
struct MainlandSpawnDesc {
  struct SuitIds {
    std::array<int32_t, 4> ids{};

    BRASK_COLUMNS(ids)
  };

  int32_t mainlandId = 0;               // A campaign id or a key derived from one, such as id * 1000 + scene.
  std::array<int32_t, 6> monster_id{};  // Below 1 the slot is empty.
  std::array<int32_t, 6> monsterFeatureId{};
  std::array<int32_t, 6> monsterPropId{};
  std::array<int32_t, 6> posId{};  // A MainlandSpawnPosDesc id; without a row the slot's own position.
  int32_t groupId = 0;             // The MainlandSpawnGroupDesc waves that follow; 0 for none.
  int32_t commanderId = 0;         // 0 for none.
  std::array<int32_t, 3> treasureId{};
  std::array<int32_t, 3> treasureStar{};  // The level of the treasure's spell.
  std::array<SuitIds, 6> suitIds{};       // EquipSuitDesc ids, by slot.

  BRASK_ROW(MainlandSpawnDesc, mainlandId, Interleaved(monster_id, monsterFeatureId, monsterPropId, posId), groupId,
            commanderId, Interleaved(treasureId, treasureStar), suitIds)
};

using MainlandSpawnDescMgr = KeyedTable<MainlandSpawnDesc, &MainlandSpawnDesc::mainlandId>;

// A position in thousandths of a map unit.
struct MainlandSpawnPosDesc {
  int32_t posId = 0;
  int32_t posX = 0;
  int32_t posZ = 0;
  int32_t facing = 0;  // Degrees; 0 means 180.

  BRASK_ROW(MainlandSpawnPosDesc, posId, posX, posZ, facing)
};

using MainlandSpawnPosDescMgr = KeyedTable<MainlandSpawnPosDesc, &MainlandSpawnPosDesc::posId>;

// The monsters of a strategy.
struct MainlandStrategeDesc {
  struct Monster {
    int32_t CheckReward = 0;

    BRASK_COLUMNS(CheckReward)
  };

  int32_t strategeId = 0;
  std::array<Monster, 6> monster{};

  BRASK_ROW(MainlandStrategeDesc, strategeId, monster)
};

using MainlandStrategeDescMgr = KeyedTable<MainlandStrategeDesc, &MainlandStrategeDesc::strategeId>;

}  // namespace Brask
