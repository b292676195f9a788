// The body that a hero, monster or summon has on the map.
#pragma once

#include <cstdint>
#include <string>

#include "battle/world/map/ai_object.h"
#include "core/base/checked.h"
#include "core/math/fixed64.h"
#include "core/math/fixed64_vector2.h"
#include "core/math/fixed64_vector3.h"
#include "core/math/vec3_ref.h"

namespace Brask {

class Cell;
class PhysicsBody;
class PhysicsCircle;
class SteerableUnit;
struct MapVisonField;

// Made by GameApp::CreateMapActor. The creator fills in _descId, _name, _side, _radius and _noBlock, calls
// CreateSteerableUnit, and then AIMapSvc::ChangePosition, which records the grid cell.
//
// Positions are in map units with y up; facings are in degrees.
class AIMapActor : public AIObject {
 public:
  AIMapActor(GameApp& game, int32_t type) : AIObject(game, type) {}

  // Builds the unit and enters the map; it may be called again after RemoveAndDestroy. The unit keeps the caller's
  // vector until the end of the frame.
  void CreateSteerableUnit(bool usePhysicsAndPathFinding, const Vec3Ref& position, Fixed64 facing);
  void InitPhysics();
  // Leaves the map and gives up the body, the neighbour agent and the blocked cells. The position stays readable.
  void RemoveAndDestroy();

  // The unit's own vector: a change in place moves the unit, but not its cell or body.
  Vec3Ref WorldPos() const;
  Fixed64Vector2 WorldPos2() const;
  // In thousandths, rounded down.
  int32_t GetPosXInt() const;
  int32_t GetPosZInt() const;
  // In whole degrees, rounded down.
  int32_t Facing() const;
  void SetFacing(Fixed64 value);
  Fixed64Vector3 Velocity() const;
  bool IsInMap() const { return _cell && _visionField; }

  // Stores a copy, and leaves the grid cell and vision cell as they are.
  void SetNewPosition(const Fixed64Vector3& value);
  void ForceSetPosition(const Fixed64Vector3& velocity, Fixed64 deltaTime);
  // Teleports. The unit keeps the caller's vector until the end of the frame.
  void ForceSetPosition(const Vec3Ref& pos);
  void ForceSetVelocity(const Fixed64Vector3& velocity);
  // Lets the physics body decide the position for this long, even while the actor stands.
  void ForceSetPhsicsSyncEndTime(int32_t timeMs);

  // An invalid position ends the alignment.
  void SetAlignWithTarget(const Fixed64Vector3& targetPos);
  // Replaces earlier orders. The order keeps the caller's vector.
  void MoveTo(const Vec3Ref& pos);
  void StopMove(bool setSpeedToZero);
  void SetToWalk(Fixed64 speed);
  void SetToRun(int32_t speed);
  void SetToCharge(int32_t speed);

  void UpdateOneFrame();
  void UpdateLogical(Fixed64 deltatime);
  // Keeps a standing actor an obstacle to path finding, its own searches included.
  void UpdateBlock();
  // Takes the frame's final position from the physics body or the unit.
  void SyncPhysicsPosition();

  int32_t _descId = 0;
  std::string _name;
  Fixed64 _radius;
  int32_t _side = 0;
  Ptr<SteerableUnit> _steerUnit;
  Ptr<PhysicsCircle> _physicsCircle;
  Ptr<PhysicsBody> _physicsBody;
  int32_t _forcePhsicsSyncEndTime = 0;  // Logic time in ms.
  bool _noBlock = false;
  bool _blockEnable = false;
  Vec3Ref _lastBlockPos{Fixed64Vector3::InvalidValue};
  Ptr<Cell> _cell;
  Ptr<MapVisonField> _visionField;

 private:
  bool IsPlacedByPhysics() const;
  void SetRunning(int32_t speed, Fixed64 acceleration, Fixed64 arrivalDistance);
};

}  // namespace Brask
