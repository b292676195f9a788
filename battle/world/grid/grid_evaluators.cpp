/*
 * Searches outward from a cell through its neighbours, by lowest summed cost or breadth first,
 * until a test accepts a cell. A set of seen cells makes each one enter the queue at most once.
 * Queue and set are members that every search clears, so a test must not start another search on
 * the same evaluator.
 */
#include "battle/world/grid/grid_evaluators.h"

#include <span>

namespace Brask {

// Both searches reset first, so that one which a test ended with an error leaves nothing to the next.

Ptr<Cell> GridEvaluatorClosestMatch::ClosestMatch(const GridMap& grid, const Fixed64Vector3& start,
                                                  const CellTest& match, const CellTest& discard) {
  Reset();
  CellItem current{grid.GetCell(start, true), Fixed64::Zero};
  Fixed64Vector3 from = start;
  _set.insert(current.cell);

  Cell::NeighbourBuffer buffer;
  while (!match(*current.cell)) {
    for (const Ptr<Cell> neighbour : std::span(buffer).first(current.cell->GetNeighbours(buffer))) {
      // Inserting first means a discarded cell is remembered too and not tested again through
      // another neighbour.
      if (!_set.insert(neighbour).second || discard(*neighbour)) continue;
      // The first step is measured from the exact start position, later ones between cell
      // positions. From a centre on level ground with cells 1 apart, two straight steps cost 1 + 1
      // = 2, as much as one diagonal. The cost stays as first found, even if a cheaper way turns
      // up later.
      _queue.Add({neighbour, current.priority + (*neighbour->position - from).SqrMagnitude()});
    }
    if (!_queue.hasNext()) return nullptr;
    current = _queue.Remove();
    from = *current.cell->position;
  }
  return current.cell;
}

void GridEvaluatorClosestMatch::Reset() {
  _queue.Clear();
  _set.clear();
}

Ptr<Cell> GridEvaluatorQueueBased::BestMatch(const GridMap& grid, const Fixed64Vector3& start, const CellTest& match,
                                             const CellTest& discard) {
  Reset();
  const Ptr<Cell> first = grid.GetCell(start, true);
  if (!first) return nullptr;
  _set.insert(first);
  _queue.Enqueue(first);

  Cell::NeighbourBuffer buffer;
  while (_queue.count() > 0) {
    const Ptr<Cell> current = _queue.Dequeue();
    for (const Ptr<Cell> neighbour : std::span(buffer).first(current->GetNeighbours(buffer))) {
      if (!_set.insert(neighbour).second) continue;
      // Tested on discovery and before the discard test, so a match returns at once, ahead of
      // cells still queued.
      if (match(*neighbour)) return neighbour;
      if (!discard(*neighbour)) _queue.Enqueue(neighbour);
    }
  }
  return nullptr;
}

void GridEvaluatorQueueBased::Reset() {
  _queue.Clear();
  _set.clear();
}

}  // namespace Brask
