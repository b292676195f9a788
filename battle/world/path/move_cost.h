// What a search pays for a move and for entering a cell, and how it estimates the rest of the way.
#pragma once

#include <cstdint>

#include "core/math/fixed64.h"
#include "core/math/fixed64_vector3.h"

namespace Brask {

class Cell;
class IUnitProperties;

// The extra cost of entering a cell.
class ICellCostStrategy {
 public:
  virtual ~ICellCostStrategy() = default;
  virtual int32_t GetCellCost(const Cell& cell, const IUnitProperties& unitProperties) const = 0;
};

// The cell's own cost, the same for every unit.
class DefaultCellCostStrategy final : public ICellCostStrategy {
 public:
  int32_t GetCellCost(const Cell& cell, const IUnitProperties& unitProperties) const override;
};

// Names the move costs that a debug view can choose from.
enum class CostProviderType { Diagonal, Euclidean, Cardinal, Manhattan };

// The cost of moving between two points.
class IMoveCost {
 public:
  virtual ~IMoveCost() = default;
  // The cost of one map unit along an axis.
  virtual int32_t baseMoveCost() const = 0;
  virtual int32_t GetMoveCost(const Fixed64Vector3& current, const Fixed64Vector3& other) const = 0;
  virtual int32_t GetHeuristic(const Fixed64Vector3& current, const Fixed64Vector3& goal) const = 0;
};

// A diagonal move costs as much as a straight one.
class MoveCostBase : public IMoveCost {
 public:
  explicit MoveCostBase(int32_t cellMoveCost) : _cellMoveCost(cellMoveCost) {}

  int32_t baseMoveCost() const final { return _cellMoveCost; }
  int32_t GetMoveCost(const Fixed64Vector3& current, const Fixed64Vector3& other) const override;

 protected:
  int32_t _cellMoveCost;
};

// A diagonal move costs the square root of two times as much, rounded down.
class MoveCostDiagonalBase : public MoveCostBase {
 public:
  explicit MoveCostDiagonalBase(int32_t cellMoveCost);

  int32_t GetMoveCost(const Fixed64Vector3& current, const Fixed64Vector3& other) const override;

 protected:
  int32_t _cellDiagonalMoveCost;
};

// The sum of the distances along the axes.
class ManhattanDistance final : public MoveCostBase {
 public:
  using MoveCostBase::MoveCostBase;
  int32_t GetMoveCost(const Fixed64Vector3& current, const Fixed64Vector3& other) const override;
  int32_t GetHeuristic(const Fixed64Vector3& current, const Fixed64Vector3& goal) const override;
};

// The longer of the two distances on the ground.
class DiagonalDistanceUniform final : public MoveCostBase {
 public:
  using MoveCostBase::MoveCostBase;
  int32_t GetHeuristic(const Fixed64Vector3& current, const Fixed64Vector3& goal) const override;
};

// Diagonal as far as that helps, then straight. Battles use this one.
class DiagonalDistance final : public MoveCostDiagonalBase {
 public:
  using MoveCostDiagonalBase::MoveCostDiagonalBase;
  int32_t GetHeuristic(const Fixed64Vector3& current, const Fixed64Vector3& goal) const override;
};

// Like `DiagonalDistance`, but its estimate is in map units, not scaled by the move cost.
class CardinalDistance final : public MoveCostDiagonalBase {
 public:
  using MoveCostDiagonalBase::MoveCostDiagonalBase;
  int32_t GetHeuristic(const Fixed64Vector3& current, const Fixed64Vector3& goal) const override;
};

// The straight line.
class EuclideanDistance final : public MoveCostDiagonalBase {
 public:
  using MoveCostDiagonalBase::MoveCostDiagonalBase;
  int32_t GetMoveCost(const Fixed64Vector3& current, const Fixed64Vector3& other) const override;
  int32_t GetHeuristic(const Fixed64Vector3& current, const Fixed64Vector3& goal) const override;
};

}  // namespace Brask
