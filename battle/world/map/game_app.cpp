/*
 * Builds a map world in stages and owns its actors and units. Init makes the parts that need no
 * grid, and InitMapTileGrid then reads the stored _gridMap, so it cannot run before Init or
 * without a grid. The create calls hand out references to objects that the two private lists keep
 * alive.
 */
#include "battle/world/map/game_app.h"

#include "battle/world/container/neighbour_tree.h"
#include "battle/world/grid/grid_map.h"
#include "battle/world/map/ai_map_actor.h"
#include "battle/world/map/game_map_services.h"
#include "battle/world/map/load_balancer.h"
#include "battle/world/map/map_vision.h"
#include "battle/world/physics/physics_world.h"
#include "battle/world/unit/steerable_unit.h"
#include "core/log/trace_log.h"
#include "core/random/fixed_random.h"
#include "core/random/srandom.h"
#include "core/time/perf_stat.h"

namespace Brask {
namespace {

// Counter 0, the whole frame, is the battle host's.
constexpr int32_t kPerfMapPath = 1;
constexpr int32_t kPerfPhysics = 2;
constexpr int32_t kPerfSyncActor = 3;

constexpr int32_t kNoPhysicsHistory = 0;

}  // namespace

int32_t GameApp::Init(const AppTime& appTime) {
  _appTime = appTime;
  // Must exist before the first actor, whose base constructor asks it for an id.
  _aiOjbectMgr = MakeShared<AIObjectMgr>();
  _gameTime = GameTime();
  _mapGridFieldData = MakeShared<MapVisionData>();
  _colliderNeighborMgr = MakeShared<ColliderNeighborMgr>();
  _physicsWorld =
      MakeShared<PhysicsWorld>(GameTime::LogicTimeOneFrameFixed64, kNoPhysicsHistory, PhysicsConfig::DEFAULT_DAMPING);
  _loadBalanceMgr = MakeShared<LoadBalanceMgr>(*this);
  _gameMapservices = MakeShared<GameMapServices>(*this);

  _perfStat = MakeShared<PerfStat>();
  _perfStat->Start();
  _perfStat->Register(kPerfMapPath, "MapPath");
  _perfStat->Register(kPerfPhysics, "Physics");
  _perfStat->Register(kPerfSyncActor, "SyncActor");
  return 0;
}

void GameApp::InitRandomSeed(int32_t randomSeed) {
  _random = MakeShared<SRandom>(randomSeed);
  // Both generators start from the same seed, and calling this again restarts both sequences.
  _fixedRandom = MakeShared<FixedRandom>(randomSeed);
}

void GameApp::InitMapTileGrid(int32_t gridLength) {
  TraceLog::Debug("GameApp.InitMapTileGrid start map width {0} length {1}", _gridMap->sizeX(), _gridMap->sizeZ());
  // Creates the path service over _gridMap, which must therefore be stored by now.
  _gameMapservices->Init();
  MapVisonFieldSvc::InitMapVision(*_gridMap, *_mapGridFieldData, gridLength);
}

// The reference is to the shared object and not to the list's slot, so it stays valid when the
// list grows.
AIMapActor& GameApp::CreateMapActor(int32_t type) { return *actors_.emplace_back(MakeShared<AIMapActor>(*this, type)); }

SteerableUnit& GameApp::CreateUnit() { return *units_.emplace_back(MakeShared<SteerableUnit>(*this)); }

}  // namespace Brask
