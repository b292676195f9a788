/*
 * Assembles the units of the patrol demos when a demo starts. CreatePatroller ties a bare unit to
 * a route, the caller adds speed, steering and perhaps an obstacle, and a launch function ends the
 * assembly, so components have to be in place before it is called. Scene objects are looked up
 * before the unit that needs them is created, so a failed lookup leaves no half-built unit behind.
 */
#include "tools/nav_demo/patrol_demos.h"

#include "battle/world/group/patrol_scene.h"
#include "battle/world/unit/dynamic_obstacle.h"
#include "core/base/error.h"
#include "core/base/format.h"
#include "platform/scene/scene.h"
#include "tools/nav_demo/triggers.h"

namespace Brask::Examples {
namespace {

constexpr std::string_view kRoute1 = "PatrolRoute1";
constexpr std::string_view kRoute2 = "PatrolRoute2";

// A missing object and an object without a T end in the same error, so callers get a valid
// reference or an exception.
template <class T>
T& RequireOn(std::string_view objectName) {
  const auto object = Engine::FindObject(objectName);
  const Ptr<T> component = object ? object->GetComponent<T>() : nullptr;
  if (!component) throw StateError(Format("The demo needs an object \"{0}\" with its component", objectName));
  return *component;
}

SteerableUnit& CreatePatroller(int32_t id, std::string_view route) {
  const auto path = RequireOn<PatrolPointsSceneComponent>(route).GetPatrolPath();
  SteerableUnit& unit = DemoUnit::Create(id);
  unit.AddCommonComponent(std::make_unique<PatrolComponent>()).routePath = path;
  return unit;
}

SteerableUnit& LaunchPatroller(int32_t id, std::string_view route, Engine::SceneObject& object,
                               Fixed64 walkSpeed = DemoUnit::kNormalWalk) {
  SteerableUnit& unit = CreatePatroller(id, route);
  DemoUnit::AddWalker(unit, walkSpeed);
  DemoUnit::Launch(unit, object);
  return unit;
}

void LaunchDoor(int32_t id, DoorSlider& slider) {
  constexpr Fixed64 kWidth = 4;
  constexpr Fixed64 kDepth = 1;
  SteerableUnit& unit = DemoUnit::Create(id);
  auto& obstacle = unit.AddCommonComponent(std::make_unique<DynamicObstacle>(kWidth, kDepth));
  // The same bit that ExampleDoors sets on its first patroller; the second gets no attribute there
  // and is not exempted.
  obstacle.SetExceptionsMask(OnOrangeTeam);
  slider.SetDynamicObstacle(obstacle);
  unit.AddSeedComponent(std::make_unique<OneSpeedComponent>());
  DemoUnit::LaunchWithoutBody(unit, slider.object());
}

void LaunchMovingObstacle(int32_t id, Engine::SceneObject& object) {
  constexpr Fixed64 kSide = 4;
  constexpr int32_t kEscapeCells = 4;
  SteerableUnit& unit = CreatePatroller(id, kRoute1);
  unit.AddSeedComponent(std::make_unique<OneSpeedComponent>());
  DemoUnit::AddPathSteering(unit);
  unit.AddCommonComponent(std::make_unique<DynamicObstacle>(kSide, kSide));

  // It stands on cells that it blocks itself.
  PathOptionsComponent& options = unit.PathOption();
  options.replanMode = ReplanMode::NoReplan;
  // With its own cells blocked, a path may begin from a free cell up to 4 cells away.
  options.maxEscapeCellDistanceIfOriginBlocked = kEscapeCells;
  options.escapeCellSearchOneRound = false;
  DemoUnit::Launch(unit, object);
}

}  // namespace

void ExamplePatrolling::OnStart() {
  LaunchPatroller(1, kRoute1, *orangeAgent);
  LaunchPatroller(2, kRoute2, *greenAgent);
}

void ExampleDoors::OnStart() {
  LaunchPatroller(1, kRoute1, *orangeAgent).UnitProperties().SetAttributes(OnOrangeTeam);
  LaunchPatroller(2, kRoute2, *greenAgent);
  LaunchDoor(3, RequireOn<DoorSlider>("DoorToggle"));
}

// Put together without AddWalker, which would add avoidance: the walker has only its path steering
// to get round the obstacle.
void ExampleMovingDynamicObstacle::OnStart() {
  SteerableUnit& walker = CreatePatroller(1, kRoute2);
  DemoUnit::AddHumanoid(walker);
  DemoUnit::AddPathSteering(walker);
  DemoUnit::Launch(walker, *orangeAgent);
  LaunchMovingObstacle(2, *dynamicObstacle);
}

void ExamplePausing::OnStart() { LaunchPatroller(1, kRoute1, *orangeAgent, DemoUnit::kBriskWalk); }

}  // namespace Brask::Examples
