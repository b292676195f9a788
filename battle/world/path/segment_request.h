// A request as the search sees it: one segment at a time.
#pragma once

#include <cstdint>
#include <vector>

#include "battle/world/path/path_request.h"

namespace Brask {

// Walks a request's segments: one to each via point, then one to its destination.
class SegmentRequest {
 public:
  bool isRunning() const { return static_cast<bool>(_actualRequest); }
  const IUnitProperties& requesterProperties() const { return *_actualRequest->requesterProperties; }
  const PathFinderOptions& pathFinderOptions() const { return *_actualRequest->pathFinderOptions; }
  RequestType type() const { return _actualRequest->type; }

  void Start(Shared<PathRequestBase> request);
  // Writes the end that was reached back into the request; false after the last segment.
  bool MoveNext();
  // The end of this segment and of all later ones, as they were asked for.
  std::vector<Vec3Ref> GetPendingWaypoints() const;
  void Clear() { _actualRequest = nullptr; }

  Vec3Ref from;
  Vec3Ref to;

 private:
  bool IsLast() const { return _viaIdx >= Count(_actualRequest->via); }
  Vec3Ref& RequestedEnd() const { return IsLast() ? _actualRequest->to : _actualRequest->via[_viaIdx]; }

  Shared<PathRequestBase> _actualRequest;
  int32_t _viaIdx = 0;  // The via point that ends this segment; past the last one, the destination does.
};

}  // namespace Brask
