#include "battle/world/steering/path_result_processor.h"

#include "battle/world/grid/geometry_extensions.h"
#include "battle/world/grid/grid_map.h"
#include "battle/world/map/game_app.h"
#include "battle/world/map/load_balancer.h"
#include "battle/world/steering/steer_for_path.h"
#include "battle/world/unit/unit_facade.h"

namespace Brask {

bool SteerForPathReplanWhenBlocked::HandleResult(const PathResult& result, SteerForPathComponent& steerer) {
  if (result.status != PathingStatus::DestinationBlocked) return false;
  const Shared<PathRequestBase> request = result.originalRequest;
  const auto cell = GeometryExtensions::GetNearestWalkableCell(
      *steerer._game->_gridMap, *request->to, *steerer._unitData->position(), false, maxCellDistanceForNewDestination,
      true, *request->requesterProperties);
  if (!cell) return false;
  request->to = cell->position;
  steerer.RequestPath(request);
  return true;
}

bool SteerForPathReplanWhenNoRoute::HandleResult(const PathResult& result, SteerForPathComponent& steerer) {
  if (result.status != PathingStatus::NoRouteExists || _retries >= maxRetries) {
    _retries = 0;
    return false;
  }
  ++_retries;
  steerer._game->_loadBalanceMgr->ExecuteOnce(
      [&steerer, request = result.originalRequest] { steerer.RequestPath(request); }, retryDelay);
  return true;
}

}  // namespace Brask
