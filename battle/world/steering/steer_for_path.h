// Movement along paths from the path service.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "battle/world/path/waypoint_list.h"
#include "battle/world/steering/internal_path_request.h"
#include "battle/world/steering/steering_component.h"
#include "battle/world/unit/movable.h"

namespace Brask {

class IProcessPathResults;

// Requests a path for each move order, follows it node by node, requests the next leg ahead of time, replans when
// the grid changes, and announces what happened on the message bus. A newer request supersedes an older one.
class SteerForPathComponent final : public ArrivalBase, public IMovable, public INeedPath {
 public:
  using Event = UnitNavigationEventMessage::Event;

  void Awake() override;
  void GetDesiredSteering(const SteeringInput& input, SteeringOutput& output) override;
  // Takes effect in the next steering step, and posts nothing.
  void Stop() override;

  Shared<Path> currentPath() const override { return _currentPath; }
  std::vector<Vec3Ref> currentWaypoints() const override;
  Fixed64Vector3 finalDestination() const override;
  Fixed64Vector3 nextNodePosition() const override;
  Event lastNavigationEvent() const override { return _lastNavigationEvent; }

  void MoveTo(const Vec3Ref& position, bool append) override;
  void MoveTo(const Vec3Ref& position, const std::vector<Vec3Ref>& via);
  // Obeyed even while movement orders are disabled.
  void MoveAlong(const Shared<Path>& path, const ReplanCallback& onReplan = nullptr) override;
  void EnableMovementOrders() override { _blockMoveOrders = false; }
  void DisableMovementOrders() override { _blockMoveOrders = true; }

  void ReplanPath();
  // Leaves the waypoints alone.
  void RequestPath(const Shared<PathRequestBase>& request);
  void RegisterPathResultsProcessor(Shared<IProcessPathResults> processor);
  // Only stores the result; the next steering step acts on it.
  void ConsumePathResult(const Shared<PathResult>& result) override;

  // When off, a node also counts as reached once the unit has passed it.
  bool strictPathFollowing = true;

 private:
  void StopInternal();
  void StartOrder(const Vec3Ref& firstWaypoint);
  void RequestPath(const Vec3Ref& from, const Vec3Ref& to, InternalPathRequest::Type type);
  void QueueRequest(const Shared<InternalPathRequest>& request);
  void DecayPendingRequest();
  void SetManualPath(const Shared<Path>& path, const ReplanCallback& onReplan);

  void ConsumeResult();
  bool ProcessAndValidateResult(const PathResult& result, bool isWaypointLeg);
  void SetPath(const Shared<Path>& path, bool isWaypointLeg);
  bool TrimPath(Path& path) const;
  void DropPassedViaPoints(Path& path) const;
  int32_t FarthestDirectNode(const Path& path) const;

  bool ResolveNextPoint();
  void AdvanceToNextNode();
  Fixed64Vector3 DirectionToCurrentNode() const;
  void HandlePathReplan();

  void StopAndAnnounceArrival();
  void AnnounceEvent(Event event, const Fixed64Vector3& destination, std::vector<Vec3Ref> pendingWaypoints = {});

  Ptr<PathNavigationOptions> _pathSettings;
  Shared<PathRequestBase> _pendingPathRequest;
  Shared<PathResult> _pendingResult;
  Shared<Path> _currentPath;  // The nodes after the current one.
  Vec3Ref _endOfResolvedPath;
  ReplanCallback _manualReplan;
  std::optional<PathNode> _currentDestination;
  Fixed64 _remainingPathDistance;   // From the current node to the end of the resolved path.
  Fixed64 _remainingTotalDistance;  // The same from the unit.
  Shared<GridMap> _currentGrid;
  Fixed64Vector3 _curPlannedDirection;  // Toward the current node when it was taken.
  bool _stop = false;
  bool _blockMoveOrders = false;
  bool _stopped = true;
  Fixed64 _lastPathRequestTime;
  Shared<UnitNavigationEventMessage> _navMessage;  // Reused for every event: listeners copy what they keep.
  Event _arrivalEvent = Event::None;
  Event _lastNavigationEvent = Event::None;
  std::vector<Shared<IProcessPathResults>> _resultProcessors;
  WaypointList _wayPoints;
};

}  // namespace Brask
