/*
 * Keeps the map's records of an actor in step with its position: the list of actors, the vision
 * field and the grid cell. Entering and leaving handle the list and the vision field, while the
 * cell is set by ChangePosition, so a new actor is not in the map until that call has found one.
 * The remaining functions clamp or test positions against the grid.
 */
#include "battle/world/map/ai_map_svc.h"

#include "battle/world/grid/grid_map.h"
#include "battle/world/map/ai_map_actor.h"
#include "battle/world/map/game_app.h"
#include "battle/world/map/map_vision.h"
#include "battle/world/unit/steerable_unit.h"
#include "core/log/trace_log.h"

namespace Brask::AIMapSvc {
namespace {

// The upper bound itself counts as outside.
Fixed64 ClampIntoBounds(Fixed64 value, Fixed64 min, Fixed64 max) {
  constexpr Fixed64 kInset = Fixed64::FromDouble(0.1);
  if (value < min) value = min;
  // With a maximum of 100, a value of 100 or more becomes 99.9, while 99.95 stays as it is.
  return value >= max ? max - kInset : value;
}

void LeaveVisionField(AIMapActor& actor) {
  if (actor._visionField) MapVisonFieldSvc::ActorLeaveVisionField(*actor._visionField, actor);
}

void MoveToVisionField(AIMapActor& actor, const Fixed64Vector3& pos) {
  const auto field = MapVisonFieldSvc::GetVisionField(*actor._game->_mapGridFieldData, pos);
  // Staying in the same field causes no leave and enter.
  if (field == actor._visionField) return;
  // Must come before entering, as it reads the old field from the actor. Where there is no new
  // field, the actor just leaves.
  LeaveVisionField(actor);
  if (field) MapVisonFieldSvc::ActorEnterVisionField(*field, actor);
}

}  // namespace

void ActorEnterMap(AIMapActor& actor) {
  const GameApp& game = *actor._game;
  game._mapGridFieldData->allMapActor.Add(actor.ObjId(), &actor);

  const Fixed64Vector3 pos = *actor.WorldPos();
  // An actor off the grid is already listed by now but enters no vision field.
  if (!game._gridMap->GetCell(pos)) return;
  if (const auto field = MapVisonFieldSvc::GetVisionField(*game._mapGridFieldData, pos)) {
    MapVisonFieldSvc::ActorEnterVisionField(*field, actor);
  }
}

void ActorLeaveMap(AIMapActor& actor) {
  actor._game->_mapGridFieldData->allMapActor.Remove(actor.ObjId());
  LeaveVisionField(actor);
}

void ChangePosition(AIMapActor& actor, Fixed64Vector3& dstPos) {
  const GameApp& game = *actor._game;
  const bool inMap = actor.IsInMap();
  // Only an actor already in the map is pulled back inside the bounds, and the caller's vector
  // changes with it. A new one off the grid is left unplaced without an error.
  if (inMap) AdjustiToValidPos(game, dstPos);

  const auto cell = game._gridMap->GetCell(dstPos);
  if (!cell) {
    if (inMap) {
      TraceLog::Error("AIMapSvc.ChangePosition actor obj {0} name {1} new pos {2} no cell", actor.ObjId(), actor._name,
                      dstPos);
    }
    return;
  }

  MoveToVisionField(actor, dstPos);
  actor._cell = cell;
  actor.SetNewPosition(dstPos);  // Last: dstPos may be the very vector that this replaces.
}

Fixed64Vector3& AdjustiToValidPos(const GameApp& game, Fixed64Vector3& pos) {
  const Fixed64Vector3 min = game._gridMap->bounds().min();
  const Fixed64Vector3 max = game._gridMap->bounds().max();
  pos.x = ClampIntoBounds(pos.x, min.x, max.x);
  pos.y = ClampIntoBounds(pos.y, min.y, max.y);
  pos.z = ClampIntoBounds(pos.z, min.z, max.z);
  return pos;
}

bool IsValidPos(const GameApp& game, const Fixed64Vector3& pos, Ptr<const ILMath::Quadrilateral> polygonVertex) {
  if (!game._gridMap->GetCell(pos)) return false;
  // Without a polygon the grid alone decides. The polygon test works in thousandths, so 1.5 is
  // passed as 1500.
  return !polygonVertex || ILMath::IsInPolygon(*polygonVertex, pos.x.AsThousandths(), pos.z.AsThousandths());
}

bool IsWalkalbePos(const GameApp& game, const AIMapActor& mapActor, const Fixed64Vector3& pos) {
  const auto cell = game._gridMap->GetCell(pos);
  // Judged by the actor's attributes, which come from its side, so the answer can differ between
  // sides. Its radius is not passed.
  return cell && cell->IsWalkable(mapActor._steerUnit->UnitData().attributes());
}

}  // namespace Brask::AIMapSvc
