// What a unit announces on the message bus as it follows a path.
#pragma once

#include <vector>

#include "core/base/checked.h"
#include "core/math/vec3_ref.h"

namespace Brask {

class UnitFacade;

// A unit reuses one message for all its events, so a listener copies what it keeps.
struct UnitNavigationEventMessage {
  enum class Event {
    None,
    WaypointReached,
    DestinationReached,
    StoppedNoRouteExists,
    StoppedDestinationBlocked,
    StoppedRequestDecayed,
    Stuck,
    NodeReached,
    StoppedUnitOutsideGrid,
    StoppedByRequest,
  };

  explicit UnitNavigationEventMessage(Ptr<UnitFacade> entity, Event eventCode = Event::None)
      : eventCode(eventCode), entity(entity) {}

  Event eventCode;
  Vec3Ref destination;
  std::vector<Vec3Ref> pendingWaypoints;
  Ptr<UnitFacade> entity;
  bool isHandled = false;
};

}  // namespace Brask
