/*
 * Builds the results of path requests and decides how they reach whoever asked. A callback request
 * is its own requester: completing it hands the result back to itself, and it then schedules the
 * callback with the load balancer instead of calling it at once. Expiry is a flag, to which one
 * kind of request adds a deadline.
 */
#include "battle/world/path/path_request.h"

#include <utility>

#include "battle/world/map/game_app.h"
#include "battle/world/map/load_balancer.h"
#include "battle/world/unit/unit_facade.h"
#include "core/base/error.h"

namespace Brask {

PathResult::PathResult(PathingStatus status, Shared<Path> path, int32_t pathCost,
                       Shared<PathRequestBase> originalRequest)
    : status(status),
      path(path ? std::move(path) : MakeShared<Path>()),
      pathCost(pathCost),
      originalRequest(std::move(originalRequest)) {}

void PathResult::RegisterPartialResult(PathingStatus failure, std::vector<Vec3Ref> pendingWaypoints) {
  status = PathingStatus::CompletePartial;
  innerResult = InnerResultData{failure, std::move(pendingWaypoints)};
}

CallbackPathRequest::CallbackPathRequest(GameApp& game, Callback callback)
    : _game(game), _callback(std::move(callback)) {}

void CallbackPathRequest::SetRequester(Ptr<INeedPath> /*requester*/) {
  throw StateError("This type of request cannot change the requester.");
}

void CallbackPathRequest::ConsumePathResult(const Shared<PathResult>& result) {
  // The task holds its own copies of the callback and the result, so it does not need this request
  // to be alive still.
  _game._loadBalanceMgr->ExecuteOnce([callback = _callback, result] { callback(result); }, Fixed64::Zero);
}

DecayingPathRequest::DecayingPathRequest(int32_t timeLimitMs)
    : _deadline(std::chrono::steady_clock::now() + std::chrono::milliseconds(timeLimitMs)) {}

bool DecayingPathRequest::hasDecayed() const {
  return BasicPathRequest::hasDecayed() || std::chrono::steady_clock::now() >= _deadline;
}

Shared<CallbackPathRequest> CommonExtensions::CreatePathRequest(UnitFacade& unit, Vec3Ref to,
                                                                CallbackPathRequest::Callback callback) {
  return unit.CreatePathRequest(to, std::move(callback));
}

void Utils::CopyProps(PathRequestBase& from, PathRequestBase& to) {
  to.from = from.from;
  to.to = from.to;
  to.via = from.via;
  to.SetRequester(from.requester());
  to.requesterProperties = from.requesterProperties;
  to.type = from.type;
  to.pathFinderOptions = from.pathFinderOptions;
  to.timeStamp = from.timeStamp;
  to.customData = from.customData;
  // Only the state at this moment is copied: a deadline that has passed becomes a flag, one still
  // ahead is not carried over.
  to.SetHasDecayed(from.hasDecayed());
}

}  // namespace Brask
