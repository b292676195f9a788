// The hub of a map world's navigation.
#pragma once

#include <cstdint>

#include "battle/world/map/message_bus.h"
#include "core/base/checked.h"
#include "core/math/fixed64.h"

namespace Brask {

class FunnelVectorField;
class GameApp;
class ICellCostStrategy;
class Path;
class PathService;
class PatrolMaster;
class TransientGroup;
class WanderMaster;
enum class PathingEngineType;
struct CellConstructionStrategy;
struct HeightNavigationCapabilities;
struct HeightStrategy;
struct VectorFieldOptions;

// Owns the path service, the message bus and the patrol and wander masters, and runs the navigation part of a frame.
class GameMapServices {
 public:
  // Also renews the shared strategies, as InitForEditor does.
  explicit GameMapServices(GameApp& game);

  // Makes the shared strategies anew from the settings.
  static void InitForEditor();
  // Puts the settings and strategies back to their defaults.
  static void Reset();

  // Starts the services; the map world must have its grid.
  void Init();
  // Runs due timed work and queued path requests, and rebuilds the neighbour tree every 0.2 s.
  void FixedUpdate(Fixed64 deltaTime);

  Shared<FunnelVectorField> CreateVectorField(TransientGroup& group, const Shared<Path>& path) const;

  // Settings, shared by all map worlds.
  static PathingEngineType engineType;
  static int32_t initialHeapSize;
  static Fixed64 heightSamplingGranularity;
  static Fixed64 ledgeThreshold;
  static HeightNavigationCapabilities unitsHeightNavigationCapability;

  // Strategies, shared by all map worlds.
  static HeightStrategy heightStrategy;
  static CellConstructionStrategy cellConstruction;
  static VectorFieldOptions vectorFieldOptions;

  Shared<PatrolMaster> patrolMaster;
  Shared<WanderMaster> wanderMaster;
  // These three are set by Init.
  Shared<ICellCostStrategy> cellCostStrategy;
  Shared<BasicMessageBus> messageBus;
  Shared<PathService> pathService;

 private:
  GameApp& _game;
  Fixed64 updateNeighborTimePass;
};

}  // namespace Brask
