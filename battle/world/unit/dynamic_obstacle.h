// The footprint of a unit on the navigation grid, which path finding routes other units around.
#pragma once

#include "battle/world/container/component_base.h"
#include "battle/world/container/matrix.h"
#include "battle/world/grid/cell.h"
#include "battle/world/map/message_bus.h"
#include "core/math/fixed64_bounds.h"
#include "core/math/vec3_ref.h"

namespace Brask {

class GridMap;

// Tells the obstacles inside `gridBounds` that their grid has come or gone.
struct GridStatusMessage {
  enum class StatusCode { InitializationComplete = 0, DisableComplete = 1 };

  Fixed64Bounds gridBounds;
  StatusCode status = StatusCode::InitializationComplete;
};

// Decides when a footprint is marked and freed. It marks nothing until it is switched on or moves.
class DynamicObstacleBase : public ComponentBase, public IDynamicObstacle, public IHandleMessage<GridStatusMessage> {
 public:
  enum class UpdateMode { OnInterval = 0, OnRequest = 1 };

  void Awake() override { isVelocityEnabled = true; }
  void OnStartAndEnable() override { _oldPosition = position(); }

  // The attributes that the obstacle lets through.
  AttributeMask exceptionsMask() const override { return _exceptionsMask; }
  void SetExceptionsMask(AttributeMask mask) { _exceptionsMask = mask; }

  const Vec3Ref& position() const;
  Fixed64Vector3 GetVelocity() const;

  void ActivateUpdates() { Toggle(true); }
  void Toggle(bool active);
  // In OnInterval mode, follows a unit that has moved.
  void ExecuteUpdate(Fixed64 deltaTime);
  void OnRemove();
  void DisableInternal() { UpdateCells(false); }
  void Handle(GridStatusMessage& message) override;

  UpdateMode updateMode = UpdateMode::OnInterval;
  Fixed64 velocityPredictionFactor = 1;  // The footprint reaches this many seconds ahead.
  bool resolveVelocityFromParent = false;
  bool stopUpdatingIfStationary = false;
  Fixed64 stationaryThresholdSeconds = 5;
  bool useGridObstacleSensitivity = true;
  Fixed64 customSensitivity;
  bool causesReplanning = true;
  bool isVelocityEnabled = false;

 protected:
  virtual void UpdateCells(bool block) = 0;

 private:
  Vec3Ref _oldPosition{Fixed64Vector3::MaxValue};
  AttributeMask _exceptionsMask;
};

// An axis-aligned box of the given full size around the unit.
class DynamicObstacle final : public DynamicObstacleBase {
 public:
  DynamicObstacle(Fixed64 boundsXSize, Fixed64 boundsZSize) : _boundsXSize(boundsXSize), _boundsZSize(boundsZSize) {}

 private:
  void UpdateCells(bool block) override;
  MatrixBounds CoverageOn(const GridMap& grid) const;
  void ChangeCoverage(GridMap& grid, const MatrixBounds& coverage);

  Fixed64 _boundsXSize;
  Fixed64 _boundsZSize;
  Shared<GridMap> _lastGrid;
  MatrixBounds _coverage = MatrixBounds::nullBounds;  // The cells of `_lastGrid` that hold this obstacle.
};

}  // namespace Brask
