// The orders and readings that single units and groups of units have in common.
#pragma once

#include <functional>
#include <vector>

#include "battle/world/path/navigation_event.h"
#include "battle/world/path/path.h"
#include "core/base/checked.h"
#include "core/math/fixed64_vector3.h"
#include "core/math/vec3_ref.h"

namespace Brask {

// Takes move orders. A position that does not exist reads as Fixed64Vector3::InvalidValue.
class IMovable {
 public:
  virtual ~IMovable() = default;

  virtual Shared<Path> currentPath() const = 0;
  virtual std::vector<Vec3Ref> currentWaypoints() const = 0;
  virtual Fixed64Vector3 finalDestination() const = 0;
  virtual Fixed64Vector3 nextNodePosition() const = 0;
  virtual UnitNavigationEventMessage::Event lastNavigationEvent() const = 0;

  // Keeps the caller's vector, not a copy. With `append` the position follows the earlier orders.
  virtual void MoveTo(const Vec3Ref& position, bool append) = 0;
  virtual void MoveAlong(const Shared<Path>& path, const ReplanCallback& onReplan = nullptr) = 0;
  virtual void EnableMovementOrders() = 0;
  virtual void DisableMovementOrders() = 0;
};

// Something in motion that can be halted.
class IMovingObject {
 public:
  // The argument of Wait that lasts until Resume.
  static constexpr Fixed64 kUntilResumed = -1;

  virtual ~IMovingObject() = default;

  virtual Fixed64Vector3 velocity() const = 0;
  // The displacement per second that was measured, after collisions.
  virtual Fixed64Vector3 actualVelocity() const = 0;
  virtual bool isGrounded() const = 0;

  virtual void Stop() = 0;
  virtual void Wait(Fixed64 seconds) = 0;
  virtual void Resume() = 0;

 protected:
  // The game time at which a wait ends. Zero and negative times other than kUntilResumed keep the previous end.
  static Fixed64 ResumeTime(Fixed64 seconds, Fixed64 now, Fixed64 previous) {
    if (seconds > 0) return now + seconds;
    return seconds == kUntilResumed ? Fixed64::MaxValue : previous;
  }
};

}  // namespace Brask
