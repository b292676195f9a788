/*
 * Assembles the units of the demos from a few ready-made parts. The order is fixed: Create, then
 * the functions that add speed, steering and scanning, and last one of the two Launch functions.
 * Launching finishes the set-up, copies the object's position into the unit, gives it a body if
 * wanted, starts it and registers it together with its object. The game creates the units, so
 * callers get references and own nothing.
 */
#include "tools/nav_demo/demo_unit.h"

#include <array>

#include "battle/world/map/game_app.h"
#include "battle/world/physics/physics_world.h"
#include "battle/world/steering/steer_for_neighbours.h"
#include "battle/world/steering/steer_for_path.h"
#include "battle/world/steering/steer_to_align.h"
#include "battle/world/steering/steering_scanner.h"
#include "core/math/game_utils.h"
#include "tools/nav_demo/game_world_component.h"

namespace Brask::Examples {

Fixed64Vector3 ToFixed(const Engine::Vec3& point) {
  return {Fixed64::FromFloat(point.x), Fixed64::FromFloat(point.y), Fixed64::FromFloat(point.z)};
}

namespace DemoUnit {
namespace {

// Rounded to single precision on the way.
Fixed64 FacingOf(const Engine::SceneObject& object) {
  // Only x and z count, so an object that is tilted up or down still gets the facing of its
  // direction on the ground.
  const Fixed64Vector3 forward = ToFixed(object.transform().forward());
  return Fixed64::FromFloat(GameUtils::Vec2ToFacing({forward.x, forward.z}).AsFloat());
}

// Finishes the initialization before it sets position and facing, so every component must be on
// the unit by now.
void Place(SteerableUnit& unit, const Engine::SceneObject& object, Fixed64 facing) {
  unit.OnInitializeFinish();
  unit.UnitData().SetPosition(Vec3Ref(ToFixed(object.transform().position())));
  unit.UnitData().SetFacing(facing);
}

void GiveBody(SteerableUnit& unit, const Body& body) {
  PhysicsWorld& physics = *unit.game()._physicsWorld;
  // Physics works on the ground plane, so the height is dropped. The place is read from the unit,
  // which is why Place has to run first.
  const Fixed64Vector2 place{unit.UnitData().position()->x, unit.UnitData().position()->z};
  const std::array<PhysicsShape*, 1> shapes{&physics.CreateCircleWorldSpace(place, body.radius, body.density)};
  unit.SetPhysicsBody(&physics.CreateDynamicBody(place, 0, shapes));
}

void StartAndRegister(SteerableUnit& unit, Engine::SceneObject& object) {
  unit.Start();
  GameWorldComponent::AddUnit(unit, object);
}

}  // namespace

SteerableUnit& Create(int32_t id) {
  SteerableUnit& unit = GameWorldComponent::game().CreateUnit();
  unit.Initialize(id);
  return unit;
}

HumanoidSpeedComponent& AddHumanoid(SteerableUnit& unit, Fixed64 walkSpeed) {
  auto speed = std::make_unique<HumanoidSpeedComponent>();
  speed->walkSpeed = walkSpeed;
  // The unit takes over the component here and the local pointer is empty afterwards, so only the
  // returned reference may be used.
  HumanoidSpeedComponent& added = unit.AddSeedComponent(std::move(speed));
  unit.AddOrientationComponent(std::make_unique<SteerToAlignWithVelocity>(), 0);
  return added;
}

SteeringScanner& AddScanner(SteerableUnit& unit, Fixed64 radius) {
  SteeringScanner& scanner = unit.AddSteeringScanner(std::make_unique<SteeringScanner>());
  scanner.scanRadius = radius;
  return scanner;
}

void AddPathSteering(SteerableUnit& unit) { AddSteering<SteerForPathComponent>(unit, kMovePriority); }

// Brings its own scanner, since the avoidance steering needs one to work from. Callers need not
// add a scanner first.
SteerForUnitAvoidanceComponent& AddAvoidance(SteerableUnit& unit, Fixed64 scanRadius) {
  return AddSteering<SteerForUnitAvoidanceComponent>(unit, kAvoidancePriority, AddScanner(unit, scanRadius));
}

void AddWalker(SteerableUnit& unit, Fixed64 walkSpeed) {
  AddHumanoid(unit, walkSpeed);
  AddPathSteering(unit);
  AddAvoidance(unit);
}

// A facing that is given wins over the object's rotation. The body comes before the start, so the
// unit already has it when it begins to run.
void Launch(SteerableUnit& unit, Engine::SceneObject& object, const Body& body, std::optional<Fixed64> facing) {
  Place(unit, object, facing.value_or(FacingOf(object)));
  GiveBody(unit, body);
  StartAndRegister(unit, object);
}

// For units that physics should not push about, such as the boxes that have become obstacles.
void LaunchWithoutBody(SteerableUnit& unit, Engine::SceneObject& object) {
  Place(unit, object, FacingOf(object));
  StartAndRegister(unit, object);
}

}  // namespace DemoUnit
}  // namespace Brask::Examples
