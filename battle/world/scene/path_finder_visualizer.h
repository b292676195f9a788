// The debug view of a path search.
#pragma once

#include <vector>

#include "battle/world/path/pathing_engine.h"
#include "battle/world/unit/unit_facade.h"
#include "platform/scene/scene_object.h"

namespace Brask {

// Clicks on the terrain set the start and the end, and the space bar searches. The search keeps its state on the
// grid's cells, so nothing else may search that grid meanwhile.
class PathFinderVisualizer : public Engine::Component, public INeedPath {
 public:
  enum class CostDiplay { None, MoveCost, Heuristics, Total };

  // An engine whose search can be watched.
  class IVisualizedPathEngine {
   public:
    virtual ~IVisualizedPathEngine() = default;
    virtual const std::vector<Cell*>& expandedSet() const = 0;
    virtual Ptr<Cell> currentNode() const = 0;
    virtual void Reset() = 0;
    virtual void Search(const Shared<PathRequestBase>& request) = 0;
  };

  // The unit's map world must outlive this component's updates.
  void Init(IUnitFacade& unitFacade);
  void ConsumePathResult(const Shared<PathResult>& result) override;

  PathingEngineType engineType = PathingEngineType::Astar;
  CostProviderType moveCost = CostProviderType::Diagonal;
  int32_t initialHeapSize = 100;
  Engine::Handle<Engine::SceneObject> unit;
  CostDiplay costInfo = CostDiplay::None;
  bool stepByStep = true;
  bool showInstructions = true;

 protected:
  void OnUpdate() override;
  void OnPhase(Engine::Phase phase) override;

 private:
  void DrawSearch() const;
  void DrawCosts() const;
  int32_t ShownCost(const Cell& cell) const;

  Engine::Transient<Shared<IVisualizedPathEngine>> _engine;
  Engine::Transient<Shared<BasicPathRequest>> _req;
  Engine::Vec3 _gizmoSize;
};

}  // namespace Brask
