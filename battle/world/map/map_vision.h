// The vision grid, whose large cells list the actors standing in them, and the registry of actors in the map.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string_view>
#include <vector>

#include "core/base/checked.h"
#include "core/containers/slot_map.h"
#include "core/math/fixed64.h"
#include "core/math/fixed64_vector3.h"

namespace Brask {

class AIMapActor;
class GridMap;

// One vision cell.
struct MapVisonField {
  int32_t gridIndex = 0;
  int32_t gridXIndex = 0;
  int32_t gridZIndex = 0;
  std::vector<AIMapActor*> actors;  // In order of entry.
};

// Owns the vision cells and hands out unused ones, oldest first. They never come back.
class MapGridCache {
 public:
  void Init();
  void Alloc();
  MapVisonField& CreateOne();

 private:
  std::deque<MapVisonField> fields_;
  size_t firstFree_ = 0;
};

// The grid starts at the world's origin, not at the navigation grid's.
struct MapVisionData {
  Fixed64 gridLength;  // Side of a cell in map units.
  int32_t XGridNum = 0;
  int32_t ZGridNum = 0;
  std::vector<Ptr<MapVisonField>> Grids;       // Row by row; a cell exists from its first use.
  SlotMap<uint32_t, AIMapActor*> allMapActor;  // By object id; positions are synchronised in this order.
  MapGridCache cache;
};

namespace MapVisonFieldSvc {

using FieldList = std::vector<MapVisonField*>;

void InitMapVision(const GridMap& gridMap, MapVisionData& mapVisionData, int32_t gridLength);
// Creates the cell on first use. Negative coordinates have none.
Ptr<MapVisonField> GetVisionField(MapVisionData& map, const Fixed64Vector3& pos);

// The cells that exist in the 3 by 3 block around a cell, itself included, in row order.
FieldList GetNeighbors(const MapVisionData& map, const MapVisonField& grid);
std::optional<FieldList> GetNeighbors(MapVisionData& map, const Fixed64Vector3& pos);
// Appends the cells that go out of sight and come into sight on a move between two cells.
void GetLeaveEnterVisionField(const MapVisionData& map, const MapVisonField& oldField, const MapVisonField& newField,
                              FieldList& leaveFields, FieldList& enterFields);

void ActorEnterVisionField(MapVisonField& vision, AIMapActor& actor);
void ActorLeaveVisionField(MapVisonField& vision, AIMapActor& actor);

}  // namespace MapVisonFieldSvc

// Battle maps are flat.
namespace HeightMapManagerTemp {

inline constexpr Fixed64 SeaLevel = -1;

constexpr Fixed64 GetHeightAtPoint(Fixed64 x, Fixed64 y) { return 0; }
constexpr Fixed64 GetTrueHeightAtPoint(Fixed64 x, Fixed64 y) { return 0; }

}  // namespace HeightMapManagerTemp

// The scene layers of a battle map.
namespace LayerHelper {

inline constexpr std::string_view TerrainLayerName = "Terrain";
inline constexpr std::string_view BlockLayerName = "Block";
inline constexpr std::string_view UnitLayerName = "Unit";

}  // namespace LayerHelper
}  // namespace Brask
