// Switches a group member between its formation and a path of its own.
#pragma once

#include "battle/world/container/component_base.h"

namespace Brask {

class SteerForFormationComponent;
class SteerForPathComponent;

// Either component may be absent.
class SteeringController final : public ComponentBase {
 public:
  SteeringController(Ptr<SteerForFormationComponent> formation, Ptr<SteerForPathComponent> path)
      : steerForFormation(formation), steerForPath(path) {}

  void StartSoloPath();
  void EndSoloPath();

  const Ptr<SteerForFormationComponent> steerForFormation;
  const Ptr<SteerForPathComponent> steerForPath;
};

}  // namespace Brask
