// The points that a unit is to walk through.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <utility>

#include "battle/world/container/stack_with_look_ahead.h"
#include "core/base/checked.h"
#include "core/math/fixed64.h"
#include "core/math/vec3_ref.h"

namespace Brask {

class UnitFacade;

// One point of a path. Its vector is shared with the cell or the request that it came from.
struct PathNode {
  Vec3Ref position;
  bool isWaypoint = false;  // A point that was asked for (the end of a segment), not one that the search chose.

  static PathNode Position(Vec3Ref position) { return {std::move(position), false}; }
  static PathNode Waypoint(Vec3Ref position) { return {std::move(position), true}; }

  std::string ToString() const { return position->ToString(); }
};

// A stack of points with the next one to go to on top.
class Path : public StackWithLookAhead<PathNode> {
 public:
  Path() = default;
  explicit Path(int32_t capacity) : StackWithLookAhead(capacity) {}
  // These two take the points in travel order.
  explicit Path(std::span<const Vec3Ref> points);
  explicit Path(std::span<const PathNode> nodes);

  // Joins paths that each start where the one before ends, and marks every end as a waypoint. None for no segments.
  static Shared<Path> FromSegments(std::span<const Shared<Path>> segments);
  // Continues `path` with `segment`, less its start, and returns whichever of the two now holds the whole.
  static Shared<Path> AppendSegment(Shared<Path> path, Shared<Path> segment);

  // As last calculated: popping and appending do not refresh it.
  Fixed64 length();
  Fixed64 CalculateLength();
  // The sum of the squared lengths of the legs.
  Fixed64 CalculateSquaredLength() const;

  // Replaces all points.
  void Update(std::span<const Vec3Ref> points);
  Shared<Path> Clone() const;

 private:
  static constexpr Fixed64 kNotCalculated = Fixed64(-1);

  Fixed64 _length = kNotCalculated;
};

// Gives the replacement for a path that a caller supplied.
using ReplanCallback =
    std::function<Shared<Path>(UnitFacade& unit, const Vec3Ref& currentDestination, Shared<Path> currentPath)>;

}  // namespace Brask
