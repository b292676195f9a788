/*
 * Hands a unit from formation steering to a path of its own and back; going back also stops that
 * path.
 */
#include "battle/world/steering/steering_controller.h"

#include "battle/world/group/steer_for_formation.h"
#include "battle/world/steering/steer_for_path.h"

namespace Brask {

void SteeringController::StartSoloPath() {
  if (steerForFormation) steerForFormation->enabled = false;
}

void SteeringController::EndSoloPath() {
  if (steerForFormation) steerForFormation->enabled = true;
  if (steerForPath) steerForPath->Stop();
}

}  // namespace Brask
