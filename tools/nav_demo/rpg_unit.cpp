/*
 * Steps a fighter through a small state machine. Update first drops an opponent that is dead or
 * too far off, then runs the function of the current state, then adjusts the obstacle.
 * MovingToTarget and Fighting rely on that order, since they use _enemy without a test; the other
 * states work without an opponent. Standing still is an open-ended Wait on the unit, so each order
 * to move calls Resume first.
 */
#include "tools/nav_demo/rpg_unit.h"

#include <array>

#include "battle/world/steering/steer_for_neighbours.h"
#include "battle/world/steering/steer_for_path.h"
#include "battle/world/steering/steer_to_align.h"
#include "battle/world/unit/dynamic_obstacle.h"
#include "platform/scene/runtime.h"
#include "platform/system/clock.h"

namespace Brask::Examples {
namespace {

float Now() { return Engine::Time().time(); }

// Ranges are squared to match SqrMagnitude, which spares the root.
Fixed64 Squared(float distance) { return Fixed64::FromFloat(distance * distance); }

}  // namespace

// The values that SetGait applies together. walkSpeed is not among them, so one set from outside,
// as for the player, outlasts a change of gait.
struct RpgUnit::Gait {
  Fixed64 runSpeed;
  Fixed64 acceleration;
  Fixed64 deceleration;
  bool runs;
  double arrivalDistance;
  bool avoids;
};

std::vector<Shared<RpgUnit>>& RpgSides::Of(int32_t side) {
  RpgSides& sides = Engine::State<RpgSides>();
  return side == kFriend ? sides._friendList : sides._enemyList;
}

void RpgUnit::Update() {
  CheckEnemyInvalid();
  UpdateState();
  UpdateBlock();
}

void RpgUnit::UpdateState() {
  switch (_state) {
    case RpgUnitState::Idle: return UpdateIdle();
    case RpgUnitState::MovingToTarget: return UpdateMoving();
    case RpgUnitState::Fighting: return UpdateFighting();
    case RpgUnitState::ForceMove: return UpdateForceMove();
    case RpgUnitState::Charge: return UpdateCharge();
    case RpgUnitState::Stun: return UpdateStun();
  }
}

// The opponent

void RpgUnit::CheckEnemyInvalid() {
  // An opponent is found within the view but lost only 3 beyond it. With a view of 15 it is kept
  // up to 18, so one at the edge is not dropped and found again in turn.
  constexpr float kPursuitBeyondView = 3;
  if (!_enemy) return;
  if (_enemy->IsDead() || SqrDistanceTo(_enemy->Pos()) > Squared(_viewDistance + kPursuitBeyondView)) ClearEnemy();
}

// Called ahead of UpdateState, so the Idle set here already searches for a new opponent in the
// same update.
void RpgUnit::ClearEnemy() {
  _enemy = nullptr;
  _state = RpgUnitState::Idle;
  StopMove();
}

void RpgUnit::SearchEnemy(bool force) {
  _lastResearchEnemyTime = Now();
  if (_enemy && !force) return;

  Ptr<RpgUnit> nearest;
  Fixed64 nearestDistance = Fixed64::MaxValue;
  for (const Shared<RpgUnit>& other : RpgSides::Of(RpgSides::Opposite(_side))) {
    const Fixed64 distance = SqrDistanceTo(other->Pos());
    // Of two opponents at equal distance the first in the list wins.
    if (distance > Squared(_viewDistance) || distance >= nearestDistance) continue;
    nearest = other.get();
    nearestDistance = distance;
  }
  // A forced search that finds nobody in view, or the same opponent again, changes neither
  // opponent nor state.
  if (!nearest || nearest == _enemy) return;
  _enemy = nearest;
  _state = RpgUnitState::MovingToTarget;
}

bool RpgUnit::EnemyInAttackRange() const { return _enemy && SqrDistanceTo(_enemy->Pos()) < Squared(_attackRange); }

// The states

void RpgUnit::UpdateMoving() {
  constexpr float kSearchInterval = 1;
  if (EnemyInAttackRange()) {
    StopMove();
    _state = RpgUnitState::Fighting;
    return;
  }
  // A new path is ordered only once the opponent is more than 1 from the last ordered point. A
  // shift of 0.6 on both x and z gives 0.72 and keeps the path; a shift of 1 on both gives 2 and
  // orders a new one.
  if (_moveTargetPos != Fixed64Vector3::InvalidValue && (_moveTargetPos - _enemy->Pos()).SqrMagnitude() <= 1) {
    if (Now() - _lastResearchEnemyTime > kSearchInterval) SearchEnemy(true);
    return;
  }
  _moveTargetPos = _enemy->Pos();
  _unit.Resume();
  _unit.UnitData().MoveTo(Vec3Ref(_moveTargetPos), false);
}

void RpgUnit::UpdateFighting() {
  constexpr float kBlowInterval = 1.5f;
  constexpr int32_t kBlow = 10;
  if (!EnemyInAttackRange()) {
    _state = RpgUnitState::MovingToTarget;
    // Forces a new order in UpdateMoving. The unit has been waiting since StopMove and would
    // otherwise stay put if the opponent had moved only a little.
    _moveTargetPos = Fixed64Vector3::InvalidValue;
    ClearTargetFacing();
    return;
  }
  _unit.AlignWithTarget()->SetTargetFacing(Vec3Ref((_enemy->Pos() - Pos()).Normalized()));
  // At 10 a blow, 100 points take ten blows, so a single striker needs more than 13.5 seconds from
  // the first to the last.
  if (Now() - _lastAttackEnemyTime <= kBlowInterval) return;
  _lastAttackEnemyTime = Now();
  _enemy->_hp -= kBlow;
  // Set once, by the fatal blow: other strikers drop a dead opponent at the start of their update.
  // The demo counts the time until removal from here.
  if (_enemy->IsDead()) _enemy->_deadTime = Now();
}

void RpgUnit::UpdateForceMove() {
  if (SqrDistanceTo(_moveTargetPos) < Squared(0.5f)) BecomeIdle();
}

void RpgUnit::UpdateCharge() {
  constexpr float kLongestCharge = 1;
  // Already a square, so the reach is about 1.22.
  constexpr Fixed64 kSqrStunReach = Fixed64::FromFloat(1.5f);
  if (SqrDistanceTo(_moveTargetPos) < 1) return EndCharge();
  if (Now() - _startChargeTime > kLongestCharge) {
    _startChargeTime = 0;
    return EndCharge();
  }
  for (const Shared<RpgUnit>& enemy : RpgSides::Of(RpgSides::kEnemy)) {
    // Those already stunned are skipped, or each update in reach would start their wait afresh.
    if (enemy->_state != RpgUnitState::Stun && SqrDistanceTo(enemy->Pos()) <= kSqrStunReach) enemy->Stun();
  }
}

void RpgUnit::EndCharge() {
  BecomeIdle();
  // Takes back what Charge changed: avoidance comes on again and replanning returns to Dynamic.
  SetToWalk();
}

void RpgUnit::UpdateStun() {
  // The timed wait from Stun has run out; BecomeIdle starts an open-ended one that lasts until the
  // next order to move.
  if (!_unit.IsWaiting()) BecomeIdle();
}

// A unit that stands blocks its cells, so that walkers route around it.
void RpgUnit::UpdateBlock() {
  constexpr Fixed64 kSqrStandingSpeed = Fixed64::FromFloat(0.01f);
  const auto obstacle = _unit.DynamicObstacle();
  if (!obstacle) return;
  const bool stands = _unit.velocity().SqrMagnitude() <= kSqrStandingSpeed;
  // Nothing to do while it stands where it last blocked, or moves with the block already off. A
  // standing unit that was pushed elsewhere passes on and blocks its new place.
  if (stands ? _blockEnable && _lastBlockPos == Pos() : !_blockEnable) return;
  obstacle->Toggle(stands);
  _blockEnable = stands;
  if (stands) _lastBlockPos = Pos();
}

// Orders

void RpgUnit::ForceMoveToPos(const Fixed64Vector3& point) {
  _enemy = nullptr;
  _moveTargetPos = point;
  _state = RpgUnitState::ForceMove;
  _unit.Resume();
  _unit.UnitData().MoveTo(Vec3Ref(point), false);
  ClearTargetFacing();
}

void RpgUnit::Charge(const Fixed64Vector3& point) {
  _unit.UnitAvoidance()->enabled = false;
  _enemy = nullptr;
  _moveTargetPos = point;
  _unit.Resume();
  ClearTargetFacing();
  // Two points make the whole path, so no route is searched.
  const std::array line{Vec3Ref(Pos()), Vec3Ref(point)};
  _unit.UnitData().MoveAlong(MakeShared<Path>(std::span<const Vec3Ref>(line)));
  // A replan could swap the straight line for a route around obstacles.
  _unit.PathOption().replanMode = ReplanMode::NoReplan;
  SetToCharge();
}

void RpgUnit::Stun() {
  constexpr Fixed64 kStunSeconds = 3;
  // Ends the gait of a charge, should the stun come in the middle of one.
  SetToWalk();
  _state = RpgUnitState::Stun;
  _enemy = nullptr;
  ClearTargetFacing();
  _unit.Wait(kStunSeconds);
}

void RpgUnit::StopMove() {
  _unit.Wait(IMovingObject::kUntilResumed);
  ClearTargetFacing();
}

void RpgUnit::BecomeIdle() {
  _state = RpgUnitState::Idle;
  _unit.Wait(IMovingObject::kUntilResumed);
}

void RpgUnit::ClearTargetFacing() { _unit.AlignWithTarget()->ClearTargetFacing(); }

// Speeds

HumanoidSpeedComponent& RpgUnit::Speed() const {
  // Throws std::bad_cast if the unit has another kind of speed component.
  return dynamic_cast<HumanoidSpeedComponent&>(*_unit.SpeedComponent());
}

// Needs a unit with path steering and avoidance, as both are used without a test.
void RpgUnit::SetGait(const Gait& gait) {
  HumanoidSpeedComponent& speed = Speed();
  speed.runSpeed = gait.runSpeed;
  speed.SetMaxAcceleration(gait.acceleration);
  speed.SetMaxDeceleration(gait.deceleration);
  gait.runs ? speed.Run() : speed.Walk();
  _unit.SteerForPath()->arrivalDistance = Fixed64::FromDouble(gait.arrivalDistance);
  _unit.UnitAvoidance()->enabled = gait.avoids;
}

void RpgUnit::SetToCharge() {
  SetGait(
      {.runSpeed = 40, .acceleration = 200, .deceleration = 200, .runs = true, .arrivalDistance = 1, .avoids = false});
  _startChargeTime = Now();
  _state = RpgUnitState::Charge;
}

void RpgUnit::SetToWalk() {
  SetGait(
      {.runSpeed = 8, .acceleration = 20, .deceleration = 30, .runs = false, .arrivalDistance = 0.2, .avoids = true});
  _unit.PathOption().replanMode = ReplanMode::Dynamic;
}

void RpgUnit::SetToRun() {
  SetGait(
      {.runSpeed = 10, .acceleration = 100, .deceleration = 100, .runs = true, .arrivalDistance = 0.4, .avoids = true});
}

}  // namespace Brask::Examples
