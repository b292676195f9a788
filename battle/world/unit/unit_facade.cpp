/*
 * Links a unit's facade to the components that answer for it, and works out the few answers that
 * take more than a forwarded call. Initialize must run before those answers are asked for, because
 * it fills in the pointers they go through.
 */
#include "battle/world/unit/unit_facade.h"

#include "battle/world/steering/steer_for_path.h"
#include "battle/world/steering/steer_for_point.h"
#include "battle/world/unit/steerable_unit.h"
#include "core/base/error.h"
#include "core/base/format.h"
#include "core/math/game_utils.h"

namespace Brask {

void UnitFacade::Initialize(SteerableUnit& unit) {
  _game = &unit.game();
  _props = &unit.UnitProperties();
  // Path steering takes the move orders when the unit has both kinds; with neither, `_movable`
  // stays empty and Movable throws.
  if (unit.SteerForPath()) {
    _movable = unit.SteerForPath();
  } else if (unit.SteerForPoint()) {
    _movable = unit.SteerForPoint();
  }
  _moving = &unit;
  _speeder = unit.SpeedComponent();
  _pathOptions = &unit.PathOption();
  isMovable = static_cast<bool>(_movable);
  isAlive = true;
  hasArrivedAtDestination = true;
}

Fixed64Vector3 UnitFacade::forward() const { return GameUtils::FacingToVec3(facing()); }

// Adding a full turn before the remainder brings negative angles into range: -90 becomes 270, and
// 90 becomes 450 and then 90 again.
Fixed64 UnitFacade::FacingOf(const Fixed64Vector3& direction) {
  return (GameUtils::Vec3ToFacing(direction) + 360) % 360;
}

// The unit must already have a position, since it is dereferenced to get the direction.
void UnitFacade::LookAt(const Fixed64Vector3& target) { SetFacing(GameUtils::Vec3ToFacing(target - *position())); }

Shared<CallbackPathRequest> UnitFacade::CreatePathRequest(const Vec3Ref& to,
                                                          CallbackPathRequest::Callback callback) const {
  const auto request = MakeShared<CallbackPathRequest>(game(), std::move(callback));
  request->from = position();
  request->to = to;
  request->requesterProperties = this;
  request->pathFinderOptions = &pathFinderOptions();
  return request;
}

IMovable& UnitFacade::Movable() const {
  if (_movable) return *_movable;
  throw Error(
      Format("Game object {0} does not have a component of type IMovable, which is required to call IMovable methods "
             "and properties.",
             "NoMoveable"));
}

}  // namespace Brask
