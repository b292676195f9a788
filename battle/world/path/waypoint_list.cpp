/*
 * Keeps the waypoints in one queue, where a single index separates via points, current end and
 * pending destinations.
 */
#include "battle/world/path/waypoint_list.h"

#include <utility>

#include "battle/world/container/ensure.h"
#include "core/base/error.h"

namespace Brask {

const Vec3Ref& WaypointList::last() const {
  if (count() == 0) throw StateError("The list is empty.");
  return _points.Last();
}

const Vec3Ref& WaypointList::operator[](int32_t idx) const {
  if (idx < 0 || idx >= count())
    throw IndexError(AboutArgument("The list does not contain an item at that index.", "idx"));
  return _points[idx];
}

void WaypointList::Clear() {
  _points.Clear();
  _current = -1;
  frozen = false;
}

void WaypointList::AddWaypoint(Vec3Ref wp, bool asCurrent) {
  _points.Enqueue(std::move(wp));
  // Every entry before the new one now counts as a via point.
  if (asCurrent) _current = count() - 1;
}

Vec3Ref WaypointList::NextWaypoint() {
  if (!HasNext()) throw StateError("There is no next waypoint.");
  return _points[++_current];
}

void WaypointList::ConsumeViaPoint() {
  if (_current <= 0) return;
  _points.Dequeue();
  // Removing the oldest entry shifts the others down, so an index of 2 becomes 1 and still names
  // the same end point.
  --_current;
}

std::vector<Vec3Ref> WaypointList::GetViaPoints() const { return Range(0, _current); }

std::vector<Vec3Ref> WaypointList::GetPending() const {
  // On an empty list nothing is pending either, so last() throws.
  if (!HasNext()) return {last()};
  return Range(_current + 1, count());
}

std::vector<Vec3Ref> WaypointList::Range(int32_t begin, int32_t end) const {
  std::vector<Vec3Ref> points;
  for (int32_t i = begin; i < end; ++i) points.push_back(_points[i]);
  return points;
}

}  // namespace Brask
