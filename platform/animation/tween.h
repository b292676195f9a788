// Values that move to a target over game time, all with one ease: fast at first, then slowing down.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/scene/transform.h"

namespace Brask::Engine {

// A running tween. It ends, without completing, when its target is destroyed.
class Tween {
 public:
  // apply gets the eased fraction in every frame, and exactly 1 at the end.
  static Tween Start(Object& target, float duration, std::function<void(float)> apply);
  // Stops all of the target's tweens where they are.
  static void KillAll(const Object& target);

  static Tween Position(Transform& transform, const Vec3& to, float duration);
  static Tween LocalPosition(Transform& transform, const Vec3& to, float duration);
  // Moves the world position at an even speed along cubic Bezier segments, starting where it is. The path holds three
  // points a segment: its end, then its two control points. Each segment is measured in `resolution` pieces.
  static Tween BezierPath(Transform& transform, const std::vector<Vec3>& path, float duration, int resolution = 10);

  bool running() const;
  Tween OnComplete(std::function<void()> callback) const;
  void Kill() const;

 private:
  struct Running;
  struct List;

  std::weak_ptr<Running> running_;
};

}  // namespace Brask::Engine
