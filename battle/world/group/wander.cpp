/*
 * Keeps units walking to random points until they are stopped, die or find no walkable point.
 * Wander registers a client and gives the first move; after that, navigation messages reach the
 * shared Handler, which calls back into MoveNext, DelayedMove or Start. A unit counts as wandering
 * while it has an entry in _clients, and the handler stays subscribed as long as there is one.
 */
#include "battle/world/group/wander.h"

#include "battle/world/grid/grid_map.h"
#include "battle/world/map/game_app.h"
#include "battle/world/map/game_map_services.h"
#include "battle/world/map/load_balancer.h"
#include "battle/world/unit/unit_facade.h"
#include "core/base/error.h"
#include "core/random/fixed_random.h"

namespace Brask {

// Subscribed while anyone wanders.
class WanderMaster::Handler final : public IHandleMessage<UnitNavigationEventMessage> {
 public:
  // The calls return false for a unit that does not wander, so its message stays unhandled for
  // others.
  void Handle(UnitNavigationEventMessage& message) override {
    using Event = UnitNavigationEventMessage::Event;
    if (message.isHandled) return;
    switch (message.eventCode) {
      case Event::WaypointReached: message.isHandled = MoveNext(*message.entity, true); break;
      case Event::DestinationReached: message.isHandled = DelayedMove(*message.entity); break;
      case Event::StoppedNoRouteExists:
      case Event::StoppedDestinationBlocked:
      case Event::Stuck: message.isHandled = Start(*message.entity); break;
      default: break;
    }
  }
};

WanderMaster& WanderMaster::Of(const UnitFacade& unit) { return *unit.game()._gameMapservices->wanderMaster; }

Shared<WanderMaster::WanderClient> WanderMaster::ClientOf(const UnitFacade& unit) {
  const auto& clients = Of(unit)._clients;
  const auto entry = clients.find(&unit);
  return entry == clients.end() ? nullptr : entry->second;
}

void WanderMaster::Wander(UnitFacade& unit, Fixed64 radius, Fixed64 minimumDistance, Fixed64 lingerForSeconds) {
  if (ClientOf(unit)) throw ArgumentError("The unit already wanders.");
  WanderMaster& master = Of(unit);
  if (!master._handler) {
    master._handler = MakeShared<Handler>();
    unit.game()._gameMapservices->messageBus->Subscribe<UnitNavigationEventMessage>(master._handler);
  }
  // Registered before Start, which looks the client up and would otherwise do nothing.
  master._clients[&unit] = MakeShared<WanderClient>(WanderClient{radius, minimumDistance, lingerForSeconds, unit});
  Start(unit);
}

void WanderMaster::StopWander(UnitFacade& unit) {
  WanderMaster& master = Of(unit);
  master._clients.erase(&unit);
  if (master._clients.empty() && master._handler) {
    unit.game()._gameMapservices->messageBus->Unsubscribe<UnitNavigationEventMessage>(*master._handler);
    master._handler = nullptr;
  }
  if (unit.isAlive) unit.Stop();
}

bool WanderMaster::Start(UnitFacade& unit) {
  const auto client = ClientOf(unit);
  if (!client) return false;
  MoveNext(unit, false);
  // Without a linger a second point is queued, so that the unit passes the first as a waypoint,
  // and each waypoint reached appends another. If the first call gave up, the client is gone and
  // this one does nothing.
  if (client->lingerForSeconds == 0) MoveNext(unit, true);
  return true;
}

bool WanderMaster::MoveNext(UnitFacade& unit, bool append) {
  const auto client = ClientOf(unit);
  if (!client) return false;
  // A dead unit gets no attempt, so its wander ends below just as after too many failures.
  for (int32_t attempt = 0; unit.isAlive && attempt < Of(unit).bailAfterFailedAttempts; ++attempt) {
    if (TryMoveToRandomPoint(*client, append)) return true;
  }
  StopWander(unit);
  // Still true, because the unit was wandering when the call came.
  return true;
}

bool WanderMaster::TryMoveToRandomPoint(const WanderClient& client, bool append) {
  UnitFacade& unit = client.unit;
  FixedRandom& random = *unit.game()._fixedRandom;
  // Subtracting from a half lets the offsets take both signs: draws of 0.1 and 0.5 give (0.4, 0),
  // which normalizes to a step along x. The generator belongs to the game, so changing the number
  // or order of these draws changes the later ones as well.
  const Fixed64 dx = Fixed64::Half - random.NextFP();
  const Fixed64 dz = Fixed64::Half - random.NextFP();
  const Fixed64 distance = random.Next(client.minimumDistance, client.radius);

  const Shared<GridMap> grid = unit.game()._gridMap;
  if (!grid) return false;
  const auto cell = grid->GetCell(*unit.position() + Fixed64Vector3(dx, 0, dz).Normalized() * distance, true);
  if (!cell->IsWalkableWithClearance(unit)) return false;
  // The target is the cell's own position, so the way can differ a little from the distance drawn.
  unit.MoveTo(cell->position, append);
  return true;
}

bool WanderMaster::DelayedMove(UnitFacade& unit) {
  const auto client = ClientOf(unit);
  if (!client) return false;
  // A wander that is stopped during the wait gives no further order.
  const auto moveOn = [client] {
    // Comparing clients, not just units, also drops the order when the unit has begun a new wander
    // during the wait.
    if (ClientOf(client->unit) == client) MoveNext(client->unit, false);
  };
  unit.game()._loadBalanceMgr->ExecuteOnce(moveOn, client->lingerForSeconds);
  return true;
}

void WanderComponent::OnStartAndEnable() {
  WanderMaster::Wander(*_unitData, radius, minimumDistance, lingerForSeconds);
}

void WanderComponent::OnDisable() { WanderMaster::StopWander(*_unitData); }

}  // namespace Brask
