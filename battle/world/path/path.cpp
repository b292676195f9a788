/*
 * Keeps the points in reverse travel order, so that the next one to walk to is on top of the stack
 * and the end is at index 0. Where two stretches join, the point they share is kept once. The
 * length is calculated on demand and cached until the points are replaced.
 */
#include "battle/world/path/path.h"

namespace Brask {

Path::Path(std::span<const Vec3Ref> points) { Update(points); }

Path::Path(std::span<const PathNode> nodes) { _array.assign(nodes.rbegin(), nodes.rend()); }

Shared<Path> Path::FromSegments(std::span<const Shared<Path>> segments) {
  if (segments.empty()) return nullptr;
  if (segments.size() == 1) {
    At(segments[0]->_array, 0).isWaypoint = true;
    return segments[0];
  }

  // Each segment counts without its start, which is the end of the one before; the 1 is the very
  // first start. Segments of 3 and 4 points give 1 + 2 + 3 = 6.
  int32_t total = 1;
  for (const Shared<Path>& segment : segments) total += segment->count() - 1;
  Shared<Path> path = MakeShared<Path>(total);
  for (auto segment = segments.rbegin(); segment != segments.rend(); ++segment) {
    const Path& part = **segment;
    path->Push(PathNode::Waypoint(part.Last().position));
    for (int32_t i = 1; i < part.count() - 1; ++i) path->Push(part.PeekBack(i));
  }
  path->Push(segments[0]->Peek());
  return path;
}

Shared<Path> Path::AppendSegment(Shared<Path> path, Shared<Path> segment) {
  if (segment->count() == 0) return path;
  if (path->count() == 0) {
    segment->Pop();
    return segment;
  }
  // The start is on top and so last in the array; `path` already ends there.
  path->Append(std::span(segment->_array).first(segment->_array.size() - 1));
  return path;
}

Fixed64 Path::length() { return _length < Fixed64::Zero ? CalculateLength() : _length; }

Fixed64 Path::CalculateLength() {
  Fixed64 sum = Fixed64::Zero;
  for (size_t i = 1; i < _array.size(); ++i) sum += (*_array[i].position - *_array[i - 1].position).Magnitude();
  return _length = sum;
}

Fixed64 Path::CalculateSquaredLength() const {
  Fixed64 sum = Fixed64::Zero;
  for (size_t i = 1; i < _array.size(); ++i) sum += (*_array[i].position - *_array[i - 1].position).SqrMagnitude();
  return sum;
}

void Path::Update(std::span<const Vec3Ref> points) {
  Clear();
  _array.reserve(points.size());
  for (auto point = points.rbegin(); point != points.rend(); ++point) Push(PathNode::Position(*point));
  _length = kNotCalculated;
}

// The clone's nodes still share their vectors with this path, and it calculates its own length.
Shared<Path> Path::Clone() const {
  Shared<Path> clone = MakeShared<Path>();
  clone->_array = _array;
  return clone;
}

}  // namespace Brask
