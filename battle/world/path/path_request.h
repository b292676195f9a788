// What a unit hands to the path service, and what it gets back.
#pragma once

#include <any>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "battle/world/path/path.h"
#include "battle/world/path/path_options.h"
#include "core/base/checked.h"
#include "core/math/vec3_ref.h"
#include "core/record/named_enum.h"

namespace Brask {

class GameApp;
class IUnitProperties;
class PathRequestBase;

// The outcome of a search step, a segment or a whole request. `Failed`: an error was raised. `Decayed`: the request
// expired in the queue. `CompletePartial`: a segment failed after earlier ones had succeeded.
BRASK_ENUM(PathingStatus, Running, Failed, Decayed, StartOutsideGrid, EndOutsideGrid, NoRouteExists, DestinationBlocked,
           Complete, CompletePartial);

// `IntelOnly` searches for cost and reachability and builds no path.
enum class RequestType { Normal, IntelOnly };

// The answer to one request.
struct PathResult {
  // What went wrong after the part that a partial result covers.
  struct InnerResultData {
    PathingStatus status;
    std::vector<Vec3Ref> pendingWaypoints;

    bool hasPendingWaypoints() const { return !pendingWaypoints.empty(); }
  };

  // Without a path the result gets an empty one.
  PathResult(PathingStatus status, Shared<Path> path, int32_t pathCost, Shared<PathRequestBase> originalRequest);

  void RegisterPartialResult(PathingStatus failure, std::vector<Vec3Ref> pendingWaypoints);

  PathingStatus status;
  std::string errorInfo;
  Shared<Path> path;
  int32_t pathCost;
  Shared<PathRequestBase> originalRequest;
  std::optional<InnerResultData> innerResult;
};

// Whoever waits for a path.
class INeedPath {
 public:
  virtual ~INeedPath() = default;
  virtual void ConsumePathResult(const Shared<PathResult>& result) = 0;
};

// A request for a path. It is shared, compared by identity and completed once. The requester, its properties and
// the options must outlive it in the queue.
class PathRequestBase {
 public:
  virtual ~PathRequestBase() = default;

  virtual Ptr<INeedPath> requester() { return _requester; }
  virtual void SetRequester(Ptr<INeedPath> requester) { _requester = requester; }
  // A decayed request is dropped when its turn comes.
  virtual bool hasDecayed() const { return _hasDecayed; }
  void SetHasDecayed(bool hasDecayed) { _hasDecayed = hasDecayed; }

  bool isValid() { return requester() && requesterProperties && pathFinderOptions; }
  void Complete(const Shared<PathResult>& result) { requester()->ConsumePathResult(result); }

  Vec3Ref from;
  // The search replaces `to` and the entries of `via` by the points that it really reached.
  Vec3Ref to;
  std::vector<Vec3Ref> via;
  Ptr<const IUnitProperties> requesterProperties;
  RequestType type = RequestType::Normal;
  Ptr<const PathFinderOptions> pathFinderOptions;
  Fixed64 timeStamp;
  std::any customData;

 protected:
  PathRequestBase() = default;

 private:
  Ptr<INeedPath> _requester;
  bool _hasDecayed = false;
};

// A request whose result goes straight to its requester.
class BasicPathRequest : public PathRequestBase {};

// A request whose result goes to a callback, a few frames later through the load balancer.
class CallbackPathRequest : public PathRequestBase, public INeedPath {
 public:
  using Callback = std::function<void(const Shared<PathResult>&)>;

  CallbackPathRequest(GameApp& game, Callback callback);

  Ptr<INeedPath> requester() override { return this; }
  void SetRequester(Ptr<INeedPath> requester) override;
  void ConsumePathResult(const Shared<PathResult>& result) override;

 private:
  GameApp& _game;
  Callback _callback;
};

// A request that expires by the wall clock, and so has no place in a battle.
class DecayingPathRequest : public BasicPathRequest {
 public:
  explicit DecayingPathRequest(int32_t timeLimitMs);

  bool hasDecayed() const override;

 private:
  std::chrono::steady_clock::time_point _deadline;
};

namespace CommonExtensions {
// A request from where the unit stands, with its own options, for the caller to queue.
Shared<CallbackPathRequest> CreatePathRequest(UnitFacade& unit, Vec3Ref to, CallbackPathRequest::Callback callback);
}  // namespace CommonExtensions

namespace Utils {
// Gives one request all the settings of another.
void CopyProps(PathRequestBase& from, PathRequestBase& to);
}  // namespace Utils

}  // namespace Brask
