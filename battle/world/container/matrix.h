// A two-dimensional array addressed by column and row, and rectangles of its indexes.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "battle/world/container/dynamic_array.h"
#include "core/base/error.h"
#include "core/base/format.h"

namespace Brask {

// A rectangle of matrix indexes; all four limits are inclusive.
struct MatrixBounds {
  int32_t minColumn = 0;
  int32_t minRow = 0;
  int32_t maxColumn = 0;
  int32_t maxRow = 0;

  // Defined below the struct, because the type is still incomplete here and cannot yet have a
  // constant of itself.
  static const MatrixBounds nullBounds;

  // One inverted axis is enough. A default-constructed value is not empty: it covers the single
  // cell [0, 0].
  constexpr bool isEmpty() const { return minColumn > maxColumn || minRow > maxRow; }
  // The limits are inclusive, hence the 1: columns 2 to 4 make 4 + 1 - 2 = 3.
  constexpr int32_t columns() const { return maxColumn + 1 - minColumn; }
  constexpr int32_t rows() const { return maxRow + 1 - minRow; }

  constexpr bool Contains(int32_t column, int32_t row) const {
    return column >= minColumn && column <= maxColumn && row >= minRow && row <= maxRow;
  }
  // Two opposite corners settle it for an upright rectangle. The corners are tested as given, so
  // `other` should not be empty.
  constexpr bool Contains(const MatrixBounds& other) const {
    return Contains(other.minColumn, other.minRow) && Contains(other.maxColumn, other.maxRow);
  }

  constexpr int32_t AdjustColumnToBounds(int32_t column) const {
    return column < minColumn ? minColumn : std::min(column, maxColumn);
  }
  constexpr int32_t AdjustRowToBounds(int32_t row) const { return row < minRow ? minRow : std::min(row, maxRow); }

  // Counted column by column; -1 outside.
  constexpr int32_t IndexOf(int32_t column, int32_t row) const {
    // With columns 2 to 4 and rows 1 to 3, [3, 2] gives (3 - 2) * 3 + (2 - 1) = 4.
    return Contains(column, row) ? (column - minColumn) * rows() + (row - minRow) : -1;
  }

  static constexpr MatrixBounds Combine(const MatrixBounds& first, const MatrixBounds& second) {
    // An empty operand must not reach the min and max below: the -1 limits of `nullBounds` would
    // stretch the result to column and row -1.
    if (first.isEmpty()) return second;
    if (second.isEmpty()) return first;
    return {std::min(first.minColumn, second.minColumn), std::min(first.minRow, second.minRow),
            std::max(first.maxColumn, second.maxColumn), std::max(first.maxRow, second.maxRow)};
  }

  std::string ToString() const {
    return Format("xmin: {0}, zmin: {1}, xmax: {2}, zmax: {3}", minColumn, minRow, maxColumn, maxRow);
  }

  bool operator==(const MatrixBounds&) const = default;
};

// Each maximum is one below its minimum, so `isEmpty` holds and `columns` and `rows` both give 0.
inline constexpr MatrixBounds MatrixBounds::nullBounds{-1, -1, -2, -2};

// Items by [column, row]. Reading outside gives the default value; ranges are clamped into the matrix.
template <class T>
class Matrix {
 public:
  Matrix(int32_t columns, int32_t rows) : _columns(columns), _rows(rows) {
    // Checked before the resize, where a negative size would turn into a huge unsigned one. Zero
    // is allowed and leaves no storage.
    if (columns < 0 || rows < 0) throw ArgumentError("A matrix cannot have a negative size.");
    _matrix.resize(static_cast<size_t>(columns) * static_cast<size_t>(rows));
  }

  int32_t columns() const { return _columns; }
  int32_t rows() const { return _rows; }
  // Column by column.
  const std::vector<T>& rawMatrix() const { return _matrix; }

  bool InBounds(int32_t x, int32_t z) const { return x >= 0 && x < _columns && z >= 0 && z < _rows; }
  // The lower limit is applied last, so a matrix without columns gives 0 and not -1.
  int32_t AdjustColumnToBounds(int32_t x) const { return std::max(0, std::min(x, _columns - 1)); }
  int32_t AdjustRowToBounds(int32_t z) const { return std::max(0, std::min(z, _rows - 1)); }
  // A range wholly outside is not dropped but becomes the nearest edge cells: with 10 columns, 12
  // to 15 turns into 9 to 9.
  MatrixBounds AdjustToBounds(const MatrixBounds& b) const {
    return {AdjustColumnToBounds(b.minColumn), AdjustRowToBounds(b.minRow), AdjustColumnToBounds(b.maxColumn),
            AdjustRowToBounds(b.maxRow)};
  }

  // The bounds test must come first, since `Slot` would map a row past the end into the next
  // column.
  T operator()(int32_t column, int32_t row) const { return InBounds(column, row) ? _matrix[Slot(column, row)] : T{}; }

  // Unlike reading, writing outside is an error.
  void Set(int32_t column, int32_t row, T item) {
    if (!InBounds(column, row)) throw IndexError(Format("The matrix has no entry [{0}, {1}].", column, row));
    _matrix[Slot(column, row)] = std::move(item);
  }

  // Visits the ring at `cellDistance`: its bottom and top rows by column, then its left and right columns by row.
  template <class Action>
  void VisitRing(int32_t column, int32_t row, int32_t cellDistance, Action act) const {
    if (cellDistance < 0) return;
    // At distance 0 the bottom and top rows coincide, and the loop below would visit the cell
    // twice.
    if (cellDistance == 0) return act((*this)(column, row));

    // Around [5, 5] at distance 2 the limits are 3 and 7: the first loop visits 2 * 5 cells and
    // the second 2 * 3, together 16.
    const MatrixBounds ring{column - cellDistance, row - cellDistance, column + cellDistance, row + cellDistance};
    for (int32_t x = AdjustColumnToBounds(ring.minColumn); x <= AdjustColumnToBounds(ring.maxColumn); ++x) {
      if (ring.minRow >= 0) act((*this)(x, ring.minRow));
      if (ring.maxRow < _rows) act((*this)(x, ring.maxRow));
    }
    // The corners belong to the first loop, so the rows start one further in at both ends.
    for (int32_t z = AdjustRowToBounds(ring.minRow + 1); z <= AdjustRowToBounds(ring.maxRow - 1); ++z) {
      if (ring.minColumn >= 0) act((*this)(ring.minColumn, z));
      if (ring.maxColumn < _columns) act((*this)(ring.maxColumn, z));
    }
  }

  // Appends to `neighbours` without clearing it, so rings of growing distance can be collected in
  // one list.
  void GetConcentricNeighbours(int32_t column, int32_t row, int32_t cellDistance, DynamicArray<T>& neighbours) const {
    VisitRing(column, row, cellDistance, [&](const T& item) { neighbours.Add(item); });
  }

  // Visits columns in the outer loop and rows in the inner one.
  template <class Action>
  void Apply(const MatrixBounds& bounds, Action act) const {
    // Clamping yields index 0 even without cells, and slot 0 would then be read from empty
    // storage.
    if (_matrix.empty()) return;
    const MatrixBounds b = AdjustToBounds(bounds);
    for (int32_t x = b.minColumn; x <= b.maxColumn; ++x) {
      // The clamped indexes need no further check, and this nesting follows the storage order.
      for (int32_t z = b.minRow; z <= b.maxRow; ++z) act(_matrix[Slot(x, z)]);
    }
  }

  // Appends the accepted items in the order of `Apply`; what `result` already holds stays.
  template <class Predicate>
  void GetRange(const MatrixBounds& bounds, Predicate predicate, std::vector<T>& result) const {
    Apply(bounds, [&](const T& item) {
      if (predicate(item)) result.push_back(item);
    });
  }

  void GetRange(const MatrixBounds& bounds, std::vector<T>& result) const {
    Apply(bounds, [&](const T& item) { result.push_back(item); });
  }

 private:
  // With 3 rows, [2, 1] is slot 2 * 3 + 1 = 7. The indexes must be in bounds; the cast widens
  // before multiplying.
  size_t Slot(int32_t column, int32_t row) const { return static_cast<size_t>(column) * _rows + row; }

  std::vector<T> _matrix;
  int32_t _columns;
  int32_t _rows;
};

}  // namespace Brask
