/*
 * Runs a map world in fixed logic frames and shows the result on scene objects. The static
 * functions share one DemoWorld, reached through TheWorld, so units and groups can be registered
 * without a component at hand. OnCreate has to make the script battle and set allowed_ before
 * OnEnable can start a game in it; OnUpdate then turns frame time into whole calls of
 * UpdateOneFrame. In such a frame groups and units are stepped first, map services and physics
 * next, and positions are copied out last.
 */
#include "tools/nav_demo/game_world_component.h"

#include <utility>
#include <vector>

#include "battle/host/machine/ai_machine.h"
#include "battle/host/runner/script_battle.h"
#include "battle/world/group/steering_unit_group.h"
#include "battle/world/map/game_app.h"
#include "battle/world/map/game_map_services.h"
#include "battle/world/physics/physics_world.h"
#include "battle/world/scene/grid_map_scene_component.h"
#include "battle/world/scene/visualizers.h"
#include "battle/world/unit/steerable_unit.h"
#include "core/base/error.h"
#include "core/containers/slot_map.h"
#include "core/log/trace_log.h"
#include "platform/scene/runtime.h"
#include "platform/system/application.h"
#include "platform/system/clock.h"
#include "tools/scene_kit.h"

namespace Brask {
namespace {

constexpr Fixed64 kFrameSeconds = GameTime::LogicTimeOneFrameFixed64;

struct ShownUnit {
  Ptr<SteerableUnit> unit;
  Engine::Handle<Engine::SceneObject> object;
};

struct DemoWorld {
  Shared<AIScriptBattle> _aiScriptBattle;
  Shared<GameApp> _game;
  std::vector<Shared<GameApp>> earlierGames;  // They own units that are still registered.
  SlotMap<int32_t, ShownUnit> _goMap;         // By the object's id.
  std::vector<Shared<DefaultSteeringTransientUnitGroup>> _groupMap;
};

DemoWorld& TheWorld() { return Engine::State<DemoWorld>(); }

void UpdateAllGroup() {
  // The count is read anew in each round, so a group added during an update is reached in the same
  // pass.
  const auto& groups = TheWorld()._groupMap;
  for (int32_t i = 0; i < Count(groups); ++i) groups[i]->ExecuteUpdate(kFrameSeconds);
}

void UpdateUnit(SteerableUnit& unit) { unit.UpdateLogical(kFrameSeconds); }

void UpdateAllUnit() {
  for (const auto& entry : TheWorld()._goMap) UpdateUnit(*entry.second.unit);
}

// The y of the physics plane is the z of the world: a body at (3, 7) puts the unit at (3, 0, 7)
// and the object at x 3 and z 7, at the height it already has.
void SyncUnitPosition(const SteerableUnit& unit, Ptr<Engine::SceneObject> object) {
  if (!unit.PhysicsBody()) return;
  const Fixed64Vector2 place = unit.PhysicsBody()->Position();
  unit.UnitData().SetPosition(Vec3Ref(place.x, 0, place.y));
  if (!object) return;

  Engine::Transform& transform = object->transform();
  transform.SetPosition({place.x.AsFloat(), transform.position().y, place.y.AsFloat()});
  transform.SetRotation(SceneKit::Yaw(unit.UnitData().facing().AsFloat()));
}

void SyncAllUnitPosition() {
  for (const auto& entry : TheWorld()._goMap) SyncUnitPosition(*entry.second.unit, entry.second.object);
}

}  // namespace

GameApp& GameWorldComponent::game() { return *TheWorld()._game; }

void GameWorldComponent::AddUnit(SteerableUnit& unit, Engine::SceneObject& object) {
  // Add refuses an id that is present, so a failed call leaves the first unit registered and the
  // visualizer untouched.
  if (!TheWorld()._goMap.Add(object.id(), {&unit, object}))
    throw ArgumentError(Format("Duplicate key: \"{0}\" has a unit already", object.name()));
  if (const auto visualizer = object.GetComponent<PathVisualizer>()) visualizer->SetUnit(&unit.UnitData());
}

// Takes away the registry entry only; the unit's body and the object remain for the caller to
// remove.
void GameWorldComponent::RemoveUnit(const Engine::SceneObject& object) { TheWorld()._goMap.Remove(object.id()); }

Ptr<SteerableUnit> GameWorldComponent::GetUnit(const Engine::SceneObject& object) {
  const auto entry = TheWorld()._goMap.Find(object.id());
  return entry ? entry->unit : nullptr;
}

void GameWorldComponent::AddGroup(Shared<DefaultSteeringTransientUnitGroup> group) {
  TheWorld()._groupMap.push_back(std::move(group));
}

void GameWorldComponent::OnCreate() {
  // A throw here leaves allowed_ false, which makes OnEnable and OnUpdate return at once.
  if (!AIMachine::useBuildInMonoBattleLogic) throw StateError("不能在正式客户端使用 GameWorldComponent 组件!!!");
  TraceLog::SetLogFilePath(Engine::Application().persistentDataPath + "/gamelog", LogLevel::TraceDetail);
  BRASK_TRACE("fixed min value is {0}", Fixed64::MinValue);
  TheWorld()._aiScriptBattle = MakeShared<AIScriptBattle>();
  allowed_ = true;
}

void GameWorldComponent::OnEnable() {
  constexpr int32_t kSeed = 12345;
  if (!allowed_) return;
  DemoWorld& world = TheWorld();
  if (world._game) world.earlierGames.push_back(world._game);
  world._aiScriptBattle->StartNewGameIL();
  world._game = world._aiScriptBattle->_game;
  // The seed is the same at each enabling, so the game's random numbers start alike each time.
  world._game->InitRandomSeed(kSeed);

  GridMapSceneComponent& gridComponent = *object().GetComponent<GridMapSceneComponent>();
  gridComponent.Initialize(*world._game);
  world._aiScriptBattle->InitGameMap(gridComponent.grid);
}

void GameWorldComponent::OnUpdate() {
  if (!allowed_) return;
  // The remainder is carried over: if a logic frame took 0.05 s, 0.12 s would run two of them and
  // leave 0.02 s for the next update.
  _deltaTimePass += Fixed64::FromFloat(Engine::Time().deltaTime());
  while (_deltaTimePass >= kFrameSeconds) {
    _deltaTimePass -= kFrameSeconds;
    UpdateOneFrame();
  }
}

void GameWorldComponent::UpdateOneFrame() {
  game()._gameTime.UpdateOneFrame();
  UpdateAllGroup();
  UpdateAllUnit();
  game()._gameMapservices->FixedUpdate(kFrameSeconds);
  game()._physicsWorld->Update();
  SyncAllUnitPosition();
}

}  // namespace Brask
