/*
 * Works out a tile's cell, its nearest point and its neighbours from its index and its connection
 * bits. The map's width and neighbour offsets come from the active map at the time of the call, so
 * the answers hold only while the tile's own map is the active one. Connections are one-sided:
 * each tile keeps its own bits, and a two-way change has to touch both tiles.
 */
#include "tools/world/map/grid_tile.h"

#include "tools/world/map/map_loader.h"

namespace Brask::World::Map {
namespace {

// Two further on, among the straight directions or among the diagonals.
int32_t Opposite(int32_t direction) { return direction ^ 2; }

}  // namespace

Ptr<GridMap> GridTile::GetGridMap() { return MapLoader::ActiveMap(); }
// In a map 10 tiles wide, index 23 gives x 3 and z 2.
int32_t GridTile::XCoordinateInMap() const { return Rem(tileInMapIndex, GetGridMap()->widthInTile); }
int32_t GridTile::ZCoordinateInMap() const { return Div(tileInMapIndex, GetGridMap()->widthInTile); }

Vec3 GridTile::ClosestPointOnTile(const Vec3& point) const {
  const auto x = static_cast<float>(XCoordinateInMap());
  const auto z = static_cast<float>(ZCoordinateInMap());
  return {Engine::Clamp(point.x, x, x + 1), point.y, Engine::Clamp(point.z, z, z + 1)};
}

void GridTile::SetConnectionInternal(int32_t direction, bool connected) {
  gridFlagsConnectionBits &= ~BitOf(direction);
  if (connected) gridFlagsConnectionBits |= BitOf(direction);
}

Ptr<GridTile> GridTile::GetNeighbourAlongDirection(int32_t direction) const {
  // A direction outside 0 to 7 has no bit, so it stops here and does not index the offsets.
  if (!HasConnectionInDirection(direction)) return nullptr;
  GridMap& map = *GetGridMap();
  return map.TileAt(tileInMapIndex + map.neighbourOffsets[direction]);
}

bool GridTile::ContainsConnection(const Node& node) const {
  bool found = false;
  GetConnections([&](const GridTile& neighbour) { found |= &neighbour == &node; });
  return found;
}

void GridTile::GetConnections(const std::function<void(GridTile&)>& visit) const {
  for (int32_t direction = 0; direction < kDirections; ++direction) {
    if (const auto neighbour = GetNeighbourAlongDirection(direction)) visit(*neighbour);
  }
}

void GridTile::ClearConnections(bool alsoReverse) {
  // Has to run before the own bits are reset, because neighbours are found through them. Direction
  // 5 here is direction 7 over there.
  for (int32_t direction = 0; alsoReverse && direction < kDirections; ++direction) {
    const auto neighbour = GetNeighbourAlongDirection(direction);
    if (neighbour) neighbour->SetConnectionInternal(Opposite(direction), false);
  }
  ResetConnectionsInternal();
}

}  // namespace Brask::World::Map
