/*
 * Steps through a request's via points and destination, making each segment start where the
 * previous one ended.
 */
#include "battle/world/path/segment_request.h"

#include <utility>

namespace Brask {

void SegmentRequest::Start(Shared<PathRequestBase> request) {
  _actualRequest = std::move(request);
  _viaIdx = 0;
  from = _actualRequest->from;
  to = RequestedEnd();
}

bool SegmentRequest::MoveNext() {
  // Comes before the index moves, while RequestedEnd still names the segment just finished; the
  // last segment is written back too.
  RequestedEnd() = to;
  if (IsLast()) return false;
  ++_viaIdx;
  from = std::exchange(to, RequestedEnd());
  return true;
}

std::vector<Vec3Ref> SegmentRequest::GetPendingWaypoints() const {
  std::vector<Vec3Ref> pending;
  if (!IsLast()) pending.assign(_actualRequest->via.begin() + _viaIdx, _actualRequest->via.end());
  pending.push_back(_actualRequest->to);
  return pending;
}

}  // namespace Brask
