// Walking a fixed route of points, again and again.
#pragma once

#include <unordered_map>
#include <vector>

#include "battle/world/container/component_base.h"
#include "core/base/checked.h"
#include "core/math/vec3_ref.h"

namespace Brask {

class UnitFacade;

// The points of a route.
struct PatrolPathData {
  std::vector<Vec3Ref> points;
};

// Gives a patrolling unit its next order whenever it reaches a point, and ends the patrol when a move fails.
// Each function works on the master of the unit's own map world.
class PatrolMaster {
 public:
  // Replaces an earlier patrol. With a linger time of 0 the unit passes the points without stopping.
  static void Patrol(UnitFacade& unit, const std::vector<Vec3Ref>& patrolPoints, bool randomize, bool reverse,
                     Fixed64 lingerForSeconds);
  static void StopPatrol(UnitFacade& unit);
  static void PausePatrol(UnitFacade& unit);
  static bool IsOnPatrol(const UnitFacade& unit);

  // These tell whether there was a patrol to act on.
  static bool ResumePatrol(UnitFacade& unit);
  static bool Continue(UnitFacade& unit);
  static bool Stop(UnitFacade& unit);

 private:
  class PatrolClient;
  class PatrolHandler;
  using Clients = std::unordered_map<const UnitFacade*, Shared<PatrolClient>>;  // Only looked up, never walked.

  static PatrolMaster& Of(const UnitFacade& unit);
  static Shared<PatrolClient> Take(Clients& clients, const UnitFacade& unit);
  void Activate(UnitFacade& unit, const Shared<PatrolClient>& client);

  Clients _clients;
  Clients _pausedClients;
  Shared<PatrolHandler> _handler;
};

// Patrols from the unit's start until it is disabled.
class PatrolComponent final : public ComponentBase {
 public:
  void OnStartAndEnable() override;
  void OnDisable();

  bool randomize = false;
  bool reverse = false;
  Fixed64 lingerForSeconds;
  Shared<PatrolPathData> routePath;
};

}  // namespace Brask
