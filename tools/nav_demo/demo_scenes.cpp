/*
 * Furnishes the scene of each navigation demo in code. Every builder hands a function to
 * BuildDemoWorld, which loads an empty stage, lets that function place walls, patrol routes and
 * the demo component, and adds the grid and game world after it. The builders only set up objects
 * and molds; the crowd demos create their units from them when they start. A report of the final
 * positions closes each run.
 */
#include "tools/nav_demo/demo_scenes.h"

#include <string>
#include <utility>
#include <vector>

#include "battle/world/map/game_app.h"
#include "battle/world/scene/grid_map_scene_component.h"
#include "battle/world/scene/patrol_components.h"
#include "core/base/format.h"
#include "platform/physics/bodies.h"
#include "platform/scene/layers.h"
#include "platform/scene/scene.h"
#include "platform/system/clock.h"
#include "platform/system/log.h"
#include "tools/nav_demo/crowd_demos.h"
#include "tools/nav_demo/game_world_component.h"
#include "tools/nav_demo/patrol_demos.h"
#include "tools/nav_demo/pickup_demo.h"
#include "tools/nav_demo/skirmish_demo.h"
#include "tools/nav_demo/triggers.h"
#include "tools/scene_kit.h"

namespace Brask::Examples {
namespace {

using Engine::SceneObject;
using Engine::Vec3;

// Nobody watches a headless run, so it ends by telling where its units are.
class ClosingReport : public Engine::Component {
 protected:
  // Goes through the active objects and skips those without a unit, such as walls and ground. The
  // places come from the scene objects' transforms and not from the units' own fixed-point
  // positions.
  void OnApplicationQuit() override {
    Engine::LogInfo(Format("After {0} logic frames:", GameWorldComponent::game().GetLogicFrame()));
    for (const SceneObject* object : Engine::Scenes().ActiveObjects()) {
      const auto unit = GameWorldComponent::GetUnit(*object);
      if (!unit) continue;
      const Vec3 place = object->transform().position();
      Engine::LogInfo(
          Format("unit {0} {1} at x {2:F1} z {3:F1}", unit->UnitData().unitId, object->name(), place.x, place.z));
    }
  }
};

SceneObject& Empty(std::string name, const Vec3& position = {}) {
  SceneObject& object = SceneObject::Create(std::move(name));
  object.transform().SetPosition(position);
  return object;
}

// The size is applied as a scale and the position is the centre, so a box of height 2 must be
// placed at y 1 to stand on the ground.
SceneObject& Box(std::string name, const Vec3& position, const Vec3& size = Vec3(1)) {
  SceneObject& object = Empty(std::move(name), position);
  object.transform().SetLocalScale(size);
  return SceneKit::AddBox(object);
}

// A template to be copied and not a thing in the scene. Whatever a copy should have, such as a
// rigid body, must be added to the mold before the demo starts to copy it.
SceneObject& Mold(std::string name) { return SceneKit::AddBox(SceneObject::CreateTemplate(std::move(name))); }

void AddWall(const Vec3& position, const Vec3& size) { Box("Wall", position, size).layer = Engine::LayerOf("Block"); }

// As a trigger the sphere notices what enters it without standing in its way.
SceneObject& Zone(std::string name, const Vec3& position, float radius) {
  SceneObject& object = Empty(std::move(name), position);
  auto& volume = object.AddComponent<Engine::SphereCollider>();
  volume.radius = radius;
  volume.isTrigger = true;
  return object;
}

// Gives a unit's object at the route's last point, so that its first leg leads to the first.
SceneObject& Patroller(std::string name, std::string route, const std::vector<Vec3>& points) {
  Empty(std::move(route)).AddComponent<ScenePatrolPoints>().points = points;
  // Needs at least one point, as the last of an empty list does not exist. For a route of z 10 and
  // then z -10, the box starts at z -10.
  return Box(std::move(name), points.back());
}

template <class Demo>
Demo& AddDemo() {
  return Empty("Demo").AddComponent<Demo>();
}

// In a gap of a wall along the x axis, into which it slides.
void AddDoor() {
  // The walls cover x from -12 to -2 and from 2 to 12, which leaves a gap of 4 in the middle.
  AddWall({-7, 1, 0}, {10, 2, 1});
  AddWall({7, 1, 0}, {10, 2, 1});
  SceneObject& door = Box("Door", {0, 1, 0}, {1, 2, 4});
  // The door is 4 long in z. Turned to face along x, its length fills the gap and its forward axis
  // points along the wall. It is made with Box and not AddWall, so it stays off the layer of the
  // walls.
  door.transform().SetForward(Engine::kRight);
  // The zone is centred on the gap and reaches 5 to each side, so the door reacts before a unit
  // gets to it.
  auto& slider = Zone("DoorToggle", {}, 5).AddComponent<DoorSlider>();
  slider.door = door.transform();
  slider.triggeredBy = OnOrangeTeam;
}

}  // namespace

// The callback only borrows `furnish`, which callers pass as a temporary, so Load has to run it
// before returning. Anything that the grid must know about has to be placed by `furnish` itself.
void BuildDemoWorld(const std::function<void()>& furnish) {
  SceneKit::UseBuiltInBattleLogic();
  Engine::Scenes().Load("NavigationDemo", Engine::SceneLoadMode::Single, [&furnish] {
    SceneKit::AddGroundAndCamera();
    furnish();

    // Last, so that every collider is there when the grid is baked.
    SceneObject& world = Empty("GameWorld");
    auto& grid = world.AddComponent<GridMapSceneComponent>();
    grid.cellSize = 1;
    // With cells of size 1, this many cells to a side cover the whole ground.
    grid.sizeX = grid.sizeZ = static_cast<int32_t>(SceneKit::kGroundSize);
    grid.obstacleSensitivityRange = 0.25f;
    grid.generateHeightmap = false;
    world.AddComponent<GameWorldComponent>();
    world.AddComponent<ClosingReport>();
  });
}

void BuildAvoidanceDemo() {
  BuildDemoWorld([] {
    auto& demo = AddDemo<ExampleAvoidance_AccumulateVsSingle>();
    demo.orangeAgent = Mold("orange");
    demo.blueAgent = Mold("blue");
    demo.greenAgent = Mold("green");
    demo.redAgent = Mold("red");
  });
}

void BuildRingDemo() {
  BuildDemoWorld([] { AddDemo<ExampleCircleResolution>().unitMold = Mold("walker"); });
}

void BuildDoorDemo() {
  BuildDemoWorld([] {
    AddDoor();
    auto& demo = AddDemo<ExampleDoors>();
    // Orange walks straight through the gap along x 0. The direct line of green, at x -3, runs
    // into the left wall, so it has to find a way round or through.
    demo.orangeAgent = Patroller("orange", "PatrolRoute1", {{0, 0, 10}, {0, 0, -10}});
    demo.greenAgent = Patroller("green", "PatrolRoute2", {{-3, 0, 30}, {-3, 0, -30}});
  });
}

void BuildMovingObstacleDemo() {
  BuildDemoWorld([] {
    auto& demo = AddDemo<ExampleMovingDynamicObstacle>();
    demo.orangeAgent = Patroller("orange", "PatrolRoute2", {{0, 0, 12}, {0, 0, -12}});
    demo.dynamicObstacle = Patroller("obstacle", "PatrolRoute1", {{20, 0, 0}, {-20, 0, 0}});
    // Patroller makes a box of size 1. This widens it to 4 by 4, so that it takes up a good part
    // of orange's path where the two routes cross.
    demo.dynamicObstacle->transform().SetLocalScale({4, 1, 4});
  });
}

void BuildPatrolDemo() {
  BuildDemoWorld([] {
    // The wall covers z from -13 to -7 around x 0. It cuts the leg between the corners at x -10
    // and x 10 on z -10, so orange has to walk around it there.
    AddWall({0, 1, -10}, {2, 2, 6});
    auto& demo = AddDemo<ExamplePatrolling>();
    demo.orangeAgent = Patroller("orange", "PatrolRoute1", {{10, 0, -10}, {10, 0, 10}, {-10, 0, 10}, {-10, 0, -10}});
    demo.greenAgent = Patroller("green", "PatrolRoute2", {{15, 0, 0}, {-15, 0, 0}});
  });
}

void BuildPauseDemo() {
  BuildDemoWorld([] {
    // Lies at the middle of orange's straight route, which therefore passes through it on every
    // leg.
    Zone("PauseZone", {}, 2).AddComponent<PauseZone>();
    AddDemo<ExamplePausing>().orangeAgent = Patroller("orange", "PatrolRoute1", {{10, 0, 0}, {-10, 0, 0}});
  });
}

void BuildPushDemo() {
  BuildDemoWorld([] {
    auto& demo = AddDemo<ExamplePush>();
    // The horse is a real object, as the demo uses it directly. The footman is a mold, as the demo
    // makes 49 of them.
    demo.horse = Box("horse", {0, 0, -15}, Vec3(2));
    demo.footman = Mold("footman");
  });
}

// CheckBlockList compares positions from frame to frame, so the physics step has to be shorter
// than a frame. At 60 frames a second a frame lasts about 0.017 s, which holds at least one step
// of 0.01 s.
void BuildWanderDemo() {
  // In a frame without a fixed step a falling box would seem to lie still.
  Engine::Time().fixedDeltaTime = 0.01f;
  BuildDemoWorld([] {
    auto& demo = AddDemo<ExampleWanderPerformance>();
    demo.agentMold = Mold("wanderer");
    // Boxes fall to the ground, and not onto heads.
    demo.agentMold->GetComponent<Engine::Collider>()->SetEnabled(false);
    demo.obstacleMold = Mold("rock");
    demo.movingMold = Mold("box");
    // This is what makes the copies fall. SpawnMoving also looks for it before it pushes a box.
    demo.movingMold->AddComponent<Engine::RigidBody>();
    demo.spawnObstacleRain = true;
  });
}

void BuildSkirmishDemo() {
  BuildDemoWorld([] {
    Box("player", {0, 0, -5});
    Box("enemy", {0, 0, 5});
    auto& demo = AddDemo<ExampleRpgTest>();
    demo.friendMod = Mold("friend");
    demo.enemyMod = Mold("foe");
  });
}

// Here the molds go to the master in its zone and not to the demo component. The crate's collider
// becomes a trigger, so that a worker can walk into it and not be stopped.
void BuildPickupDemo() {
  BuildDemoWorld([] {
    AddDemo<ExampleItemPickup>();
    auto& master = Zone("Master", {}, 3).AddComponent<PickupMaster>();
    master.itemMold = Mold("crate");
    master.itemMold->GetComponent<Engine::Collider>()->isTrigger = true;
    master.itemMold->AddComponent<PickupItem>();
    master.workerMold = Mold("worker");
    master.workerMold->AddComponent<PickupWorker>();
  });
}

}  // namespace Brask::Examples
