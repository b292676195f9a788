/*
 * Runs a skirmish between two sides around a player-controlled fighter. Enlist builds a unit,
 * wraps it in an RpgUnit and appends that to its side's list in RpgSides, where opponents find it.
 * Each update handles input first, then steps the friends, then the enemies; the dead move to
 * _deadList and are destroyed after a short delay. Destruction comes after both sides have been
 * stepped, because fighters hold plain pointers to their opponents.
 */
#include "tools/nav_demo/skirmish_demo.h"

#include "battle/world/map/game_app.h"
#include "battle/world/physics/physics_world.h"
#include "battle/world/steering/steer_for_neighbours.h"
#include "battle/world/steering/steer_to_align.h"
#include "battle/world/unit/dynamic_obstacle.h"
#include "core/containers/list.h"
#include "core/time/time_util.h"
#include "platform/scene/scene.h"
#include "platform/system/clock.h"
#include "platform/system/input.h"
#include "tools/nav_demo/game_world_component.h"
#include "tools/scene_kit.h"

namespace Brask::Examples {
namespace {

constexpr float kLongRange = 4;
constexpr float kShortRange = 1.9f;

void AddStandingObstacle(SteerableUnit& unit) {
  constexpr Fixed64 kSide = Fixed64::FromDouble(0.9);
  auto& obstacle = unit.AddCommonComponent(std::make_unique<DynamicObstacle>(kSide, kSide));
  // The obstacle is left to RpgUnit::UpdateBlock, which toggles it as the fighter stops or sets
  // off.
  obstacle.updateMode = DynamicObstacle::UpdateMode::OnRequest;
  obstacle.velocityPredictionFactor = 0;
  obstacle.useGridObstacleSensitivity = false;
}

}  // namespace

void ExampleRpgTest::OnStart() {
  // Has to come before the first Enlist, since CreateUnit draws the attack range from _random.
  if (!_seeded) _random = Engine::RandomSource(static_cast<uint64_t>(TimeUtil::GetNowSysMs()));
  _player = Enlist(*Engine::FindObject("player"), RpgSides::kFriend);
  _player->_hp = 10'000'000;
  // Replaces the range drawn in CreateUnit.
  _player->_attackRange = kLongRange;
  _player->_viewDistance = 6;
  _player->Speed().walkSpeed = 4;
  _player->Speed().Walk();  // It chose to walk when it woke, at the speed of then.
  _player->_unit.PathOption().pathingPriority = 100;
  Enlist(*Engine::FindObject("enemy"), RpgSides::kEnemy);
}

void ExampleRpgTest::OnUpdate() {
  UpdateInput();
  UpdateUnit();
}

Shared<RpgUnit> ExampleRpgTest::CreateUnit(Engine::SceneObject& object, int32_t side, float radius) {
  SteerableUnit& unit = DemoUnit::Create(++_lastUnitId);
  DemoUnit::AddHumanoid(unit);
  // RpgUnit turns towards its opponent through this component and uses it without a test.
  unit.AddOrientationComponent(std::make_unique<SteerToAlignWithTarget>(), 1);
  DemoUnit::AddPathSteering(unit);
  auto& avoidance = DemoUnit::AddAvoidance(unit);
  if (EnableUnitDynamicBlock) AddStandingObstacle(unit);
  // A standing opponent blocks the very cells that a pursuer is sent to.
  unit.PathOption().navigateToNearestIfBlocked = true;
  unit.PathOption().replanMode = ReplanMode::Dynamic;
  DemoUnit::Launch(unit, object, {.radius = Fixed64::FromFloat(radius)});

  // The side doubles as an attribute bit: a friend carries 1 and ignores 2, so it avoids its own
  // side but can close in on opponents.
  unit.UnitProperties().SetAttributes(side);
  avoidance.ignoredUnits = RpgSides::Opposite(side);
  return MakeShared<RpgUnit>(object, side, unit, _random.Range(0, 2) == 0 ? kLongRange : kShortRange);
}

void ExampleRpgTest::DestroyUnit(const RpgUnit& fighter) {
  SteerableUnit& unit = fighter._unit;
  unit.game()._physicsWorld->DestroyBody(*unit.PhysicsBody());
  // The unit must not keep a pointer to the body destroyed above.
  unit.SetPhysicsBody(nullptr);
  if (const auto obstacle = unit.DynamicObstacle()) obstacle->OnRemove();
  // Unregistered before the object is destroyed, as the object's id is the key and the world would
  // go on stepping the unit.
  GameWorldComponent::RemoveUnit(*fighter._go);
  Engine::Destroy(fighter._go);
}

Shared<RpgUnit> ExampleRpgTest::Enlist(Engine::SceneObject& object, int32_t side) {
  constexpr float kRadius = 0.5f;
  return RpgSides::Of(side).emplace_back(CreateUnit(object, side, kRadius));
}

void ExampleRpgTest::CreateSquad(const Engine::SceneObject& mold, int32_t side, const Engine::Vec3& point) {
  // Bodies on one spot would have no direction to part in.
  constexpr float kShift = 0.01f;
  // The first lands 0.01 from the point on x and z, the third 0.03. A count of 0 or less spawns
  // nobody.
  for (int32_t k = 1; k <= CreateUnitCountInput; ++k) {
    Enlist(SceneKit::SpawnFacingOrigin(mold, point + kShift * Engine::Vec3(k, 0, k)), side);
  }
}

void ExampleRpgTest::UpdateInput() {
  using Engine::Key;
  const auto point = SceneKit::PointUnderPointer();
  // Off the ground the keys do nothing either, as squads need the point too.
  if (!point) return;
  const Engine::InputState& input = Engine::Input();
  // During a charge or a stun, clicks are dropped. A move order would keep the gait of the charge,
  // and its Resume would cut the wait of a stun short.
  const bool obeys = _player->_state != RpgUnitState::Charge && _player->_state != RpgUnitState::Stun;
  if (input.WasReleased(Key::PrimaryButton)) {
    if (obeys) _player->ForceMoveToPos(ToFixed(*point));
  } else if (input.WasReleased(Key::SecondaryButton)) {
    if (obeys) _player->Charge(ToFixed(*point));
  } else if (input.WasReleased(Key{'1'})) {
    CreateSquad(*friendMod, RpgSides::kFriend, *point);
  } else if (input.WasReleased(Key{'2'})) {
    CreateSquad(*enemyMod, RpgSides::kEnemy, *point);
  }
}

void ExampleRpgTest::UpdateUnit() {
  constexpr float kCorpseSeconds = 0.5f;
  // An enemy felled here still gets its own update, and perhaps a last blow, before it leaves the
  // list. A friend felled by the enemies leaves it in the next update.
  UpdateSide(RpgSides::kFriend);
  UpdateSide(RpgSides::kEnemy);
  for (int32_t i = Count(_deadList) - 1; i >= 0; --i) {
    // A copy of the shared pointer, which keeps the fighter alive for DestroyUnit after it has
    // left the list.
    const Shared<RpgUnit> fighter = _deadList[i];
    if (Engine::Time().time() - fighter->_deadTime <= kCorpseSeconds) continue;
    RemoveAt(_deadList, i);
    DestroyUnit(*fighter);
  }
}

void ExampleRpgTest::UpdateSide(int32_t side) {
  auto& living = RpgSides::Of(side);
  // Backwards, so that a removal does not disturb the places still to be visited.
  for (int32_t i = Count(living) - 1; i >= 0; --i) {
    living[i]->Update();
    if (!living[i]->IsDead()) continue;
    _deadList.push_back(living[i]);
    RemoveAt(living, i);
  }
}

}  // namespace Brask::Examples
