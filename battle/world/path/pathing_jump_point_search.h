// Jump-point search: A* over only those cells at which a route has reason to turn.
#pragma once

#include <cstdint>

#include "battle/world/path/pathing_astar.h"

namespace Brask {

// Needs diagonal moves, and pays no heed to the costs of the cells that it jumps over.
class PathingJumpPointSearch : public PathingAStar {
 public:
  using PathingAStar::PathingAStar;

  void ValidateRequest(PathRequestBase& request) const override;

 protected:
  void GetWalkableSuccessors(const Cell& current, CellArray& successorArray) override;

 private:
  void PruneNeighbours(const Cell& current, VectorXZ direction);
  void PruneDiagonal(const Cell& current, VectorXZ direction);
  void PruneStraight(const Cell& current, VectorXZ direction);
  bool TryNeighbour(const Cell& current, VectorXZ offset);

  Ptr<Cell> Jump(const Cell& current, VectorXZ direction) const;
  bool HasForcedNeighbour(const Cell& cell, VectorXZ direction) const;
  bool IsBlocked(const Cell& cell, VectorXZ offset) const;
  bool CanEnter(Ptr<Cell> cell, const Cell& from) const;

  CellArray _neighbours{8};
};

}  // namespace Brask
