// One fighter of the skirmish demo.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/nav_demo/demo_unit.h"

namespace Brask::Examples {

class RpgUnit;

enum class RpgUnitState { Idle, MovingToTarget, Fighting, ForceMove, Charge, Stun };

// The living fighters of both sides.
struct RpgSides {
  static constexpr int32_t kFriend = 1;
  static constexpr int32_t kEnemy = 2;

  static int32_t Opposite(int32_t side) { return side == kEnemy ? kFriend : kEnemy; }
  // Those of the running engine.
  static std::vector<Shared<RpgUnit>>& Of(int32_t side);

  std::vector<Shared<RpgUnit>> _friendList;
  std::vector<Shared<RpgUnit>> _enemyList;
};

// Finds the nearest opponent in view, walks to it and strikes it. Times are game seconds.
class RpgUnit {
 public:
  RpgUnit(Engine::SceneObject& object, int32_t side, SteerableUnit& unit, float attackRange)
      : _go(object), _side(side), _unit(unit), _attackRange(attackRange) {}

  void Update();

  void ForceMoveToPos(const Fixed64Vector3& point);
  // In a straight line for at most a second, stunning the enemies on the way.
  void Charge(const Fixed64Vector3& point);
  void Stun();
  // Unless forced, an opponent is kept.
  void SearchEnemy(bool force);

  void SetToCharge();
  void SetToWalk();
  void SetToRun();

  Fixed64Vector3 Pos() const { return *_unit.UnitData().position(); }
  bool IsDead() const { return _hp < 1; }
  HumanoidSpeedComponent& Speed() const;

  const ObjectHandle _go;
  const int32_t _side;
  SteerableUnit& _unit;
  float _attackRange;
  float _viewDistance = 15;
  int32_t _hp = 100;
  // The living let go of a dead opponent in their next update, which comes before its destruction.
  Ptr<RpgUnit> _enemy;
  RpgUnitState _state = RpgUnitState::Idle;
  float _deadTime = 0;

 private:
  struct Gait;

  void UpdateState();
  void UpdateIdle() { SearchEnemy(false); }
  void UpdateMoving();
  void UpdateFighting();
  void UpdateForceMove();
  void UpdateCharge();
  void UpdateStun();
  void UpdateBlock();

  void CheckEnemyInvalid();
  bool EnemyInAttackRange() const;
  void ClearEnemy();
  void StopMove();
  void BecomeIdle();
  void EndCharge();
  void ClearTargetFacing();
  void SetGait(const Gait& gait);
  Fixed64 SqrDistanceTo(const Fixed64Vector3& point) const { return (point - Pos()).SqrMagnitude(); }

  Fixed64Vector3 _moveTargetPos = Fixed64Vector3::InvalidValue;
  float _lastAttackEnemyTime = 0;
  float _startChargeTime = 0;
  float _lastResearchEnemyTime = 0;
  bool _blockEnable = false;
  Fixed64Vector3 _lastBlockPos = Fixed64Vector3::InvalidValue;
};

}  // namespace Brask::Examples
