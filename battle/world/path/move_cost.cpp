/*
 * Turns the offset between two positions into whole-number costs for path search: GetMoveCost
 * prices a move and GetHeuristic estimates the way to the goal. The formulas work on absolute axis
 * distances, so direction does not matter, and round once at the end. They differ in how they
 * combine x and z; height is added on top, except in the Euclidean one, where it is part of the
 * length.
 */
#include "battle/world/path/move_cost.h"

#include <algorithm>

#include "battle/world/grid/cell.h"
#include "battle/world/grid/consts.h"
#include "core/math/fixed_math.h"

namespace Brask {
namespace {

using FixedMath::RoundToInt;

Fixed64Vector3 AxisDistances(const Fixed64Vector3& a, const Fixed64Vector3& b) { return Fixed64Vector3::Abs(a - b); }

}  // namespace

int32_t DefaultCellCostStrategy::GetCellCost(const Cell& cell, const IUnitProperties& /*unitProperties*/) const {
  return cell.cost;
}

int32_t MoveCostBase::GetMoveCost(const Fixed64Vector3& current, const Fixed64Vector3& other) const {
  const Fixed64Vector3 d = AxisDistances(current, other);
  // On a straight move one of x and z is zero, so the larger is the distance. With a cell cost of
  // 10, 2 along x and 1 up cost 30.
  return RoundToInt(Fixed64(_cellMoveCost) * (std::max(d.x, d.z) + d.y));
}

MoveCostDiagonalBase::MoveCostDiagonalBase(int32_t cellMoveCost)
    : MoveCostBase(cellMoveCost),
      _cellDiagonalMoveCost(FixedMath::FloorToInt(Consts::SquareRootTwo * Fixed64(cellMoveCost))) {}

int32_t MoveCostDiagonalBase::GetMoveCost(const Fixed64Vector3& current, const Fixed64Vector3& other) const {
  const Fixed64Vector3 d = AxisDistances(current, other);
  if (d.x <= Fixed64::Zero || d.z <= Fixed64::Zero) return MoveCostBase::GetMoveCost(current, other);
  // A move off both axes is taken to be exactly diagonal, so x alone measures it.
  return RoundToInt(d.x * Fixed64(_cellDiagonalMoveCost) + d.y * Fixed64(_cellMoveCost));
}

// Prices a diagonal as two straight moves: 3 by 5 at a cell cost of 10 gives 80.
int32_t ManhattanDistance::GetMoveCost(const Fixed64Vector3& current, const Fixed64Vector3& other) const {
  const Fixed64Vector3 d = AxisDistances(current, other);
  return RoundToInt(Fixed64(_cellMoveCost) * (d.x + d.z + d.y));
}

int32_t ManhattanDistance::GetHeuristic(const Fixed64Vector3& current, const Fixed64Vector3& goal) const {
  return GetMoveCost(current, goal);
}

int32_t DiagonalDistanceUniform::GetHeuristic(const Fixed64Vector3& current, const Fixed64Vector3& goal) const {
  return GetMoveCost(current, goal);
}

int32_t DiagonalDistance::GetHeuristic(const Fixed64Vector3& current, const Fixed64Vector3& goal) const {
  const Fixed64Vector3 d = AxisDistances(current, goal);
  // Negative: each diagonal step replaces two straight ones, which changes the cost by 14 - 20 =
  // -6. For 3 by 5 that is 80 - 18 = 62, the same as 3 diagonal steps at 14 and 2 straight ones at
  // 10.
  const Fixed64 diagonalSaving = Fixed64(_cellDiagonalMoveCost - 2 * _cellMoveCost);
  return RoundToInt(Fixed64(_cellMoveCost) * (d.x + d.z + d.y) + diagonalSaving * std::min(d.x, d.z));
}

int32_t CardinalDistance::GetHeuristic(const Fixed64Vector3& current, const Fixed64Vector3& goal) const {
  const Fixed64Vector3 d = AxisDistances(current, goal);
  const Fixed64 diagonal = std::min(d.x, d.z);
  return RoundToInt(diagonal * Consts::SquareRootTwo + std::max(d.x, d.z) - diagonal + d.y);
}

int32_t EuclideanDistance::GetMoveCost(const Fixed64Vector3& current, const Fixed64Vector3& other) const {
  // A 3 by 4 offset on level ground has length 5, so it costs 50 at a cell cost of 10.
  return RoundToInt(Fixed64(_cellMoveCost) * AxisDistances(current, other).Magnitude());
}

int32_t EuclideanDistance::GetHeuristic(const Fixed64Vector3& current, const Fixed64Vector3& goal) const {
  return GetMoveCost(current, goal);
}

}  // namespace Brask
