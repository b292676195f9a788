// Turns a chain of cells into a path of few straight legs.
#pragma once

#include <cstdint>
#include <vector>

#include "battle/world/path/move_cost.h"
#include "battle/world/path/segment_request.h"

namespace Brask {

class CellMatrix;
class GridMap;

// Builds a segment's path from the predecessors of its goal.
class ISmoothPaths {
 public:
  virtual ~ISmoothPaths() = default;
  virtual Shared<Path> Smooth(Ptr<const GridMap> grid, const Cell& goal, int32_t maxPathLength,
                              const SegmentRequest& request, const ICellCostStrategy& costStrategy) = 0;
};

// Keeps the turns of the chain, then drops those that the unit can walk straight past.
class PathSmoother final : public ISmoothPaths {
 public:
  Shared<Path> Smooth(Ptr<const GridMap> grid, const Cell& goal, int32_t maxPathLength, const SegmentRequest& request,
                      const ICellCostStrategy& costStrategy) override;

  // Whether the strip that the unit sweeps between two points is walkable and nowhere dearer than at either end.
  // `from` must lie in the grid.
  static bool CanReducePath(const Fixed64Vector3& from, const Fixed64Vector3& to, const IUnitProperties& unitProps,
                            const CellMatrix& matrix, const ICellCostStrategy& costStrategy);

 private:
  void CollectTurns(const Cell& goal, const SegmentRequest& request);
  void DropSkippedTurns(const IUnitProperties& unitProps, const CellMatrix& matrix,
                        const ICellCostStrategy& costStrategy);

  std::vector<const Vec3Ref*> _points;  // Scratch, from the end back to the start; null once dropped.
};

}  // namespace Brask
