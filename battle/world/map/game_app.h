// The map world: everything spatial about one battle.
#pragma once

#include <cstdint>
#include <vector>

#include "battle/world/map/game_time.h"
#include "core/base/checked.h"
#include "core/time/app_time.h"

namespace Brask {

class AIMapActor;
class AIObjectMgr;
class ColliderNeighborMgr;
class FixedRandom;
class GameMapServices;
class GridMap;
class LoadBalanceMgr;
class PerfStat;
class PhysicsWorld;
class SRandom;
class SteerableUnit;
struct MapVisionData;

// Set up in this order: Init, InitRandomSeed, store _gridMap, InitMapTileGrid. Actors and frames come after that.
// One that is only constructed can still own a grid that is being edited.
class GameApp {
 public:
  GameApp() = default;
  GameApp(const GameApp&) = delete;
  GameApp& operator=(const GameApp&) = delete;

  // Creates the owned parts and starts the clock at frame 0. Always returns 0.
  int32_t Init(const AppTime& appTime);
  void InitRandomSeed(int32_t randomSeed);
  // Starts the navigation services and builds vision cells of gridLength map units.
  void InitMapTileGrid(int32_t gridLength);

  // Actors and units live as long as the map world: the dead are still read, and queued path requests and the
  // neighbour tree still point at the unit that an actor had before its body was rebuilt.
  AIMapActor& CreateMapActor(int32_t type);
  SteerableUnit& CreateUnit();

  bool UsePhysicsAndPathFinding() const { return _usePhysicsAndPathFinding; }
  int32_t GetLogicFrame() const { return _gameTime.GetLogicFrame(); }
  int32_t GetLogicTimeMs() const { return _gameTime.GetTimeMs(); }
  int32_t GetAppTimeSecond() const { return static_cast<int32_t>(_appTime.GetTimeSecond()); }

  AppTime _appTime;  // The wall clock when the battle was created.
  Shared<SRandom> _random;
  Shared<FixedRandom> _fixedRandom;
  Shared<GridMap> _gridMap;
  Shared<MapVisionData> _mapGridFieldData;
  Shared<AIObjectMgr> _aiOjbectMgr;
  GameTime _gameTime;
  Shared<ColliderNeighborMgr> _colliderNeighborMgr;
  Shared<PhysicsWorld> _physicsWorld;
  Shared<LoadBalanceMgr> _loadBalanceMgr;
  Shared<GameMapServices> _gameMapservices;
  Shared<PerfStat> _perfStat;
  bool _usePhysicsAndPathFinding = true;

 private:
  std::vector<Shared<SteerableUnit>> units_;
  std::vector<Shared<AIMapActor>> actors_;
};

}  // namespace Brask
