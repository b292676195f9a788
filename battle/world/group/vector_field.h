// The flow field by which a group's members follow one path.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "battle/world/container/plane_geometry.h"
#include "battle/world/path/path.h"
#include "core/base/checked.h"
#include "core/math/fixed64_vector3.h"

namespace Brask {

class Cell;
class GridMap;
class TransientGroup;
class UnitFacade;

// The settings shared by all vector fields.
struct VectorFieldOptions {
  bool builtInContainment = true;  // Cells beyond the grid's edge count as blocked.
  Fixed64 updateInterval = Fixed64::FromFloat(0.5f);
  Fixed64 obstacleStrengthFactor = 10;  // The length of the directions next to obstacles.
  Fixed64 funnelWidth = 20;             // Half the width of the corridor around the path.
};

// The way to go from one cell; zero where the field has none.
struct VectorFieldCell {
  PlaneVector direction;
};

// Marches outward from the path's destination through a corridor around the path, gives each cell that it reaches
// a direction, and smooths those of open cells. The destination's own cell has no direction.
class FunnelVectorField {
 public:
  using CellRenderer = std::function<void(const GridMap&, const Cell&, const VectorFieldCell&)>;

  FunnelVectorField(TransientGroup& fieldGroup, Shared<Path> path, const VectorFieldOptions& options);

  void Initialize() { GenerateFunnelVectorField(); }
  void SetNewPath(const Shared<Path>& path);
  void ResetField();
  // Drops the next node once the model unit has come near the path ahead.
  void ExecuteUpdate(Fixed64 deltaTime);

  const Shared<Path>& currentPath() const { return _currentPath; }
  // The last and the next node; none for an empty path.
  Vec3Ref destination() const;
  Vec3Ref nextNodePosition() const;
  bool isOnFinalApproach() const { return _onFinalApproach; }

  VectorFieldCell GetFieldCellAtPos(const Cell& cell) const;
  // The direction before smoothing, at a cell's centre.
  PlaneVector GetFastMarchedCellAtPos(const Fixed64Vector3& position) const;
  // Shows each cell of the field, in the order of the march.
  void DebugRender(const CellRenderer& render) const;

  TransientGroup& group;

 private:
  struct CellState {
    bool marched = false;
    PlaneVector raw;
    VectorFieldCell smoothed;
  };

  void GenerateFunnelVectorField();
  void StartFastMarchingMethod();
  void FunnelMethod(const Cell& current, const Cell& destinationCell);
  void SmoothFields();
  void GetWalkableCellNeighbours(const Cell& cell, std::vector<const Cell*>& neighbours) const;
  // False when the cell touches an obstacle.
  bool GetCellNeighboursAndUnwalkability(const Cell& cell, std::vector<const Cell*>& neighbours) const;
  bool CanStep(const Cell& from, const Cell& to) const;
  void PopPathNode();
  bool HasNodes() const { return _currentPath && _currentPath->count() > 0; }
  size_t SlotOf(const Cell& cell) const;

  Fixed64 _funnelWidthSqr;
  Fixed64 _obstacleStrengthFactor;
  bool _builtInContainment;
  const UnitFacade& _unitProperties;
  bool _allowCornerCutting;
  bool _allowDiagonals;
  bool _announceAllNodes;
  bool _onFinalApproach = false;
  Shared<Path> _currentPath;
  Fixed64Vector3 _destination;
  Shared<GridMap> _grid;
  int32_t _currentPathStep = 0;  // The node that ends the segment which the march is on.

  std::vector<CellState> _cells;            // One for each cell of the grid.
  std::vector<const Cell*> _directedCells;  // In the order of the march.
  std::vector<const Cell*> _openSet;
  std::vector<const Cell*> _tempWalkableNeighbours;
  std::vector<const Cell*> _extraTempWalkableNeighbours;
};

using IVectorField = FunnelVectorField;

}  // namespace Brask
