// Tower-defence stages. Positions and distances are in thousandths of a map unit.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "config/table/keyed_table.h"

namespace Brask {

// The tower of a stage.
struct MainlandTDDesc {
  int32_t mainlandId = 0;
  int32_t towerId = 0;  // A MonsterBaseDesc id.
  int32_t towerFeatureId = 0;
  int32_t towerPropId = 0;
  int32_t posX = 0;
  int32_t posZ = 0;
  int32_t initCost = 0;
  int32_t waveCount = 0;
  int32_t waveEndWaitTime = 0;
  std::array<int32_t, 5> spawnId{};
  std::array<int32_t, 5> spawnPosX{};
  std::array<int32_t, 5> spawnPosZ{};

  BRASK_ROW(MainlandTDDesc, mainlandId, towerId, towerFeatureId, towerPropId, posX, posZ, initCost, waveCount,
            waveEndWaitTime, spawnId, spawnPosX, spawnPosZ)
};

using MainlandTDDescMgr = KeyedTable<MainlandTDDesc, &MainlandTDDesc::mainlandId>;

// One wave of a spawn point.
struct MainlandTDSpawnDesc {
  int32_t spawnIdId = 0;
  int32_t wave = 0;
  std::string _name;
  std::array<int32_t, 5> time{};
  std::array<int32_t, 5> monsterid{};
  std::array<int32_t, 5> monsterFeatureId{};
  std::array<int32_t, 5> monsterPropId{};

  BRASK_ROW(MainlandTDSpawnDesc, spawnIdId, wave, _name, time, monsterid, monsterFeatureId, monsterPropId)
};

using MainlandTDSpawnDescMgr =
    KeyedTable<MainlandTDSpawnDesc, &MainlandTDSpawnDesc::spawnIdId, &MainlandTDSpawnDesc::wave>;

// A team of monsters that enters in formation.
struct TDBattleDesc {
  int32_t mainlandId = 0;
  int32_t index = 0;
  int32_t waveindex = 0;
  int32_t teamindex = 0;
  int32_t delaytime = 0;  // Milliseconds after the stage's previous row.
  int32_t monsterNum = 0;
  int32_t monsterID = 0;
  int32_t featureId = 0;
  int32_t propId = 0;
  int32_t perLineCount = 0;
  int32_t centerPosX = 0;  // The centre of every line.
  int32_t centerPosZ = 0;  // The first line.
  int32_t offsetX = 0;     // Between neighbours in a line.
  int32_t offsetZ = 0;     // From one line to the next.
  int32_t rndX = 0;        // The greatest random deviation; below 1 none.
  int32_t rndZ = 0;

  BRASK_ROW(TDBattleDesc, mainlandId, index, waveindex, teamindex, delaytime, monsterNum, monsterID, featureId, propId,
            perLineCount, centerPosX, centerPosZ, offsetX, offsetZ, rndX, rndZ)
};

using TDBattleDescMgr = KeyedTable<TDBattleDesc, &TDBattleDesc::mainlandId, &TDBattleDesc::index>;

}  // namespace Brask
