// The points that a unit has been ordered to.
#pragma once

#include <cstdint>
#include <vector>

#include "battle/world/container/simple_queue.h"
#include "core/math/vec3_ref.h"

namespace Brask {

// From the oldest entry: the via points of the current path, its end (the current entry), then the pending
// destinations.
class WaypointList {
 public:
  WaypointList() = default;
  explicit WaypointList(int32_t capacity) : _points(capacity) {}

  int32_t count() const { return _points.count(); }
  bool hasPendingWaypoint() const { return !frozen && HasNext(); }
  // -1 while there are entries but none is current.
  int32_t viaPointsCount() const { return count() == 0 ? 0 : _current; }
  const Vec3Ref& desiredEndOfPath() const { return (*this)[_current]; }
  const Vec3Ref& last() const;
  const Vec3Ref& operator[](int32_t idx) const;

  void Clear();
  void AddWaypoint(Vec3Ref wp, bool asCurrent);
  // Makes the first pending destination current.
  Vec3Ref NextWaypoint();
  void ConsumeViaPoint();

  std::vector<Vec3Ref> GetViaPoints() const;
  // The pending destinations or, when there are none, the last entry.
  std::vector<Vec3Ref> GetPending() const;

  bool frozen = false;  // Holds back the pending destinations.

 private:
  bool HasNext() const { return _current != count() - 1; }
  std::vector<Vec3Ref> Range(int32_t begin, int32_t end) const;

  SimpleQueue<Vec3Ref> _points;
  int32_t _current = -1;  // Counted from the oldest entry.
};

}  // namespace Brask
