/*
 * Sets up and drives navigation for a map world. Settings and strategies are static and so shared
 * by all worlds, while the message bus, cost strategy and path service belong to one instance and
 * exist only after Init. Each frame then runs timed work, path requests and, at intervals, the
 * neighbour tree rebuild. FixedUpdate uses the path service without a check, so Init has to come
 * first.
 */
#include "battle/world/map/game_map_services.h"

#include <memory>

#include "battle/world/container/neighbour_tree.h"
#include "battle/world/grid/cell_construction.h"
#include "battle/world/group/grouping.h"
#include "battle/world/group/patrol.h"
#include "battle/world/group/vector_field.h"
#include "battle/world/group/wander.h"
#include "battle/world/map/game_app.h"
#include "battle/world/map/load_balancer.h"
#include "battle/world/path/move_cost.h"
#include "battle/world/path/path_service.h"
#include "battle/world/path/path_smoother.h"
#include "battle/world/path/pathing_astar.h"
#include "battle/world/path/pathing_jump_point_search.h"
#include "battle/world/unit/height_strategy.h"

namespace Brask {
namespace {

constexpr PathingEngineType kDefaultEngine = PathingEngineType::Astar;
constexpr int32_t kDefaultHeapSize = 100;
constexpr Fixed64 kDefaultGranularity = Fixed64::Half;
constexpr Fixed64 kDefaultLedgeThreshold = 10;
constexpr HeightNavigationCapabilities kDefaultCapabilities{
    .maxSlopeAngle = 30, .maxClimbHeight = Fixed64::Half, .maxDropHeight = 1};

// Costs are whole numbers, so a straight step of 10 leaves room for a diagonal one of 14, the
// floor of 10 times the square root of two.
constexpr int32_t kCellMoveCost = 10;
constexpr Fixed64 kNeighborRebuildInterval = Fixed64::FromDouble(0.2);

// The engine type is the only difference between the two searches; both get the same heuristic,
// cell costs and smoother.
template <class Engine>
std::unique_ptr<IPathingEngine> MakeEngine(const GameApp& game, const Shared<ICellCostStrategy>& cellCosts) {
  return std::make_unique<Engine>(game._gridMap.get(), GameMapServices::initialHeapSize,
                                  MakeShared<DiagonalDistance>(kCellMoveCost), cellCosts, MakeShared<PathSmoother>());
}

}  // namespace

PathingEngineType GameMapServices::engineType = kDefaultEngine;
int32_t GameMapServices::initialHeapSize = kDefaultHeapSize;
Fixed64 GameMapServices::heightSamplingGranularity = kDefaultGranularity;
Fixed64 GameMapServices::ledgeThreshold = kDefaultLedgeThreshold;
HeightNavigationCapabilities GameMapServices::unitsHeightNavigationCapability = kDefaultCapabilities;

// Defined before cellConstruction, which is built from it; statics in one source file are
// initialised in order of definition.
HeightStrategy GameMapServices::heightStrategy(kDefaultGranularity, kDefaultLedgeThreshold, kDefaultCapabilities);
CellConstructionStrategy GameMapServices::cellConstruction(heightStrategy);
VectorFieldOptions GameMapServices::vectorFieldOptions;

GameMapServices::GameMapServices(GameApp& game)
    : patrolMaster(MakeShared<PatrolMaster>()), wanderMaster(MakeShared<WanderMaster>()), _game(game) {
  // Replaces the static strategies, so making another map world renews them for the existing ones
  // too.
  InitForEditor();
}

void GameMapServices::InitForEditor() {
  heightStrategy = HeightStrategy(heightSamplingGranularity, ledgeThreshold, unitsHeightNavigationCapability);
  // Needs the height strategy renewed just above; swapping the two lines would build it from the
  // old settings.
  cellConstruction = CellConstructionStrategy(heightStrategy);
  vectorFieldOptions = VectorFieldOptions();
}

void GameMapServices::Reset() {
  GroupingManager::Reset();
  engineType = kDefaultEngine;
  initialHeapSize = kDefaultHeapSize;
  heightSamplingGranularity = kDefaultGranularity;
  ledgeThreshold = kDefaultLedgeThreshold;
  unitsHeightNavigationCapability = kDefaultCapabilities;
  // Has to follow the assignments, because it reads the settings that they restore.
  InitForEditor();
}

void GameMapServices::Init() {
  messageBus = MakeShared<BasicMessageBus>();
  GroupingManager::RegisterGroupingStrategy(MakeShared<DefaultSteeringUnitGroupingStrategy>());
  // Made before the path service, whose engine receives it.
  cellCostStrategy = MakeShared<DefaultCellCostStrategy>();
  // The engine is chosen once, here: changing engineType later leaves this one in place. Any value
  // other than JumpPointSearch gives A*.
  pathService = MakeShared<PathService>(engineType == PathingEngineType::JumpPointSearch
                                            ? MakeEngine<PathingJumpPointSearch>(_game, cellCostStrategy)
                                            : MakeEngine<PathingAStar>(_game, cellCostStrategy));
}

void GameMapServices::FixedUpdate(Fixed64 deltaTime) {
  // Runs before the path requests, so a request queued by timed work can be handled in the same
  // frame.
  _game._loadBalanceMgr->UpdateAll();
  pathService->ProcessRequests();

  updateNeighborTimePass += deltaTime;
  // With steps of 0.033 s, six frames make 0.198 s, still short of 0.2, and the seventh makes
  // 0.231 s.
  if (updateNeighborTimePass < kNeighborRebuildInterval) return;
  updateNeighborTimePass = 0;  // The remainder is dropped, which makes it every seventh frame.
  _game._colliderNeighborMgr->BuildKdTree();
}

Shared<FunnelVectorField> GameMapServices::CreateVectorField(TransientGroup& group, const Shared<Path>& path) const {
  auto field = MakeShared<FunnelVectorField>(group, path, vectorFieldOptions);
  field->Initialize();
  return field;
}

}  // namespace Brask
