// A group that moves as one, behind a hidden leader.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "battle/world/group/transient_group.h"
#include "battle/world/map/load_balancer.h"
#include "battle/world/steering/internal_path_request.h"

namespace Brask {

class FunnelVectorField;
class GridMap;
class SteerableUnit;

// Plans one path for its model unit, which is not a member; the members follow a vector field around that path and
// keep their formation. Whoever owns the group calls ExecuteUpdate and steps the ModelSteerableUnit once a frame.
class DefaultSteeringTransientUnitGroup : public DefaultTransientUnitGroup, public INeedPath, public IExecuteUpdate {
 public:
  using Event = UnitNavigationEventMessage::Event;

  explicit DefaultSteeringTransientUnitGroup(int32_t capacity);
  explicit DefaultSteeringTransientUnitGroup(const std::vector<UnitFacade*>& members);

  // The unit's group, if that is a steering group with members.
  static Ptr<DefaultSteeringTransientUnitGroup> Of(const UnitFacade& unit);

  void Add(UnitFacade& member) override;
  void Remove(UnitFacade& member) override;

  Fixed64Vector3 centerOfGravity() const override { return _groupCog; }
  Ptr<UnitFacade> modelUnit() const override { return count() > 0 ? _modelUnit : nullptr; }
  Ptr<SteerableUnit> ModelSteerableUnit() const { return _modelSteerableUnit; }
  Shared<FunnelVectorField> vectorField() const { return _vectorField; }
  Shared<Path> currentPath() const override { return _currentPath; }
  std::vector<Vec3Ref> currentWaypoints() const override { return {_wayPoints.begin(), _wayPoints.end()}; }
  Fixed64Vector3 finalDestination() const override;
  Fixed64Vector3 nextNodePosition() const override;

  void Stop() override;
  void Wait(Fixed64 seconds) override;
  void Resume() override;
  void EnableMovementOrders() override { _blockMoveOrders = false; }
  void DisableMovementOrders() override { _blockMoveOrders = true; }
  void SetWaypoints(const std::vector<Vec3Ref>& waypoints);
  void RequestPath(const Shared<PathRequestBase>& request);
  void ConsumePathResult(const Shared<PathResult>& result) override;
  void ReplanPath();
  void AnnounceEvent(Event event, const Fixed64Vector3& destination, std::vector<Vec3Ref> pendingWaypoints = {});

  void ExecuteUpdate(Fixed64 deltaTime);
  void ExecuteUpdate(Fixed64 deltaTime, Fixed64) override { ExecuteUpdate(deltaTime); }
  bool repeat() const override { return true; }

  Shared<IFormation> currentFormation() const override { return _currentFormation; }
  void SetFormation(const Shared<IFormation>& formation) override;
  // Takes the offsets that `formation` has for the first `expectedCount` members of `oldGroup`.
  void TransferFormation(const Shared<IFormation>& formation, int32_t expectedCount, Ptr<TransientGroup> oldGroup);
  static Fixed64Vector3 CalcGroupMemberPosition(const Fixed64Vector3& modelPos, Fixed64 modelFacing,
                                                const Fixed64Vector3& formationPos);
  // The place around the model unit now, and around the destination.
  std::optional<Fixed64Vector3> GetFormationPosition(int32_t index) const;
  std::optional<Fixed64Vector3> GetFinalFormationPosition(int32_t index) const;
  // The members, farthest first, each take the nearest free place.
  virtual void SetupFormationIndices();
  // The places, foremost first, each take the nearest free member.
  virtual void SetupFormationIndices2();

  Shared<DefaultSteeringTransientUnitGroup> nextGroup;

 protected:
  void PrepareForAction() override;
  void MoveToInternal(const Vec3Ref& position, bool append) override;
  void MoveAlongInternal(const Shared<Path>& path, const ReplanCallback& onReplan) override;

 private:
  class GroupPathRequest;
  struct FormationPositionWithIndex {
    Fixed64Vector3 position;
    int32_t index = 0;
    Fixed64 sortValue;
  };

  static constexpr Fixed64 UpdateVFTimeInternal = Fixed64::FromFloat(0.5f);

  void CreateModelUnit();
  void InitializeModelUnitSettings();
  void CleanupGroup();
  void StopInternal();
  Fixed64 Now() const;

  void RequestPath(const Vec3Ref& to, InternalPathRequest::Type type);
  Vec3Ref WalkableStart() const;
  void QueueRequest(const Shared<GroupPathRequest>& request);
  bool IsAwaitingPath() const { return _pendingPathRequest || _pendingResult; }
  void ConsumePath();
  bool ProcessAndValidateResult(const PathResult& result);
  void TurnFormationAlongPath();
  void SetManualPath(const Shared<Path>& path, const ReplanCallback& onReplan);
  void SetVectorFieldPath();

  void HandleWaypoints();
  bool IsFarFromNextNode() const;
  void HandlePathReplan();
  void HandleArrival();
  void UpdateVectorField(Fixed64 deltaTime);
  bool HasFormationPosition(int32_t index) const;
  std::vector<FormationPositionWithIndex> ListFormationPositions() const;

  PathNavigationOptions _navigationOptions;          // The model unit's, as they were when it was made.
  Fixed64 _updateVFTimePass = UpdateVFTimeInternal;  // Starts full, so a new path's field is updated at once.
  Shared<PathRequestBase> _pendingPathRequest;
  Shared<PathResult> _pendingResult;
  Shared<Path> _currentPath;
  std::deque<Vec3Ref> _wayPoints;
  Shared<UnitNavigationEventMessage> _navMessage;
  ReplanCallback _manualReplan;
  Fixed64 _lastPathRequestTime;
  Shared<GridMap> _currentGrid;
  Shared<FunnelVectorField> _vectorField;
  Fixed64Vector3 _groupCog;
  bool _blockMoveOrders = false;
  bool _wait = false;
  Fixed64 _waitResumeTime;
  bool _stopped = true;
  bool _announcedEndOnce = false;
  Ptr<SteerableUnit> _modelSteerableUnit;
  Ptr<UnitFacade> _modelUnit;
  std::vector<Fixed64Vector3> _formationPositions;  // Offsets by formation index.
  Shared<IFormation> _currentFormation;
};

}  // namespace Brask
