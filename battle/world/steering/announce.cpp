#include "battle/world/steering/announce.h"

#include <utility>

#include "battle/world/map/game_app.h"
#include "battle/world/map/game_map_services.h"
#include "battle/world/map/message_bus.h"
#include "core/log/trace_log.h"

namespace Brask {

void PostNavigationEvent(GameApp& game, UnitNavigationEventMessage& message, UnitNavigationEventMessage::Event event,
                         const Fixed64Vector3& destination, std::vector<Vec3Ref> pendingWaypoints) {
  message.isHandled = false;
  message.eventCode = event;
  message.destination = Vec3Ref(destination);
  message.pendingWaypoints = std::move(pendingWaypoints);
  game._gameMapservices->messageBus->Post(message);
}

UnitNavigationEventMessage::Event StopEventFor(PathingStatus status) {
  using Event = UnitNavigationEventMessage::Event;
  switch (status) {
    case PathingStatus::Decayed: return Event::StoppedRequestDecayed;
    case PathingStatus::StartOutsideGrid: return Event::StoppedUnitOutsideGrid;
    case PathingStatus::EndOutsideGrid:
    case PathingStatus::NoRouteExists: return Event::StoppedNoRouteExists;
    case PathingStatus::DestinationBlocked: return Event::StoppedDestinationBlocked;
    default: return Event::None;
  }
}

void LogFailedRequest(const PathResult& result) { TraceLog::Error("Path request failed: {0}", result.errorInfo); }

}  // namespace Brask
