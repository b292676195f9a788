// The path request of units and groups that follow waypoints.
#pragma once

#include <memory>

#include "battle/world/path/path_request.h"

namespace Brask {

// Remembers whether its path replaces the present one or leads on from its end.
class InternalPathRequest : public BasicPathRequest {
 public:
  enum class Type { Normal = 0, Waypoint = 1 };

  // Takes over an outside request as a Normal one: the same object if it is a `Request`, else a copy.
  template <class Request = InternalPathRequest>
  static Shared<Request> Internalize(const Shared<PathRequestBase>& request) {
    Shared<Request> internal = std::dynamic_pointer_cast<Request>(request.shared());
    if (!internal) {
      internal = MakeShared<Request>();
      Utils::CopyProps(*request, *internal);
    }
    internal->pathType = Type::Normal;
    return internal;
  }

  static bool IsWaypointLeg(const PathResult& result) {
    return dynamic_cast<const InternalPathRequest&>(*result.originalRequest).pathType == Type::Waypoint;
  }

  Type pathType = Type::Normal;
};

}  // namespace Brask
