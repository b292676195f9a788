// A map world whose units are put together by hand, without map actors or physics bodies.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "battle/world/group/steering_unit_group.h"
#include "battle/world/unit/steerable_unit.h"
#include "tests/support/world/map_scene.h"

namespace Brask {

inline constexpr Fixed64Vector3 kNoOutput = Fixed64Vector3::InvalidValue;

inline Vec3Ref Point(double x, double z) { return Vec3Ref(Fixed64::FromDouble(x), 0, Fixed64::FromDouble(z)); }

// Adds a steering component to a unit that is being assembled.
template <class T, class... Args>
T& AddSteering(SteerableUnit& unit, int32_t priority, Args&&... args) {
  return unit.AddSteerComponent(std::make_unique<T>(std::forward<Args>(args)...), priority);
}

class UnitScene {
 public:
  using Event = UnitNavigationEventMessage::Event;
  using Assembly = std::function<void(SteerableUnit&)>;

  // A field of 40 by 40 cells from the world's origin, at the given height.
  explicit UnitScene(const std::vector<RectangleXZ>& blocked = {}, Fixed64 groundHeight = Fixed64::Zero);

  // A humanoid with default speeds, facing +z, and whatever `assemble` adds.
  SteerableUnit& Unit(const Vec3Ref& position, const Assembly& assemble = nullptr);
  // The same with path steering.
  SteerableUnit& Walker(const Vec3Ref& position, const Assembly& assemble = nullptr);
  // The same with formation and vector field steering as well.
  SteerableUnit& Member(const Vec3Ref& position);
  // A steering group that Run updates, with its model unit.
  Shared<DefaultSteeringTransientUnitGroup> Group(const std::vector<SteerableUnit*>& members);

  void Run(int32_t frames = 1);
  // Runs until `event` has been posted once more, and returns the frames that took; -1 after a minute.
  int32_t RunUntil(Event event);
  std::vector<Event> Events() const;
  // What a component of a resting `unit` would be given.
  SteeringInput InputFor(SteerableUnit& unit) const;
  // The acceleration that a component asks for, or kNoOutput.
  Fixed64Vector3 Ask(SteeringComponent& component, const SteeringInput& input) const;

  MapScene map;
  GameApp& game = map.game;
  std::vector<UnitNavigationEventMessage> messages;

 private:
  std::vector<SteerableUnit*> units_;
  std::vector<Shared<DefaultSteeringTransientUnitGroup>> groups_;
};

}  // namespace Brask
