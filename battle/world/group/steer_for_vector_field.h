// Steering by the vector field of the unit's group.
#pragma once

#include "battle/world/grid/cell.h"
#include "battle/world/path/path_request.h"
#include "battle/world/steering/steering_component.h"

namespace Brask {

class DefaultSteeringTransientUnitGroup;
class FunnelVectorField;
class SteeringController;

// The model unit walks the path's nodes and the members follow the cell directions. A member without a direction
// tries the cells around it, and then a path of its own: a solo path.
class SteerForVectorFieldComponent final : public ArrivalBase {
 public:
  explicit SteerForVectorFieldComponent(SteeringController& controller) : _steeringController(controller) {}

  void GetDesiredSteering(const SteeringInput& input, SteeringOutput& output) override;
  void Stop() override { _stopped = true; }

  void StartSoloPath();
  void EndSoloPath();
  // The unit stands frozen until the result comes.
  void RequestPath(const Vec3Ref& destination, const SteeringInput& input);

  Fixed64 arrivalRadiusMargin = 2;

 private:
  void TakePath(const Shared<Path>& path);
  void TakeNextNode(const Fixed64Vector3& node, bool isModelUnit);
  Fixed64Vector3 SteerModelUnit(DefaultSteeringTransientUnitGroup& group, const SteeringInput& input);
  Fixed64Vector3 SteerMember(const DefaultSteeringTransientUnitGroup& group, const Fixed64Vector3& direction,
                             const SteeringInput& input);
  Fixed64Vector3 SeekWithVectorFieldVector(const Fixed64Vector3& point, const SteeringInput& input);
  void HandleMissingVectorFromField(const Cell& cell, const FunnelVectorField& field, const SteeringInput& input,
                                    SteeringOutput& output);

  void QueuePathRequest(const Vec3Ref& from, const Vec3Ref& to, CallbackPathRequest::Callback callback);
  void OnFirstResult(const PathResult& result);
  void OnSecondResult(const PathResult& result);
  Ptr<Cell> FindStartCell() const;
  void FollowPath(const Shared<Path>& path);
  void GiveUpSoloPath();

  Fixed64Vector3 _endOfResolvedPath;
  Fixed64 _remainingSquaredDistance;
  Fixed64Vector3 _nextPoint;
  Shared<Path> _currentPath;
  bool _stopped = false;
  CellArray _neighbours;  // The ring around the unit, nearest first.
  bool _requestedPath = false;
  bool _enabledSoloPath = false;
  SteeringController& _steeringController;
};

}  // namespace Brask
