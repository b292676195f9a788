/*
 * Builds the crowds of four demos and gives them their orders. Each demo creates its units when it
 * starts: it places a scene object, adds steering to a new unit, and launches the unit from that
 * object's position. After that the simulation moves them, and only the push and wander demos do
 * more work in each frame. The wander demo also turns fallen boxes into obstacle units, one at a
 * time, once they have come to rest.
 */
#include "tools/nav_demo/crowd_demos.h"

#include <cmath>
#include <numbers>

#include "battle/world/group/steer_for_formation.h"
#include "battle/world/group/steer_for_vector_field.h"
#include "battle/world/group/steering_unit_group.h"
#include "battle/world/group/wander.h"
#include "battle/world/steering/steer_for_neighbours.h"
#include "battle/world/steering/steer_for_point.h"
#include "battle/world/steering/steering_controller.h"
#include "battle/world/unit/dynamic_obstacle.h"
#include "core/containers/list.h"
#include "platform/math/random_source.h"
#include "platform/physics/bodies.h"
#include "platform/render/renderer.h"
#include "platform/system/clock.h"
#include "platform/system/input.h"
#include "tools/nav_demo/game_world_component.h"
#include "tools/scene_kit.h"

namespace Brask::Examples {
namespace {

using namespace DemoUnit;
using Engine::SceneObject;
using Engine::Vec3;

// Adds no avoidance steering, so these units head straight for their target and it is their bodies
// that shove one another aside. The steering goes on before Launch, which finishes the unit's
// set-up.
SteerableUnit& LaunchPusher(int32_t id, SceneObject& object, const Body& body) {
  SteerableUnit& unit = Create(id);
  AddHumanoid(unit);
  AddSteering<SteerForPointComponent>(unit, kMovePriority);
  AddScanner(unit);
  Launch(unit, object, body);
  return unit;
}

Vec3 SizeOf(const SceneObject& object) { return object.GetComponent<Engine::Renderer>()->bounds().size; }

Engine::Quat RandomYaw() { return SceneKit::Yaw(static_cast<float>(Engine::Random().Range(0, 360))); }

}  // namespace

// Groups

void ExampleAvoidance_AccumulateVsSingle::OnStart() {
  // Each pair shares an x and starts 60 apart in z. As a group's target is its own start mirrored
  // in z, the two must pass through each other. The pairs are 60 apart in x, so that one does not
  // disturb the other.
  CreateGroup(*orangeAgent, {-30, 0.5f, -30}, 0, Avoidance::Single);
  CreateGroup(*blueAgent, {-30, 0.5f, 30}, 180, Avoidance::Single);
  CreateGroup(*greenAgent, {30, 0.5f, -30}, 0, Avoidance::Accumulate);
  CreateGroup(*redAgent, {30, 0.5f, 30}, 180, Avoidance::Accumulate);
}

void ExampleAvoidance_AccumulateVsSingle::CreateGroup(const SceneObject& mold, const Vec3& start, int32_t facing,
                                                      Avoidance avoidance) {
  constexpr int32_t kRows = 3;
  constexpr int32_t kColumns = 7;
  const auto group = MakeShared<DefaultSteeringTransientUnitGroup>(1);
  group->_game = &GameWorldComponent::game();
  for (int32_t row = 0; row < kRows; ++row) {
    for (int32_t column = 0; column < kColumns; ++column) {
      SceneObject& object = SceneKit::Spawn(mold, start, SceneKit::Yaw(static_cast<float>(facing)));
      // The block grows from the start point and is not centred on it. With a spacing of 2, the
      // last member, in row 2 and column 6, stands 12 further in x and 4 further in z.
      object.transform().SetPosition(start + unitSpace * Vec3(column, 0, row));
      group->Add(CreateMember(object, facing, avoidance).UnitData());
    }
  }
  group->modelUnit()->SetPosition(Vec3Ref(ToFixed(start)));
  group->modelUnit()->SetFacing(facing);
  group->MoveTo(Vec3Ref(ToFixed({start.x, start.y, -start.z})), false);
  GameWorldComponent::AddGroup(group);
}

SteerableUnit& ExampleAvoidance_AccumulateVsSingle::CreateMember(SceneObject& object, int32_t facing,
                                                                 Avoidance avoidance) {
  constexpr Fixed64 kWideScan = 9;
  // The counter runs on across the four groups, so their 84 members get the ids 1 to 84.
  SteerableUnit& unit = Create(++_unitId);
  AddHumanoid(unit, kBriskWalk);
  AddPathSteering(unit);
  auto& formation = AddSteering<SteerForFormationComponent>(unit, kCrowdPriority);
  // The controller is built from the formation and path steering, so both must be on the unit
  // already. The vector field steering in turn needs the controller.
  auto& controller = unit.AddSteeringController(std::make_unique<SteeringController>(&formation, unit.SteerForPath()));
  AddSteering<SteerForVectorFieldComponent>(unit, kMovePriority, controller);
  AddAvoidance(unit, kWideScan).accumulateAvoidVectors = avoidance == Avoidance::Accumulate;
  // The facing is passed on as given, so it stays exact and is not worked out again from the
  // object's rotation.
  Launch(unit, object, {}, Fixed64(facing));
  return unit;
}

// The ring

void ExampleCircleResolution::OnStart() {
  constexpr float kFullTurn = 2 * std::numbers::pi_v<float>;
  constexpr float kSpacing = 1.5f;
  constexpr float kLeastRadius = 5;
  const auto count = static_cast<float>(unitCount);
  // The first term alone would put the units 1.5 apart along the ring, and the second widens it so
  // that small counts still get some room. For 40 units it is about 9.5 + 5 = 14.5, which leaves
  // about 2.3 between neighbours.
  const float radius = count / kFullTurn * kSpacing + kLeastRadius;
  for (int32_t i = 0; i < unitCount; ++i) {
    const float angle = kFullTurn * static_cast<float>(i) / count;
    SceneObject& object = SceneKit::SpawnFacingOrigin(*unitMold, Vec3(std::cos(angle), 0, std::sin(angle)) * radius);
    SteerableUnit& unit = *_units.emplace_back(&Create(i + 1));
    AddHumanoid(unit);
    AddSteering<SteerForPointComponent>(unit, kMovePriority);
    AddAvoidance(unit);
    Launch(unit, object);
  }

  // A second loop, because a unit can only be sent to its opposite once both exist. Of 40 units,
  // number 3 in the list swaps with number 23. With an odd count the last unit gets no order and
  // stays where it is.
  const int32_t half = unitCount / 2;
  for (int32_t i = 0; i < half; ++i) {
    UnitFacade& unit = _units[i]->UnitData();
    UnitFacade& opposite = _units[i + half]->UnitData();
    unit.MoveTo(opposite.position(), false);
    opposite.MoveTo(unit.position(), false);
  }
}

// Pushing

void ExamplePush::OnStart() {
  constexpr int32_t kCrowdSide = 7;
  // Far less than the footmen's radius of 0.4, so their bodies overlap at the start. The 49 of
  // them stand within a square of 0.6.
  constexpr float kSpacing = 0.1f;
  constexpr Body kFootmanBody{.radius = Fixed64::FromFloat(0.4f), .density = 1};
  const Vec3 corner(-0.3f, 0, 1.3f);
  CreateHorse();
  for (int32_t row = 0; row < kCrowdSide; ++row) {
    for (int32_t column = 0; column < kCrowdSide; ++column) {
      const int32_t idOfRow = row + 1;
      LaunchPusher(idOfRow, SceneKit::SpawnFacingOrigin(*footman, corner + kSpacing * Vec3(column, 0, row)),
                   kFootmanBody);
    }
  }
}

// The horse outweighs a footman by far: its radius of 0.99 and density of 10 give about 61 times
// the area times density of a radius of 0.4 and a density of 1. That is what lets it plough
// through the crowd.
void ExamplePush::CreateHorse() {
  constexpr int32_t kId = 10000;
  constexpr Fixed64 kGallop = 40;
  constexpr Fixed64 kAcceleration = 200;
  _horse = &LaunchPusher(kId, *horse, {.radius = Fixed64::FromFloat(0.99f), .density = 10});
  // LaunchPusher gave the unit this component through AddHumanoid. With a different speed
  // component the cast would throw.
  auto& speed = dynamic_cast<HumanoidSpeedComponent&>(*_horse->SpeedComponent());
  speed.runSpeed = kGallop;
  speed.SetMaxAcceleration(kAcceleration);
  speed.SetMaxDeceleration(kAcceleration);
  speed.Run();
  _horse->SteerForPoint()->arrivalDistance = Fixed64::FromFloat(0.9f);
}

// Acts on the release of the button, so holding it gives no further orders. A click that hits
// nothing leaves the last order in force.
void ExamplePush::OnUpdate() {
  if (!Engine::Input().WasReleased(Engine::Key::PrimaryButton)) return;
  if (const auto point = SceneKit::PointUnderPointer()) _horse->UnitData().MoveTo(Vec3Ref(ToFixed(*point)), false);
}

// Wandering

void ExampleWanderPerformance::OnStart() {
  constexpr float kSpacing = 1.5f;
  // For a side of 10 the places run from -7.5 to 6 in steps of 1.5.
  const auto place = [this](int32_t index) {
    return -static_cast<float>(agentSize) * (kSpacing / 2) + kSpacing * static_cast<float>(index);
  };
  for (int32_t i = 0; i < agentSize; ++i) {
    for (int32_t j = 0; j < agentSize; ++j) CreateOneAgent(place(i), place(j));
  }
  StartRoutine(ObstacleRain());
}

void ExampleWanderPerformance::CreateOneAgent(float x, float z) {
  constexpr float kHeight = 0.25f;
  SceneObject& object = SceneKit::Spawn(*agentMold, {x, kHeight, z});
  SteerableUnit& unit = Create(++unitId);
  auto& wander = unit.AddCommonComponent(std::make_unique<WanderComponent>());
  wander.radius = 50;
  wander.minimumDistance = 8;
  AddWalker(unit);
  Launch(unit, object);
}

// The flag is tested before each wait. Once it is found false the routine ends, and setting it
// later does not bring the rain back. A box whose wait has begun still falls.
Engine::Routine ExampleWanderPerformance::ObstacleRain() {
  constexpr float kDropHeight = 20;
  while (spawnObstacleRain) {
    co_await Engine::Seconds(1);
    // Only x and z of the random point count, as the drop height replaces its y.
    SpawnMoving(Engine::Random().InsideUnitBall() * rainRadius, kDropHeight, false);
  }
}

float ExampleWanderPerformance::RandomScale() const { return Engine::Random().Range(scaleRangeMin, scaleRangeMax); }

void ExampleWanderPerformance::SpawnStatic(const Vec3& position) const {
  SceneObject& object = obstacleMold->Clone();
  Vec3 scale;
  // Each side gets its own scale. This comes before the size is read, because half of the scaled
  // height is what sets the rock on the ground.
  for (int axis = 0; axis < Vec3::length(); ++axis) scale[axis] = RandomScale();
  object.transform().SetLocalScale(scale);
  object.transform().SetPosition({position.x, SizeOf(object).y / 2, position.z});
  object.transform().SetRotation(RandomYaw());
  object.SetActive(true);
}

void ExampleWanderPerformance::SpawnMoving(const Vec3& position, float height, bool addForce) {
  constexpr float kLeastForce = 100;
  constexpr float kGreatestForce = 500;
  SceneObject& object = movingMold->Clone();
  object.transform().SetLocalScale(Vec3(RandomScale()));
  object.transform().SetPosition({position.x, height, position.z});
  // The random yaw also picks the direction of the push, since the force acts along the object's
  // forward axis.
  if (const auto body = object.GetComponent<Engine::RigidBody>(); addForce && body) {
    object.transform().SetRotation(RandomYaw());
    body->AddForce(object.transform().forward() * Engine::Random().Range(kLeastForce, kGreatestForce));
  }
  object.SetActive(true);
  _blockList.push_back({.go = object, .createTime = Engine::Time().time()});
}

// A box counts as still when two checks in a row find it at the same place. It is left alone for
// its first second, because a box that has just been dropped has hardly begun to move. One dropped
// at 5 s is first looked at from 6 s on, when its position is usually just stored, and a later
// check can then find it unmoved.
void ExampleWanderPerformance::CheckBlockList() {
  constexpr float kLeastAge = 1;
  for (int32_t i = 0; i < Count(_blockList); ++i) {
    BlockInfo& block = _blockList[i];
    if (Engine::Time().time() - block.createTime < kLeastAge) continue;
    SceneObject& object = *block.go;
    if (Engine::NearlyEqual(object.transform().position(), block.lastPosition)) {
      // The removal shifts the later entries, so the loop must not go on. The object itself lives
      // in the scene and not in the list, so it can still be used here.
      RemoveAt(_blockList, i);
      return CreateObstacle(object);
    }
    block.lastPosition = object.transform().position();
  }
}

// The footprint is the x and z size of the box's bounds as it lies, so a box that tipped over is
// measured in its final pose. The unit gets no physics body of its own.
void ExampleWanderPerformance::CreateObstacle(SceneObject& object) {
  const Fixed64Vector3 size = ToFixed(SizeOf(object));
  SteerableUnit& unit = Create(++unitId);
  auto& obstacle = unit.AddCommonComponent(std::make_unique<DynamicObstacle>(size.x, size.z));
  obstacle.updateMode = DynamicObstacle::UpdateMode::OnRequest;
  unit.AddSeedComponent(std::make_unique<OneSpeedComponent>());
  LaunchWithoutBody(unit, object);
}

}  // namespace Brask::Examples
