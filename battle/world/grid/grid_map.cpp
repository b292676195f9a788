/*
 * Answers questions about one battle map's grid: which cells a box covers, which sections changed
 * lately and where along an edge a unit can stand. The cell matrix turns positions into cells, and
 * this layer adds the four edges and the sections' change times. The edges are computed from the
 * matrix during construction and then linked to each other by pointer. Touching a section stamps
 * it with the game time, and the query for changes compares that stamp with a time the caller
 * gives. The edge search can first move a position onto the border cells and then steps along that
 * border.
 */
#include "battle/world/grid/grid_map.h"

#include <algorithm>
#include <utility>

#include "battle/world/map/game_app.h"
#include "core/math/fixed_math.h"

namespace Brask {

// An edge that faces along x runs along z, so `edgeMid` fixes x and the argument is used as z; for
// the other two edges the roles swap. The height is 0, not the origin's.
Fixed64Vector3 Perimeter::GetPoint(Fixed64 otherAxis) const {
  if (edgeVector.x != Fixed64::Zero) return {edgeMid, Fixed64::Zero, otherAxis};
  return {otherAxis, Fixed64::Zero, edgeMid};
}

// Keeps only the coordinate of `refPoint` that runs along the edge, so the result is its
// projection onto the centre line. It is not clamped to the edge's length.
Fixed64Vector3 Perimeter::GetPoint(const Fixed64Vector3& refPoint) const {
  return GetPoint(edgeVector.x != Fixed64::Zero ? refPoint.z : refPoint.x);
}

// Where two centre lines cross lies the centre of the corner cell, and the outside corner is one
// step further out on both axes. With `edgeMid` -9 on the left, 9 on the top and a step of 2, the
// corners are (-9, 0, 9) and (-11, 0, 11). The neighbours are kept by address, so they must stay
// in place as long as this edge is used.
void Perimeter::SetPerpendiculars(const Perimeter& perpOne, const Perimeter& perpTwo, Fixed64 step) {
  perpendicularOne = &perpOne;
  perpendicularTwo = &perpTwo;
  insideCornerOne = GetPoint(perpOne.edgeMid);
  insideCornerTwo = GetPoint(perpTwo.edgeMid);
  outsideCornerOne = insideCornerOne + (edgeVector + perpOne.edgeVector) * step;
  outsideCornerTwo = insideCornerTwo + (edgeVector + perpTwo.edgeVector) * step;
}

// Members are initialised in the order of their declaration, so `_cellMatrix` must stay declared
// before the edges: `MakePerimeter` reads the origin, the sizes and the cell size from it.
GridMap::GridMap(GameApp& game, std::unique_ptr<CellMatrix> matrix, std::vector<GridSection> gridSections)
    : _game(game),
      _cellMatrix(std::move(matrix)),
      _gridSections(std::move(gridSections)),
      _left(MakePerimeter({-1, 0, 0})),
      _right(MakePerimeter({1, 0, 0})),
      _top(MakePerimeter({0, 0, 1})),
      _bottom(MakePerimeter({0, 0, -1})) {
  // This waits for the constructor's body because each call reads `edgeMid` of two other edges.
  // Seen from above with x to the right and z up, the first neighbour is the one on the right hand
  // when looking outward.
  _left.SetPerpendiculars(_top, _bottom, cellSize());
  _right.SetPerpendiculars(_bottom, _top, cellSize());
  _top.SetPerpendiculars(_right, _left, cellSize());
  _bottom.SetPerpendiculars(_left, _right, cellSize());
}

// The delegated constructor binds `_game` to the object before ownership moves into `_ownGame`.
// Moving the pointer leaves the object where it is, so the reference stays valid.
GridMap::GridMap(std::unique_ptr<GameApp> game, std::unique_ptr<CellMatrix> matrix,
                 std::vector<GridSection> gridSections)
    : GridMap(*game, std::move(matrix), std::move(gridSections)) {
  _ownGame = std::move(game);
}

GridMap::~GridMap() = default;

// The same radius on both axes selects a square of cells, not a circle.
void GridMap::GetCellRange(const Fixed64Vector3& position, Fixed64 radius, std::vector<Ptr<Cell>>& result) const {
  GetCellRange(position, radius, radius, true, result);
}

void GridMap::GetCellRange(const Fixed64Vector3& position, Fixed64 radiusX, Fixed64 radiusZ, bool requireCenterCell,
                           std::vector<Ptr<Cell>>& result) const {
  // Half a cell is the distance from a cell's border to its centre, so with cell size 2 the box
  // must reach 1 into a cell for it to count. Without that demand the required overlap is 0.
  const Fixed64 overlap = requireCenterCell ? cellSize() * Fixed64::Half : Fixed64::Zero;
  _cellMatrix->GetRange(_cellMatrix->GetMatrixBounds(position, radiusX, radiusZ, overlap, false), result);
}

void GridMap::GetCoveredCells(const Fixed64Bounds& box, std::vector<Ptr<Cell>>& result) const {
  GetCellRange(box.center(), box.extents().x, box.extents().z, false, result);
}

void GridMap::Apply(const Fixed64Vector3& position, Fixed64 radius, const CellAction& act) const {
  Apply(position, radius, radius, act);
}

void GridMap::Apply(const Fixed64Vector3& position, Fixed64 radiusX, Fixed64 radiusZ, const CellAction& act) const {
  const MatrixBounds reached =
      _cellMatrix->GetMatrixBounds(position, radiusX, radiusZ, cellSize() * Fixed64::Half, false);
  _cellMatrix->Apply(reached, [&](Ptr<Cell> cell) { act(*cell); });
}

void GridMap::Apply(const Fixed64Bounds& box, const CellAction& act) const {
  Apply(box.center(), box.extents().x, box.extents().z, act);
}

// Appends without clearing `result`. The pointers lead into `_gridSections`, which is not resized
// after construction, so they hold as long as the map does.
void GridMap::GetSections(const Fixed64Bounds& b, std::vector<Ptr<GridSection>>& result) {
  for (GridSection& section : _gridSections) {
    if (section.bounds.Overlaps(b)) result.emplace_back(&section);
  }
}

template <class Predicate>
void GridMap::TouchSectionsWhere(Predicate isTouched) {
  // The clock is read once, so the sections touched by one change share the same stamp.
  const Fixed64 now = _game._gameTime.GetTimeFixed();
  for (GridSection& section : _gridSections) {
    if (isTouched(section.bounds)) section.Touch(now);
  }
}

void GridMap::TouchSections(const Fixed64Vector3& position) {
  TouchSectionsWhere([&](const RectangleXZ& section) { return section.Contains(position); });
}

void GridMap::TouchSections(const Fixed64Bounds& b) {
  TouchSectionsWhere([&](const RectangleXZ& section) { return section.Overlaps(b); });
}

void GridMap::TouchSections(const MatrixBounds& b) {
  // Column and row numbers count from the matrix's start: at cell size 2, column 3 begins 6 beyond
  // `start.x`.
  const Fixed64Vector3& start = _cellMatrix->start();
  // The size comes from the last column and the first row; when units replan in recorded battles depends on it.
  const RectangleXZ touched(start.x + Fixed64(b.minColumn) * cellSize(), start.z + Fixed64(b.minRow) * cellSize(),
                            Fixed64(b.maxColumn) * cellSize(), Fixed64(b.minRow) * cellSize());
  TouchSectionsWhere([&](const RectangleXZ& section) { return section.Overlaps(touched); });
}

bool GridMap::HasSectionsChangedSince(Fixed64Vector3& pos, Fixed64 time) const {
  pos.y = origin().y;
  return std::any_of(_gridSections.begin(), _gridSections.end(), [&](const GridSection& section) {
    // A change at exactly `time` counts as new. An untouched section still holds -1 and so is not
    // reported for a time of 0 or later.
    return section.lastChanged >= time && section.bounds.Contains(pos);
  });
}

void GridMap::GetConcentricNeighbours(const Cell& center, int32_t cellDistance, CellArray& array) const {
  _cellMatrix->GetConcentricNeighbours(center.matrixPosX, center.matrixPosZ, cellDistance, array);
}

// `neighbour` is written even when the result is false, and is then null or a cell that cannot be
// entered from `cell`. Callers must go by the return value.
bool GridMap::TryGetWalkableNeighbour(const Cell& cell, int32_t dx, int32_t dz, const IUnitProperties& unitProps,
                                      Ptr<Cell>& neighbour) const {
  neighbour = GetNeighbour(cell, dx, dz);
  return neighbour && neighbour->IsWalkableFromWithClearance(cell, unitProps);
}

// Measures from the origin as the grid's centre. With 10 columns of size 2 and the origin at 0,
// the right edge lies at 10 * 1 = 10 and its cell centres at 9 * 1 = 9. The direction scales the
// offset, so it must have length 1; x is tested first, and a zero direction gives 0.
Fixed64 GridMap::GetPerimeterEdge(const Fixed64Vector3& perimeter, bool mid) const {
  const auto offset = [&](Fixed64 direction, int32_t cells) {
    return (direction * Fixed64(mid ? cells - 1 : cells)) * (cellSize() / Fixed64(2));
  };
  if (perimeter.x != Fixed64::Zero) return origin().x + offset(perimeter.x, sizeX());
  if (perimeter.z != Fixed64::Zero) return origin().z + offset(perimeter.z, sizeZ());
  return Fixed64::Zero;
}

Perimeter GridMap::MakePerimeter(const Fixed64Vector3& direction) const {
  return {direction, GetPerimeterEdge(direction, false), GetPerimeterEdge(direction, true)};
}

void GridMap::MoveOntoPerimeter(Fixed64Vector3& position, const Fixed64Vector3& perimeter) const {
  if (perimeter.x != Fixed64::Zero) {
    position.x = GetPerimeterEdge(perimeter, true);
    // Clamping to the centres of the outermost rows keeps the position within the border, at worst
    // in a corner cell.
    position.z = FixedMath::Clamp(position.z, _bottom.edgeMid, _top.edgeMid);
  } else if (perimeter.z != Fixed64::Zero) {
    position.z = GetPerimeterEdge(perimeter, true);
    position.x = FixedMath::Clamp(position.x, _left.edgeMid, _right.edgeMid);
  }
}

Ptr<Cell> GridMap::GetNearestWalkablePerimeterCell(Fixed64Vector3& position, const Fixed64Vector3& perimeter,
                                                   const IUnitProperties& unitProps,
                                                   bool adjustPositionToPerimiter) const {
  if (adjustPositionToPerimiter) MoveOntoPerimeter(position, perimeter);
  const Ptr<Cell> cell = GetCell(position);
  // Without a cell at the position there is nothing to search from, and null is returned. The cell
  // itself has been tested here, so the search starts at step 1.
  if (!cell || cell->IsWalkableWithClearance(unitProps)) return cell;
  return perimeter.x != Fixed64::Zero ? TraversePerimeterX(*cell, 1, unitProps)
                                      : TraversePerimeterZ(*cell, 1, unitProps);
}

// X names the way the edge faces; the walk itself goes across the rows.
Ptr<Cell> GridMap::TraversePerimeterX(const Cell& cell, int32_t step, const IUnitProperties& unitProps) const {
  return Traverse(cell, MatrixDirection::Up, step, unitProps);
}

Ptr<Cell> GridMap::TraversePerimeterZ(const Cell& cell, int32_t step, const IUnitProperties& unitProps) const {
  return Traverse(cell, MatrixDirection::Right, step, unitProps);
}

// Widens the search by one cell at a time and tries the forward side first, which therefore wins a
// tie. A first step above 1 skips the nearer cells.
Ptr<Cell> GridMap::Traverse(const Cell& cell, VectorXZ along, int32_t step, const IUnitProperties& unitProps) const {
  for (;; ++step) {
    const Ptr<Cell> ahead = GetNeighbour(cell, along.x * step, along.z * step);
    if (ahead && ahead->IsWalkableWithClearance(unitProps)) return ahead;
    const Ptr<Cell> behind = GetNeighbour(cell, -along.x * step, -along.z * step);
    if (behind && behind->IsWalkableWithClearance(unitProps)) return behind;
    // Only running out of cells on both sides ends the search; a blocked cell does not. From index
    // 2 on a border of 10, the backward side ends at step 3, while the forward side is tried up to
    // step 7.
    if (!ahead && !behind) return nullptr;
  }
}

}  // namespace Brask
