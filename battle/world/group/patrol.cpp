/*
 * Walks units round a list of points by giving orders and waiting for navigation events. Patrol
 * registers a client for the unit and gives the first orders; after that the message handler
 * drives the route, turning an arrival into Continue and a failed move into Stop. A client sits
 * among the active or the paused ones, and a paused one keeps its place on the route. The bus
 * subscription is made when a client is activated and none exists, and given up when StopPatrol
 * leaves no active client.
 */
#include "battle/world/group/patrol.h"

#include "battle/world/map/game_app.h"
#include "battle/world/map/game_map_services.h"
#include "battle/world/map/load_balancer.h"
#include "battle/world/unit/unit_facade.h"
#include "core/base/arith.h"
#include "core/log/trace_log.h"
#include "core/random/srandom.h"

namespace Brask {

// One unit's way round its route.
class PatrolMaster::PatrolClient {
 public:
  PatrolClient(UnitFacade& patroller, const std::vector<Vec3Ref>& points, bool random, bool reverse, Fixed64 linger)
      : lingerForSeconds(linger), unit(patroller), route(points), randomize(random), reverseRoute(reverse) {}

  void Start() {
    // Both start values lie just outside the route, so the first step lands on an end of it. With
    // 3 points, forward goes from -1 to 0 and reverse from 3 to Rem(3 - 1 + 3, 3) = 2.
    _nextIndex = reverseRoute ? Count(route) : -1;
    IncrementNext();
    Advance();
    Resume();
  }

  void Resume() {
    _stopped = false;
    unit.MoveTo(route[_currentIndex], false);
    if (lingerForSeconds == 0) unit.MoveTo(route[_nextIndex], true);
  }

  void Continue() {
    // A delayed call can come due after a stop or a pause and must not set the unit walking again.
    if (_stopped) return;
    if (!unit.isAlive) {
      StopPatrol(unit);
      return;
    }
    Advance();
    if (lingerForSeconds == 0) {
      // The unit is already on its way to the current point, so the one after it is appended. On
      // points 0, 1, 2 the start orders 0 and 1, and reaching 0 adds 2.
      unit.MoveTo(route[_nextIndex], true);
    } else {
      unit.MoveTo(route[_currentIndex], false);
    }
  }

  void Stop() {
    unit.Stop();
    _stopped = true;
  }

  const Fixed64 lingerForSeconds;

 private:
  void Advance() {
    _currentIndex = _nextIndex;
    IncrementNext();
  }

  void IncrementNext() {
    const int32_t length = Count(route);
    // A single point must skip the random draw, since the loop below would never find a different
    // index.
    if (!randomize || length == 1) {
      // Adding the length keeps the reverse dividend from going negative: index 0 of 3 gives 0 - 1
      // + 3 = 2.
      _nextIndex = Rem(reverseRoute ? _nextIndex - 1 + length : _nextIndex + 1, length);
      return;
    }
    const int32_t previous = _nextIndex;
    while (_nextIndex == previous) _nextIndex = unit.game()._random->Next(0, length);
  }

  UnitFacade& unit;
  const std::vector<Vec3Ref> route;
  const bool randomize;
  const bool reverseRoute;
  int32_t _currentIndex = 0;
  int32_t _nextIndex = 0;
  bool _stopped = false;
};

// Subscribed while anyone patrols.
class PatrolMaster::PatrolHandler final : public IHandleMessage<UnitNavigationEventMessage> {
 public:
  void Handle(UnitNavigationEventMessage& message) override {
    using Event = UnitNavigationEventMessage::Event;
    if (message.isHandled) return;
    switch (message.eventCode) {
      case Event::StoppedNoRouteExists:
      case Event::StoppedDestinationBlocked:
      case Event::Stuck: message.isHandled = Stop(*message.entity); break;
      case Event::WaypointReached:
      case Event::DestinationReached: message.isHandled = Continue(*message.entity); break;
      default: break;
    }
  }
};

PatrolMaster& PatrolMaster::Of(const UnitFacade& unit) { return *unit.game()._gameMapservices->patrolMaster; }

void PatrolMaster::Activate(UnitFacade& unit, const Shared<PatrolClient>& client) {
  if (!_handler) {
    _handler = MakeShared<PatrolHandler>();
    unit.game()._gameMapservices->messageBus->Subscribe<UnitNavigationEventMessage>(_handler);
  }
  // Keeps the unit out of both maps at once; otherwise a later ResumePatrol could bring back the
  // old route.
  _pausedClients.erase(&unit);
  _clients[&unit] = client;
}

void PatrolMaster::Patrol(UnitFacade& unit, const std::vector<Vec3Ref>& patrolPoints, bool randomize, bool reverse,
                          Fixed64 lingerForSeconds) {
  // An empty route is refused before anything changes, so an earlier patrol goes on.
  if (patrolPoints.empty()) {
    TraceLog::Error("need PatrolPoint set");
    return;
  }
  const auto client = MakeShared<PatrolClient>(unit, patrolPoints, randomize, reverse, lingerForSeconds);
  Of(unit).Activate(unit, client);
  client->Start();
}

Shared<PatrolMaster::PatrolClient> PatrolMaster::Take(Clients& clients, const UnitFacade& unit) {
  const auto entry = clients.extract(&unit);
  return entry ? entry.mapped() : nullptr;
}

void PatrolMaster::StopPatrol(UnitFacade& unit) {
  PatrolMaster& master = Of(unit);
  Shared<PatrolClient> client = Take(master._clients, unit);
  if (!client) client = Take(master._pausedClients, unit);
  if (!client) return;

  // Paused clients don't hold the subscription, as Activate makes a new one on resume.
  if (master._clients.empty() && master._handler) {
    unit.game()._gameMapservices->messageBus->Unsubscribe<UnitNavigationEventMessage>(*master._handler);
    master._handler = nullptr;
  }
  if (unit.isAlive) client->Stop();
}

void PatrolMaster::PausePatrol(UnitFacade& unit) {
  PatrolMaster& master = Of(unit);
  const auto client = Take(master._clients, unit);
  // The client is already out of the map here, so pausing a dead unit ends its patrol.
  if (!client || !unit.isAlive) return;
  master._pausedClients[&unit] = client;
  client->Stop();
}

bool PatrolMaster::ResumePatrol(UnitFacade& unit) {
  PatrolMaster& master = Of(unit);
  const auto client = Take(master._pausedClients, unit);
  if (!client || !unit.isAlive) return false;
  master.Activate(unit, client);
  client->Resume();
  return true;
}

bool PatrolMaster::IsOnPatrol(const UnitFacade& unit) {
  const PatrolMaster& master = Of(unit);
  return master._clients.contains(&unit) || master._pausedClients.contains(&unit);
}

bool PatrolMaster::Continue(UnitFacade& unit) {
  const Clients& clients = Of(unit)._clients;
  const auto entry = clients.find(&unit);
  if (entry == clients.end()) return false;

  // This copy keeps the client alive while its Continue runs, which for a dead unit erases the map
  // entry through StopPatrol.
  const Shared<PatrolClient> client = entry->second;
  if (client->lingerForSeconds > 0) {
    unit.game()._loadBalanceMgr->ExecuteOnce([client] { client->Continue(); }, client->lingerForSeconds);
  } else {
    client->Continue();
  }
  return true;
}

bool PatrolMaster::Stop(UnitFacade& unit) {
  if (!IsOnPatrol(unit)) return false;
  StopPatrol(unit);
  return true;
}

// Without a routePath the empty list makes Patrol log an error and start nothing.
void PatrolComponent::OnStartAndEnable() {
  PatrolMaster::Patrol(*_unitData, routePath ? routePath->points : std::vector<Vec3Ref>{}, randomize, reverse,
                       lingerForSeconds);
}

void PatrolComponent::OnDisable() { PatrolMaster::StopPatrol(*_unitData); }

}  // namespace Brask
