// How units and groups tell their listeners what became of a move.
#pragma once

#include <vector>

#include "battle/world/path/navigation_event.h"
#include "battle/world/path/path_request.h"
#include "core/math/vec3_ref.h"

namespace Brask {

class GameApp;

// Refills `message` and posts it on the map world's bus.
void PostNavigationEvent(GameApp& game, UnitNavigationEventMessage& message, UnitNavigationEventMessage::Event event,
                         const Fixed64Vector3& destination, std::vector<Vec3Ref> pendingWaypoints);

// The event with which a walker stops after a search that ended with `status`; None for the other statuses.
UnitNavigationEventMessage::Event StopEventFor(PathingStatus status);
void LogFailedRequest(const PathResult& result);

}  // namespace Brask
