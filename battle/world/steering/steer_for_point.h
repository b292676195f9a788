// Movement without path finding.
#pragma once

#include "battle/world/steering/steering_component.h"
#include "battle/world/unit/movable.h"

namespace Brask {

// Steers straight at one point. The point outlasts arrival and Stop, so a unit that is pushed away returns to it.
class SteerForPointComponent final : public ArrivalBase, public IMovable {
 public:
  void GetDesiredSteering(const SteeringInput& input, SteeringOutput& output) override;

  Shared<Path> currentPath() const override { return nullptr; }
  std::vector<Vec3Ref> currentWaypoints() const override { return {}; }
  Fixed64Vector3 finalDestination() const override { return *_point; }
  Fixed64Vector3 nextNodePosition() const override { return *_point; }
  UnitNavigationEventMessage::Event lastNavigationEvent() const override {
    return UnitNavigationEventMessage::Event::None;
  }
  // Always replaces the point.
  void MoveTo(const Vec3Ref& position, bool append) override;

  // These three raise a StateError.
  void MoveAlong(const Shared<Path>& path, const ReplanCallback& onReplan = nullptr) override;
  void EnableMovementOrders() override;
  void DisableMovementOrders() override;

 private:
  Vec3Ref _point{Fixed64Vector3::InvalidValue};
};

}  // namespace Brask
