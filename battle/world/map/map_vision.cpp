/*
 * Divides the map into large square cells and keeps track of which actors stand in which.
 * InitMapVision sizes an empty table, GetVisionField fills a slot from the cache when a position
 * first needs it, and the neighbour queries read the table without creating anything around that
 * cell. Entering and leaving update both the cell's actor list and the actor's pointer back to the
 * cell, which have to agree.
 */
#include "battle/world/map/map_vision.h"

#include <algorithm>

#include "battle/world/grid/grid_map.h"
#include "battle/world/map/ai_map_actor.h"
#include "core/base/error.h"
#include "core/containers/list.h"
#include "core/log/trace_log.h"

namespace Brask {

void MapGridCache::Init() {
  // Grows the store only when every cell has been handed out, so repeated calls cost nothing.
  if (firstFree_ == fields_.size()) Alloc();
}

void MapGridCache::Alloc() {
  constexpr size_t kBatch = 100;
  // Growing a deque at its end leaves references to its elements valid. The grid and the actors
  // hold pointers to cells, which a vector would break when it reallocates.
  fields_.resize(fields_.size() + kBatch);
}

MapVisonField& MapGridCache::CreateOne() {
  Init();
  return fields_[firstFree_++];
}

namespace MapVisonFieldSvc {
namespace {

// An exact multiple still gets one more cell.
int32_t VisionCellsAcross(int32_t gridCells, Fixed64 cellSize, Fixed64 gridLength) {
  // For example, 100 grid cells of size 1 with a gridLength of 20 give 100 / 20 + 1 = 6 vision
  // cells.
  return (Fixed64(gridCells) * cellSize / gridLength).AsInt() + 1;
}

void AppendMissing(const FieldList& fields, const FieldList& known, FieldList& result) {
  for (MapVisonField* field : fields) {
    if (!Contains(known, field)) result.push_back(field);
  }
}

}  // namespace

void InitMapVision(const GridMap& gridMap, MapVisionData& mapVisionData, int32_t gridLength) {
  mapVisionData.gridLength = gridLength;
  mapVisionData.XGridNum = VisionCellsAcross(gridMap.sizeX(), gridMap.cellSize(), mapVisionData.gridLength);
  mapVisionData.ZGridNum = VisionCellsAcross(gridMap.sizeZ(), gridMap.cellSize(), mapVisionData.gridLength);

  // A damaged cell size in a grid file must not become a vast allocation.
  constexpr int64_t kMaxCells = 1 << 24;
  // Widened before multiplying, since the product of two 32-bit counts can overflow 32 bits.
  const int64_t cells = int64_t{mapVisionData.XGridNum} * mapVisionData.ZGridNum;
  // The signs are tested separately because two negative counts would give a positive product.
  if (mapVisionData.XGridNum < 0 || mapVisionData.ZGridNum < 0 || cells > kMaxCells) {
    throw DataError("The grid is too large for a vision grid");
  }
  mapVisionData.Grids.assign(cells, nullptr);
  mapVisionData.cache.Init();
}

Ptr<MapVisonField> GetVisionField(MapVisionData& map, const Fixed64Vector3& pos) {
  if (pos.x < 0 || pos.z < 0) return nullptr;

  // A column beyond the row spills into the next row.
  const int32_t xIndex = (pos.x / map.gridLength).AsInt();
  const int32_t zIndex = (pos.z / map.gridLength).AsInt();
  const int32_t index = map.XGridNum * zIndex + xIndex;
  if (index >= Count(map.Grids)) {
    TraceLog::Error("MapGridSvc.GetGrid pos {0} gridIndex out of range", pos);
    return nullptr;
  }

  // A reference to the table's slot, so the assignment below also stores the new cell for later
  // lookups.
  Ptr<MapVisonField>& field = At(map.Grids, index);
  if (!field) {
    field = &map.cache.CreateOne();
    field->gridIndex = index;
    field->gridXIndex = xIndex;
    field->gridZIndex = zIndex;
  }
  return field;
}

// The block is cut off at the edges: an inner cell yields at most 9 cells and a corner such as 0,
// 0 at most 4. Slots that were not used yet are skipped.
FieldList GetNeighbors(const MapVisionData& map, const MapVisonField& grid) {
  const int32_t lastX = std::min(grid.gridXIndex + 1, map.XGridNum - 1);
  const int32_t lastZ = std::min(grid.gridZIndex + 1, map.ZGridNum - 1);
  FieldList neighbors;
  for (int32_t z = std::max(grid.gridZIndex - 1, 0); z <= lastZ; ++z) {
    for (int32_t x = std::max(grid.gridXIndex - 1, 0); x <= lastX; ++x) {
      if (const auto field = map.Grids[map.XGridNum * z + x]) neighbors.push_back(field.get());
    }
  }
  return neighbors;
}

// May create the cell at pos itself, but not those around it. Gives nullopt where the position has
// no cell, as opposed to a list.
std::optional<FieldList> GetNeighbors(MapVisionData& map, const Fixed64Vector3& pos) {
  const auto field = GetVisionField(map, pos);
  if (!field) return std::nullopt;
  return GetNeighbors(map, *field);
}

// A move by one column in the interior shifts the block from, say, columns 0 to 2 to columns 1 to
// 3, so at most 3 cells enter and 3 leave. Equal cells add nothing.
void GetLeaveEnterVisionField(const MapVisionData& map, const MapVisonField& oldField, const MapVisonField& newField,
                              FieldList& leaveFields, FieldList& enterFields) {
  const FieldList before = GetNeighbors(map, oldField);
  const FieldList after = GetNeighbors(map, newField);
  AppendMissing(after, before, enterFields);
  AppendMissing(before, after, leaveFields);
}

void ActorEnterVisionField(MapVisonField& vision, AIMapActor& actor) {
  if (Contains(vision.actors, &actor)) {
    TraceLog::Error("MapGridSvc.SoldierEnterVisionField actor {0} name {1} already in field", actor.ObjId(),
                    actor._name);
    return;
  }
  vision.actors.push_back(&actor);
  actor._visionField = &vision;
}

void ActorLeaveVisionField(MapVisonField& vision, AIMapActor& actor) {
  if (!Remove(vision.actors, &actor)) {
    TraceLog::Error("MapGridSvc.SoldierLeaveVisionField actor {0} name {1} not in field {2}", actor.ObjId(),
                    actor._name, vision.gridIndex);
    return;
  }
  // Cleared whatever cell it points to, so on a move the actor must leave the old cell before it
  // enters the new one.
  actor._visionField = nullptr;
}

}  // namespace MapVisonFieldSvc
}  // namespace Brask
