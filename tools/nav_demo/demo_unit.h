// The steps from which the demos put a unit together.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

#include "battle/world/physics/physics_config.h"
#include "battle/world/unit/steerable_unit.h"
#include "platform/scene/scene_object.h"

namespace Brask::Examples {

using ObjectHandle = Engine::Handle<Engine::SceneObject>;

// Unit attribute bits.
enum ExampleUnitTypes : int32_t { OnOrangeTeam = 1, OnGreenTeam = 2, OnYellowTeam = 4, SpecialDoorsAvailable = 512 };

Fixed64Vector3 ToFixed(const Engine::Vec3& point);

namespace DemoUnit {

// Of the steering components that answer, the highest wins.
inline constexpr int32_t kMovePriority = 5;
inline constexpr int32_t kCrowdPriority = 10;
inline constexpr int32_t kAvoidancePriority = 15;

inline constexpr Fixed64 kNormalWalk = 3;
inline constexpr Fixed64 kBriskWalk = 5;
inline constexpr Fixed64 kScanRadius = 8;

// The circle that stands for a unit in the physics world.
struct Body {
  Fixed64 radius = Fixed64::FromFloat(0.5275173f);
  Fixed64 density = PhysicsConfig::DEFAULT_DENSITY;
};

// A bare unit in the demo world. Components are added in the order in which they are to start.
SteerableUnit& Create(int32_t id);

// The speed component, and turning the way it moves.
HumanoidSpeedComponent& AddHumanoid(SteerableUnit& unit, Fixed64 walkSpeed = kNormalWalk);
SteeringScanner& AddScanner(SteerableUnit& unit, Fixed64 radius = kScanRadius);
void AddPathSteering(SteerableUnit& unit);
// With its scanner.
SteerForUnitAvoidanceComponent& AddAvoidance(SteerableUnit& unit, Fixed64 scanRadius = kScanRadius);
// The usual mix: a humanoid that follows paths and avoids the others.
void AddWalker(SteerableUnit& unit, Fixed64 walkSpeed = kNormalWalk);

template <class T, class... Args>
T& AddSteering(SteerableUnit& unit, int32_t priority, Args&&... args) {
  return unit.AddSteerComponent(std::make_unique<T>(std::forward<Args>(args)...), priority);
}

// Ends the assembly: puts the unit where the object is, starts it and registers it. Without a facing in degrees it
// takes the object's.
void Launch(SteerableUnit& unit, Engine::SceneObject& object, const Body& body = {},
            std::optional<Fixed64> facing = std::nullopt);
void LaunchWithoutBody(SteerableUnit& unit, Engine::SceneObject& object);

}  // namespace DemoUnit
}  // namespace Brask::Examples
