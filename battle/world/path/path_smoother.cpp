/*
 * Reduces the chain of predecessors behind a goal cell to the points where it turns, then removes
 * turns that a straight walk can skip. A walk is tested by laying a strip as wide as the unit
 * between two points and checking, column by column, the cells it touches. The list of points runs
 * from the end to the start throughout, which is also the order in which a path is pushed. It
 * holds pointers into the cells and the request, so both must stay in place until the path is
 * built.
 */
#include "battle/world/path/path_smoother.h"

#include <algorithm>

#include "battle/world/grid/grid_map.h"
#include "battle/world/unit/unit_properties.h"
#include "core/math/fixed_math.h"

namespace Brask {
namespace {

// The strip that a circle sweeps from p1 to p2 (p1.x <= p2.x): two tangents along it, relative to the grid's start,
// and two secants across its ends, in world coordinates.
class Tangents {
 public:
  Tangents(const Fixed64Vector3& p1, const Fixed64Vector3& p2, Fixed64 circleRadius, const CellMatrix& matrix) {
    const Fixed64 dx = p2.x - p1.x;
    const Fixed64 dz = p2.z - p1.z;
    isFalling = dz < Fixed64::Zero;
    // A strip this steep has no usable slope, so the lines stay unset; callers must check
    // `isVertical` before they use the tangents.
    isVertical = Fixed64::Abs(dx) < kVerticalWidth;
    if (isVertical) return;

    _alpha = dz / dx;
    // The secants are perpendicular to the strip. For a level strip they would be vertical, so a
    // very steep slope stands in for them.
    _alphaSec = dz == Fixed64::Zero ? kVerticalSlope : -dx / dz;

    const Fixed64Vector3& lowEnd = isFalling ? p2 : p1;
    const Fixed64Vector3& highEnd = isFalling ? p1 : p2;
    _betaSecLow = lowEnd.z - _alphaSec * lowEnd.x;
    _betaSecHigh = highEnd.z - _alphaSec * highEnd.x;

    // As dx is positive here, the normal points towards higher z, which makes `high` the upper
    // tangent. For a level strip the tangents lie at z plus and minus the radius.
    const Fixed64Vector3 normal = Fixed64Vector3(-dz, Fixed64::Zero, dx).Normalized() * circleRadius;
    const Fixed64Vector3 high = p1 - matrix.start() + normal;
    const Fixed64Vector3 low = p1 - matrix.start() - normal;
    _betaTanHigh = high.z - _alpha * high.x;
    _betaTanLow = low.z - _alpha * low.x;
  }

  Fixed64 LowTangent(Fixed64 x) const { return _alpha * x + _betaTanLow; }
  Fixed64 HighTangent(Fixed64 x) const { return _alpha * x + _betaTanHigh; }
  bool IsOutsideSecants(const Fixed64Vector3& p) const {
    // The secants are ordered by z, not by travel, so the same test holds for rising and falling
    // strips.
    return !isVertical && (_alphaSec * p.x + _betaSecLow > p.z || _alphaSec * p.x + _betaSecHigh < p.z);
  }

  bool isFalling;
  bool isVertical;

 private:
  static constexpr Fixed64 kVerticalWidth = Fixed64::FromRaw(0xA7C5);  // 0.00001
  static constexpr Fixed64 kVerticalSlope = Fixed64(-1000000);

  Fixed64 _alpha;
  Fixed64 _alphaSec;
  Fixed64 _betaTanHigh;
  Fixed64 _betaTanLow;
  Fixed64 _betaSecLow;
  Fixed64 _betaSecHigh;
};

struct RowRange {
  int32_t min;
  int32_t max;
};

// One end of the strip: the point, and the cell one radius beyond it along x.
struct StripEnd {
  const Fixed64Vector3& point;
  const Cell& cell;
};

// The rows of the two ends, widened by the whole cells by which the circle overhangs them.
RowRange RowLimits(const StripEnd& low, const StripEnd& high, Fixed64 radius, const CellMatrix& matrix) {
  const Fixed64 half = matrix.cellSize() * Fixed64::Half;
  const auto overhang = [&](Fixed64 offset) {
    // `half - offset` is the distance from the point to the cell's edge. With cells of size 1, a
    // radius of 0.8 and a point at the centre, 0.8 - 0.5 = 0.3 sticks out, which rounds up to one
    // more row.
    return std::max(0, FixedMath::CeilToInt((radius - (half - offset)) / matrix.cellSize()));
  };
  return {std::max(0, low.cell.matrixPosZ - overhang(low.cell.position->z - low.point.z)),
          std::min(matrix.rows() - 1, high.cell.matrixPosZ + overhang(high.point.z - high.cell.position->z))};
}

// The rows that the strip covers in the column that starts at `xLow`.
RowRange RowsOfColumn(const Tangents& strip, Fixed64 xLow, Fixed64 xHigh, RowRange limits, Fixed64 cellSize) {
  // The lowest and highest z within a column lie on opposite edges, and which is which depends on
  // the slope. With cells of size 1 and tangents z = x - 0.7 and z = x + 0.7, the column from 2 to
  // 3 covers 1.3 to 3.7, so rows 1 to 3.
  const Fixed64 bottom = strip.LowTangent(strip.isFalling ? xHigh : xLow);
  const Fixed64 top = strip.HighTangent(strip.isFalling ? xLow : xHigh);
  return {std::max((bottom / cellSize).AsInt(), limits.min), std::min((top / cellSize).AsInt(), limits.max)};
}

}  // namespace

Shared<Path> PathSmoother::Smooth(Ptr<const GridMap> grid, const Cell& goal, int32_t /*maxPathLength*/,
                                  const SegmentRequest& request, const ICellCostStrategy& costStrategy) {
  CollectTurns(goal, request);
  if (grid && !request.pathFinderOptions().preventDiagonalMoves)
    DropSkippedTurns(request.requesterProperties(), grid->cellMatrix(), costStrategy);

  Shared<Path> path = MakeShared<Path>(Count(_points));
  for (const Vec3Ref* point : _points) path->Push(PathNode::Position(*point));
  return path;
}

// A cell is kept when the step to its predecessor differs from the step before. For the chain
// (0,0), (1,0), (2,1), (3,2), walked from its end, (3,2) and (1,0) are kept; the start has no
// predecessor and is added separately.
void PathSmoother::CollectTurns(const Cell& goal, const SegmentRequest& request) {
  _points.clear();
  Fixed64Vector3 direction;
  for (const Cell* cell = &goal; cell->predecessor; cell = cell->predecessor.get()) {
    const Fixed64Vector3 step = *cell->predecessor->position - *cell->position;
    if (step == direction) continue;
    _points.push_back(&cell->position);
    direction = step;
  }

  // A goal without a predecessor is itself the start of the chain and leaves the list empty, so a
  // slot is made for the end point.
  if (_points.empty()) _points.emplace_back();
  // The path ends at the exact point asked for, not at the centre of its cell.
  _points.front() = &request.to;
  // A chain without a turn keeps the cell before its goal, in case the exact end points do not see each other.
  if (_points.size() == 1 && goal.predecessor) _points.push_back(&goal.predecessor->position);
  _points.push_back(&request.from);
}

void PathSmoother::DropSkippedTurns(const IUnitProperties& unitProps, const CellMatrix& matrix,
                                    const ICellCostStrategy& costStrategy) {
  // From each anchor, turns are dropped until the first one that cannot be skipped, which becomes
  // the next anchor. With points 3 (start) to 0 (end), if 3 reaches 1 but not 0, only 2 goes.
  // Index 0 is never dropped.
  for (int32_t anchor = Count(_points) - 1; anchor >= 2;) {
    int32_t next = anchor - 1;
    while (next >= 1 && CanReducePath(**_points[anchor], **_points[next - 1], unitProps, matrix, costStrategy))
      _points[next--] = nullptr;
    anchor = next;
  }
  // Erased only now, because the loop relies on stable indices.
  std::erase(_points, nullptr);
}

bool PathSmoother::CanReducePath(const Fixed64Vector3& from, const Fixed64Vector3& to, const IUnitProperties& unitProps,
                                 const CellMatrix& matrix, const ICellCostStrategy& costStrategy) {
  const Ptr<Cell> fromCell = matrix.GetCell(from, false);
  const Fixed64Vector3& p1 = to.x < from.x ? to : from;
  const Fixed64Vector3& p2 = to.x < from.x ? from : to;
  const Fixed64 radius = unitProps.radius();
  const AttributeMask mask = unitProps.attributes();
  const Tangents strip(p1, p2, radius, matrix);

  const auto costAt = [&](const Fixed64Vector3& point) {
    return costStrategy.GetCellCost(*matrix.GetCell(point, true), unitProps);
  };
  // The cheaper end sets the limit: with ends that cost 0 and 5, a cell that costs 1 already stops
  // the shortcut.
  const int32_t costLimit = std::min(costAt(p1), costAt(p2));
  // Every cell is judged from the cell of `from`, not from its neighbour in the strip. A dear cell
  // is tolerated if its centre lies beyond the ends of the strip, but an unwalkable one is not.
  const auto isPassable = [&](const Cell& cell) {
    if (!cell.IsWalkableFrom(*fromCell, mask)) return false;
    return costStrategy.GetCellCost(cell, unitProps) <= costLimit || strip.IsOutsideSecants(*cell.position);
  };

  // The end cells lie one radius further out, so that the columns also cover the circle around
  // each end.
  const StripEnd first{p1, *matrix.GetCell({p1.x - radius, p1.y, p1.z}, true)};
  const StripEnd last{p2, *matrix.GetCell({p2.x + radius, p2.y, p2.z}, true)};
  const RowRange limits =
      strip.isFalling ? RowLimits(last, first, radius, matrix) : RowLimits(first, last, radius, matrix);
  const RowRange endRows{std::min(first.cell.matrixPosZ, last.cell.matrixPosZ),
                         std::max(first.cell.matrixPosZ, last.cell.matrixPosZ)};

  const Fixed64 cellSize = matrix.cellSize();
  // Relative to the grid's start, like the tangents that are evaluated at these column edges.
  const Fixed64 firstCenter = first.cell.position->x - matrix.start().x;
  Fixed64 xLow = firstCenter - cellSize * Fixed64::Half;
  Fixed64 xHigh = firstCenter + cellSize * Fixed64::Half;
  for (int32_t column = first.cell.matrixPosX; column <= last.cell.matrixPosX; ++column) {
    const RowRange rows = strip.isVertical ? endRows : RowsOfColumn(strip, xLow, xHigh, limits, cellSize);
    for (int32_t row = rows.min; row <= rows.max; ++row) {
      if (!isPassable(*matrix(column, row))) return false;
    }
    xLow = xHigh;
    xHigh += cellSize;
  }
  return true;
}

}  // namespace Brask
