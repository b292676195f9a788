// The navigation grid of one battle map.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "battle/world/grid/cell_matrix.h"

namespace Brask {

// A part of the grid that remembers when a cell in it last changed, so that units near it replan.
struct GridSection {
  RectangleXZ bounds;
  Fixed64 lastChanged = Fixed64(-1);  // Game time.

  void Touch(Fixed64 nowTime) { lastChanged = nowTime; }
};

// One of the four outer edges of the grid.
struct Perimeter {
  Perimeter(const Fixed64Vector3& edgeVector, Fixed64 edge, Fixed64 edgeMid)
      : edge(edge), edgeMid(edgeMid), edgeVector(edgeVector) {}

  // A point on the centre line of the border cells.
  Fixed64Vector3 GetPoint(Fixed64 otherAxis) const;
  Fixed64Vector3 GetPoint(const Fixed64Vector3& refPoint) const;
  void SetPerpendiculars(const Perimeter& perpOne, const Perimeter& perpTwo, Fixed64 step);

  Fixed64 edge;               // The coordinate of the outer line.
  Fixed64 edgeMid;            // The coordinate of the border cells' centres.
  Fixed64Vector3 edgeVector;  // Points outward.
  Fixed64Vector3 insideCornerOne;
  Fixed64Vector3 insideCornerTwo;
  Fixed64Vector3 outsideCornerOne;
  Fixed64Vector3 outsideCornerTwo;
  Ptr<const Perimeter> perpendicularOne;
  Ptr<const Perimeter> perpendicularTwo;
};

// The cells with their sections and edges. `GridBuilder` makes one.
class GridMap {
 public:
  using CellAction = std::function<void(Cell&)>;

  GridMap(GameApp& game, std::unique_ptr<CellMatrix> matrix, std::vector<GridSection> gridSections);
  // For a grid that belongs to no battle and so keeps its own clock.
  GridMap(std::unique_ptr<GameApp> game, std::unique_ptr<CellMatrix> matrix, std::vector<GridSection> gridSections);
  GridMap(const GridMap&) = delete;
  GridMap& operator=(const GridMap&) = delete;
  ~GridMap();

  const Fixed64Vector3& origin() const { return _cellMatrix->origin(); }
  int32_t sizeX() const { return _cellMatrix->columns(); }
  int32_t sizeZ() const { return _cellMatrix->rows(); }
  Fixed64 cellSize() const { return _cellMatrix->cellSize(); }
  const Fixed64Bounds& bounds() const { return _cellMatrix->bounds(); }
  CellMatrix& cellMatrix() const { return *_cellMatrix; }
  const std::vector<GridSection>& gridSections() const { return _gridSections; }
  const Perimeter& left() const { return _left; }
  const Perimeter& right() const { return _right; }
  const Perimeter& top() const { return _top; }
  const Perimeter& bottom() const { return _bottom; }

  Ptr<Cell> GetCell(const Fixed64Vector3& position, bool adjustToBounds = false) const {
    return _cellMatrix->GetCell(position, adjustToBounds);
  }
  Ptr<Cell> GetCell(int32_t xIndex, int32_t zIndex) const { return (*_cellMatrix)(xIndex, zIndex); }
  bool Contains(const Fixed64Vector3& pos) const { return _cellMatrix->Contains(pos); }

  // These append the cells of a box: those whose centres it reaches, or else all that it overlaps.
  void GetCellRange(const Fixed64Vector3& position, Fixed64 radius, std::vector<Ptr<Cell>>& result) const;
  void GetCellRange(const Fixed64Vector3& position, Fixed64 radiusX, Fixed64 radiusZ, bool requireCenterCell,
                    std::vector<Ptr<Cell>>& result) const;
  void GetCoveredCells(const Fixed64Bounds& box, std::vector<Ptr<Cell>>& result) const;

  // These visit the cells whose centres a box reaches.
  void Apply(const Fixed64Vector3& position, Fixed64 radius, const CellAction& act) const;
  void Apply(const Fixed64Vector3& position, Fixed64 radiusX, Fixed64 radiusZ, const CellAction& act) const;
  void Apply(const Fixed64Bounds& box, const CellAction& act) const;

  void GetSections(const Fixed64Bounds& b, std::vector<Ptr<GridSection>>& result);
  void TouchSections(const Fixed64Vector3& position);
  void TouchSections(const Fixed64Bounds& b);
  void TouchSections(const MatrixBounds& b);
  // Also moves `pos` to the origin's height.
  bool HasSectionsChangedSince(Fixed64Vector3& pos, Fixed64 time) const;

  void GetConcentricNeighbours(const Cell& center, int32_t cellDistance, CellArray& array) const;
  Ptr<Cell> GetNeighbour(const Cell& cell, int32_t dx, int32_t dz) const {
    return GetCell(cell.matrixPosX + dx, cell.matrixPosZ + dz);
  }
  bool TryGetWalkableNeighbour(const Cell& cell, int32_t dx, int32_t dz, const IUnitProperties& unitProps,
                               Ptr<Cell>& neighbour) const;

  // `perimeter` is the outward direction of an edge. Adjusting moves `position` itself onto the border cells.
  Ptr<Cell> GetNearestWalkablePerimeterCell(Fixed64Vector3& position, const Fixed64Vector3& perimeter,
                                            const IUnitProperties& unitProps, bool adjustPositionToPerimiter) const;
  Fixed64 GetPerimeterEdge(const Fixed64Vector3& perimeter, bool mid) const;
  // These look along a left or right (X) and a top or bottom (Z) border, alternately to either side.
  Ptr<Cell> TraversePerimeterX(const Cell& cell, int32_t step, const IUnitProperties& unitProps) const;
  Ptr<Cell> TraversePerimeterZ(const Cell& cell, int32_t step, const IUnitProperties& unitProps) const;

 private:
  Perimeter MakePerimeter(const Fixed64Vector3& direction) const;
  void MoveOntoPerimeter(Fixed64Vector3& position, const Fixed64Vector3& perimeter) const;
  Ptr<Cell> Traverse(const Cell& cell, VectorXZ along, int32_t step, const IUnitProperties& unitProps) const;
  template <class Predicate>
  void TouchSectionsWhere(Predicate isTouched);

  std::unique_ptr<GameApp> _ownGame;
  GameApp& _game;
  std::unique_ptr<CellMatrix> _cellMatrix;
  std::vector<GridSection> _gridSections;
  Perimeter _left;
  Perimeter _right;
  Perimeter _top;
  Perimeter _bottom;
};

}  // namespace Brask
