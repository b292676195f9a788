// Walking to random points around the unit.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "battle/world/container/component_base.h"
#include "core/base/checked.h"
#include "core/math/fixed64.h"

namespace Brask {

class UnitFacade;

// Gives a wandering unit a new point whenever it reaches one or its move fails.
// Each function works on the master of the unit's own map world.
class WanderMaster {
 public:
  // Raises an ArgumentError for a unit that already wanders.
  static void Wander(UnitFacade& unit, Fixed64 radius, Fixed64 minimumDistance, Fixed64 lingerForSeconds);
  static void StopWander(UnitFacade& unit);

  // These tell whether the unit was wandering.
  static bool Start(UnitFacade& unit);
  static bool MoveNext(UnitFacade& unit, bool append);
  static bool DelayedMove(UnitFacade& unit);

  int32_t bailAfterFailedAttempts = 100;

 private:
  class Handler;
  struct WanderClient {
    Fixed64 radius;
    Fixed64 minimumDistance;
    Fixed64 lingerForSeconds;
    UnitFacade& unit;
  };

  static WanderMaster& Of(const UnitFacade& unit);
  static Shared<WanderClient> ClientOf(const UnitFacade& unit);
  static bool TryMoveToRandomPoint(const WanderClient& client, bool append);

  std::unordered_map<const UnitFacade*, Shared<WanderClient>> _clients;  // Only looked up, never walked.
  Shared<Handler> _handler;
};

// Wanders from the unit's start until it is disabled.
class WanderComponent final : public ComponentBase {
 public:
  void OnStartAndEnable() override;
  void OnDisable();

  Fixed64 radius = 10;
  Fixed64 minimumDistance = 4;
  Fixed64 lingerForSeconds;
};

}  // namespace Brask
