/*
 * Lays a grid of square tiles over a rectangle of the world and answers which tile lies where,
 * which tiles connect and what is in the way. SetDimensions or AfterDeserialize must come first:
 * they derive the tile counts, the transform and the index offsets that the queries rely on. A
 * position goes through the inverse transform into tile space, is cut to coordinates and becomes
 * an index into the row-by-row tiles. Connections are bits stored on the tiles, which
 * CalculateConnections writes and the connection queries read. Obstacles are a separate list that
 * does not touch the tiles.
 */
#include "tools/world/map/grid_map.h"

#include <algorithm>
#include <cmath>

#include "core/base/format.h"
#include "core/containers/list.h"
#include "platform/render/frame_record.h"
#include "tools/world/utils/math_tools.h"

namespace Brask::World::Map {
namespace {

using Utils::IntRect;

// A last tile that only rounding cuts short still counts.
int32_t TilesAlong(float length, float tileSize) {
  // The length is raised to one tile, so a side of 0 still gets a tile.
  const float count = std::max(length, tileSize) / tileSize;
  const float above = std::ceil(count);
  // A count just short of 30 through rounding gives 30, while 29.5 is cut to 29.
  return std::max(SaturateCast<int32_t>(Utils::MathTools::Approximately(count, above) ? above : count), 1);
}

GridMap::Dimensions DimensionsOf(Vec2 unclampedSize, float tileSize) {
  const float alongX = std::abs(unclampedSize.x);
  const float alongZ = std::abs(unclampedSize.y);
  // A map of 2048 by 100 with tiles of size 1 gets tiles of size 2, and so 1024 by 50 of them.
  const float size = std::max(tileSize, std::max(alongX, alongZ) / GridMap::kMaxTilesPerSide);
  // Refuses zero, subnormal, infinite and NaN sizes, which would spoil the divisions below and the
  // inverse of the transform.
  if (!std::isnormal(size)) {
    throw DataError(Format("A map of {0} by {1} cannot have tiles of size {2}", alongX, alongZ, tileSize));
  }
  return {TilesAlong(alongX, size), TilesAlong(alongZ, size), size};
}

}  // namespace

void GridMap::AfterDeserialize() {
  // Comes before the loop, as TileToWorld needs the transform that this sets.
  SetDimensions(width, depth, tileSize);
  // Tiles take their coordinates from the active map, as in all their own operations.
  const auto active = GridTile::GetGridMap();
  const int32_t rowLength = active ? active->widthInTile : widthInTile;
  for (GridTile& tile : tiles) {
    // With rows of 10, index 23 is tile (3, 2), whose centre is (3.5, 2.5) in tile space.
    tile.position = TileToWorld(Rem(tile.tileInMapIndex, rowLength), Div(tile.tileInMapIndex, rowLength));
  }
}

void GridMap::SetDimensions(int32_t newWidth, int32_t newDepth, float newTileSize) {
  const Vec2 newSize(newWidth, newDepth);
  DimensionsOf(newSize, newTileSize);  // Refused before anything is stored, so the map stays as it was.
  unclampedSize = newSize;
  width = newWidth;
  depth = newDepth;
  tileSize = newTileSize;
  UpdateTransform();
}

void GridMap::UpdateTransform() {
  const Dimensions dimensions = CalculateDimensions();
  widthInTile = dimensions.widthInTile;
  depthInTile = dimensions.depthInTile;
  // Stored before the transform is calculated, which works the size out again from this field and
  // gets the same one. A raised size stays until SetDimensions sets another.
  tileSize = dimensions.tileSize;
  transform = CalculateTransform();
  // Needs the new widthInTile, as a step along z is a whole row of indices.
  SetUpOffsets();
}

GridMap::Dimensions GridMap::CalculateDimensions() const { return DimensionsOf(unclampedSize, tileSize); }

MapTransform GridMap::CalculateTransform() const {
  const float size = CalculateDimensions().tileSize;
  // Height is not scaled, so tile space and the world share it.
  return MapTransform(Engine::Compose({}, {}, {size, 1, size}));
}

void GridMap::SetUpOffsets() {
  for (int32_t direction = 0; direction < kDirections; ++direction) {
    // With rows of 10, direction 0 is (0, -1) and gives -10, and direction 4 is (1, -1) and gives
    // -9.
    neighbourOffsets[direction] = neighbourXOffsets[direction] + neighbourZOffsets[direction] * widthInTile;
  }
}

Vec3 GridMap::TileToWorld(int32_t x, int32_t z) const {
  return FloatTileToWorld(static_cast<float>(x) + 0.5f, static_cast<float>(z) + 0.5f);
}

Ptr<GridTile> GridMap::TileAt(int32_t index) { return index >= 0 && index < Count(tiles) ? &tiles[index] : nullptr; }

Ptr<GridTile> GridMap::GetTile(int32_t x, int32_t z) {
  // The coordinates are checked before the index is formed. In rows of 10, (10, 0) would otherwise
  // give index 10, which is the tile (0, 1).
  return Extent().Contains(x, z) ? TileAt(x + z * widthInTile) : nullptr;
}

Ptr<GridTile> GridMap::GetTileByPosition(const Vec3& position) {
  const Vec3 local = transform.InverseTransform(position);
  return GetTile(SaturateCast<int32_t>(local.x), SaturateCast<int32_t>(local.z));
}

Engine::Vec2Int GridMap::NearestCoordinates(const Vec3& local) const {
  // The lower bound is applied last, so a map without tiles gives (0, 0) and not -1; GetTile then
  // refuses it.
  return {std::max(std::min(SaturateCast<int32_t>(local.x), widthInTile - 1), 0),
          std::max(std::min(SaturateCast<int32_t>(local.z), depthInTile - 1), 0)};
}

Ptr<GridTile> GridMap::GetPositionNearestTile(const Vec3& position) {
  return GetTile(NearestCoordinates(transform.InverseTransform(position)));
}

NTInfo GridMap::GetNearest(const Vec3& position) {
  const Vec3 local = transform.InverseTransform(position);
  const Engine::Vec2Int coordinates = NearestCoordinates(local);
  const auto tile = GetTile(coordinates);
  // No other tile is tried when the nearest one cannot be walked on.
  if (!tile || !tile->CanWalkableCheckAllBit()) return {};
  const Vec2 corner(coordinates);
  // On a map of 10 by 10, the local point (12.3, 4.6) has the nearest tile (9, 4) and is clamped
  // to (10, 4.6), on that tile's edge. The result lies at height 0, whatever the height of the
  // position.
  const float x = Engine::Clamp(local.x, corner.x, corner.x + 1);
  const float z = Engine::Clamp(local.z, corner.y, corner.y + 1);
  return {FloatTileToWorld(x, z), tile};
}

Ptr<GridTile> GridMap::NeighbourOf(int32_t index, int32_t x, int32_t z, int32_t direction) {
  // Keeps a step off the end of a row from landing in the next one, where the index alone would
  // still be valid.
  if (!Extent().Contains(x + neighbourXOffsets[direction], z + neighbourZOffsets[direction])) return nullptr;
  return TileAt(index + neighbourOffsets[direction]);
}

Ptr<GridTile> GridMap::GetTileConnection(const GridTile& tile, int32_t direction) {
  if (!tile.HasConnectionInDirection(direction)) return nullptr;
  const int32_t index = tile.tileInMapIndex;
  // The overload reads the map's own tile at this index, so both it and the tile passed in must
  // have the connection.
  return GetTileConnection(index, Rem(index, widthInTile), Div(index, widthInTile), direction);
}

Ptr<GridTile> GridMap::GetTileConnection(int32_t index, int32_t x, int32_t z, int32_t direction) {
  const auto tile = TileAt(index);
  return tile && tile->HasConnectionInDirection(direction) ? NeighbourOf(index, x, z, direction) : nullptr;
}

bool GridMap::HasTileConnection(const GridTile& tile, int32_t direction) {
  return GetTileConnection(tile, direction) != nullptr;
}

bool GridMap::HasTileConnection(int32_t index, int32_t x, int32_t z, int32_t direction) {
  return GetTileConnection(index, x, z, direction) != nullptr;
}

bool GridMap::IsValidConnection(const GridTile& a, const GridTile& b) const {
  return a.CanWalkableCheckAllBit() && b.CanWalkableCheckAllBit();
}

void GridMap::CalculateConnections(int32_t x, int32_t z) {
  const auto tile = GetTile(x, z);
  if (!tile) return;
  // Connections run one way: the neighbours keep theirs toward this tile until they are calculated
  // too.
  if (!tile->CanWalkableCheckAllBit()) return tile->ResetConnectionsInternal();
  // A stored value outside the enum leaves the connections as they were.
  if (neighbours != NumNeighbours::Four && neighbours != NumNeighbours::Eight) return;

  const auto connect = [&](int32_t direction) {
    const auto neighbour = NeighbourOf(tile->tileInMapIndex, x, z, direction);
    tile->SetConnectionInternal(direction, neighbour && IsValidConnection(*tile, *neighbour));
  };
  tile->ResetConnectionsInternal();
  // The straight directions come first, as the diagonals below read their bits.
  for (int32_t direction = 0; direction < kStraightDirections; ++direction) connect(direction);
  if (neighbours == NumNeighbours::Four) return;
  for (int32_t side = 0; side < kStraightDirections; ++side) {
    const bool before = tile->HasConnectionInDirection(side);
    // The diagonal 4 + side lies between side and the next one: 4 is (1, -1), between 0 and 1. The
    // remainder wraps the last, so 7 lies between 3 and 0.
    const bool after = tile->HasConnectionInDirection((side + 1) % kStraightDirections);
    if (cutCorners ? before || after : before && after) connect(kStraightDirections + side);
  }
}

int32_t GridMap::CountInRegion(const IntRect& region) const {
  const IntRect clipped = IntRect::Intersection(region, Extent());
  // Both corners of a region are inclusive. On a map of 10 by 10, the region from (-2, -2) to (1,
  // 3) is clipped to (0, 0) to (1, 3) and counts 2 * 4 = 8 tiles.
  return clipped.IsValid() && Count(tiles) == widthInTile * depthInTile ? clipped.Width() * clipped.Height() : 0;
}

TileListPool::List GridMap::GetTilesInRegion(const IntRect& region) {
  const int32_t count = CountInRegion(region);
  const TileListPool::List list = TileListPool::Claim(count);
  // The overload below writes into existing slots and does not append, so the list needs its full
  // length first.
  list->resize(count);
  GetTilesInRegion(region, *list);
  return list;
}

TileListPool::List GridMap::GetTilesInRegion(int32_t xmin, int32_t ymin, int32_t xmax, int32_t ymax) {
  return GetTilesInRegion({xmin, ymin, xmax, ymax});
}

int32_t GridMap::GetTilesInRegion(const IntRect& region, std::span<Ptr<GridTile>> buffer) {
  const int32_t count = CountInRegion(region);
  // Thrown before anything is written. A longer buffer keeps its old entries past the count.
  if (Count(buffer) < count) throw ArgumentError("Buffer is too small");
  const IntRect clipped = IntRect::Intersection(region, Extent());
  for (int32_t i = 0; i < count; ++i) {
    // In a clipped region 2 wide, i = 5 is column 1 of row 2. A count of 0 skips the loop, so an
    // invalid width is never divided by.
    buffer[i] = GetTile(clipped.xmin + i % clipped.Width(), clipped.ymin + i / clipped.Width());
  }
  return count;
}

void GridMap::AddObstacle(const MapObstacle& obstacle) {
  // Obstacles that differ by no more than rounding are equal and kept once. They are not counted,
  // so one removal undoes repeated additions.
  if (!Contains(mObstacles, obstacle)) mObstacles.push_back(obstacle);
}

void GridMap::RemoveObstacle(const MapObstacle& obstacle) { Remove(mObstacles, obstacle); }

bool GridMap::IsObstruct(const Vec3& position) const {
  // An obstacle whose box does not reach height 0 blocks no position here, though the box test
  // below can still meet it.
  return std::any_of(mObstacles.begin(), mObstacles.end(),
                     [&](const MapObstacle& obstacle) { return obstacle.Contains(OnGround(position)); });
}

bool GridMap::IsObstruct(const Bounds& box) const {
  return std::any_of(mObstacles.begin(), mObstacles.end(),
                     [&](const MapObstacle& obstacle) { return obstacle.Intersects(box); });
}

void GridMap::DrawObstacles() const {
  for (const MapObstacle& obstacle : mObstacles) Engine::Frame().DrawBox(obstacle.bounds(), Engine::kRed);
}

}  // namespace Brask::World::Map
