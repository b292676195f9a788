// Monsters beyond the line-up: waves, raid stages and assists. Positions are in thousandths of a map unit.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "config/table/keyed_table.h"

namespace Brask {

// One wave of a monster group.
struct MainlandSpawnGroupDesc {
  int32_t groupId = 0;
  int32_t index = 0;                   // The wave number.
  int32_t delayTime = 0;               // Milliseconds of battle time; 0 or less enters at the start.
  int32_t limtNum = 0;                 // A delayed wave waits while side B has more heroes than this; 0 for no limit.
  int32_t num = 0;                     // As stored; read it through UsedMonsterIds.
  std::array<int32_t, 8> monsterId{};  // Below 1 the slot is empty.
  std::array<int32_t, 8> featureId{};
  std::array<int32_t, 8> propId{};
  std::array<int32_t, 8> posX{};
  std::array<int32_t, 8> posZ{};
  std::array<int32_t, 8> facing{};  // Degrees modulo 360; below 1 means 180.

  // The first `num` slots, as far as they exist. The other arrays share their indexes.
  std::span<const int32_t> UsedMonsterIds() const { return UsedSlots(monsterId, num); }

  BRASK_ROW(MainlandSpawnGroupDesc, groupId, index, delayTime, limtNum, num,
            Interleaved(monsterId, featureId, propId, posX, posZ, facing))
};

using MainlandSpawnGroupDescMgr =
    KeyedTable<MainlandSpawnGroupDesc, &MainlandSpawnGroupDesc::groupId, &MainlandSpawnGroupDesc::index>;

// The enemies of a later stage of a raid.
struct MainlandStageDesc {
  int32_t mainlandId = 0;
  int32_t stage = 0;                   // From 2.
  int32_t num = 0;                     // As stored; read it through UsedMonsterIds.
  std::array<int32_t, 8> monsterId{};  // Below 1 the slot is empty.
  std::array<int32_t, 8> featureId{};
  std::array<int32_t, 8> propId{};
  std::array<int32_t, 8> posX{};
  std::array<int32_t, 8> posZ{};
  std::array<int32_t, 8> facing{};  // Degrees; below 1 means 180.

  // The first `num` slots, as far as they exist. The other arrays share their indexes.
  std::span<const int32_t> UsedMonsterIds() const { return UsedSlots(monsterId, num); }

  BRASK_ROW(MainlandStageDesc, mainlandId, stage, num, Interleaved(monsterId, featureId, propId, posX, posZ, facing))
};

using MainlandStageDescMgr = KeyedTable<MainlandStageDesc, &MainlandStageDesc::mainlandId, &MainlandStageDesc::stage>;

// Assisting monsters.
struct MainlandAssistDesc {
  struct Monster {
    int32_t id = 0;
    int32_t posId = 0;
    int32_t side = 0;
    int32_t featureId = 0;
    int32_t propId = 0;
    int32_t speed = 0;
    int32_t aiGroupID = 0;

    BRASK_COLUMNS(id, posId, side, featureId, propId, speed, aiGroupID)
  };

  int32_t id = 0;
  int32_t index = 0;
  int32_t monsterNum = 0;
  std::array<Monster, 4> monster{};

  BRASK_ROW(MainlandAssistDesc, id, index, monsterNum, monster)
};

using MainlandAssistDescMgr = KeyedTable<MainlandAssistDesc, &MainlandAssistDesc::id, &MainlandAssistDesc::index>;

}  // namespace Brask
