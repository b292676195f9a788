// The world prototype's map: a rectangle of square tiles with its rooms and events.
#pragma once

#include <array>
#include <span>
#include <string>
#include <vector>

#include "tools/world/map/grid_tile.h"
#include "tools/world/map/map_transform.h"
#include "tools/world/map/rooms.h"
#include "tools/world/utils/int_rect.h"
#include "tools/world/utils/list_pool.h"

namespace Brask::World::Map {

enum class NumNeighbours : int32_t { Four = 0, Eight = 1 };

// The nearest tile to a position, and the nearest point on it.
struct NTInfo {
  Vec3 clampedPosition;
  Ptr<GridTile> tile;
};

// A box that is in the way at run time; it is not stored with the map.
struct MapObstacle {
  Vec3 center;
  Vec3 size;

  Bounds bounds() const { return {center, size}; }
  bool Contains(const Vec3& point) const { return bounds().Contains(point); }
  bool Intersects(const Bounds& box) const { return bounds().Intersects(box); }
  bool operator==(const MapObstacle& other) const {
    return Engine::NearlyEqual(center, other.center) &&
           Engine::NearlyEqual(bounds().extents(), other.bounds().extents());
  }
};

using TileListPool = Utils::ListPool<Ptr<GridTile>>;

// Tile (x, z) covers [x, x + 1) by [z, z + 1) of tile space, whose origin is the world's. A tile that `tiles` is too
// short to hold is none to every query.
class GridMap {
 public:
  static constexpr int32_t kMaxTilesPerSide = 1024;
  static constexpr std::array<int32_t, kDirections> neighbourXOffsets{0, 1, 0, -1, 1, 1, -1, -1};
  static constexpr std::array<int32_t, kDirections> neighbourZOffsets{-1, 0, 1, 0, -1, 1, 1, -1};

  struct Dimensions {
    int32_t widthInTile;
    int32_t depthInTile;
    float tileSize;
  };

  GridMap() { GridMap::SetUpOffsets(); }
  virtual ~GridMap() = default;

  // Derives what is not stored: the dimensions and each tile's position.
  void AfterDeserialize();

  // The tile size is raised until no side has too many tiles. These raise a DataError when no size results.
  void SetDimensions(int32_t newWidth, int32_t newDepth, float newTileSize);
  void UpdateTransform();
  Dimensions CalculateDimensions() const;
  MapTransform CalculateTransform() const;
  virtual void SetUpOffsets();

  // The tile's centre.
  Vec3 TileToWorld(int32_t x, int32_t z) const;
  Vec3 FloatTileToWorld(float x, float z) const { return transform.Transform({x, 0, z}); }

  Ptr<GridTile> TileAt(int32_t index);
  Ptr<GridTile> GetTile(int32_t x, int32_t z);
  Ptr<GridTile> GetTile(const Engine::Vec2Int& coordinates) { return GetTile(coordinates.x, coordinates.y); }
  // Coordinates are cut toward zero, so up to one tile before the first row or column still counts as inside.
  Ptr<GridTile> GetTileByPosition(const Vec3& position);
  virtual Ptr<GridTile> GetPositionNearestTile(const Vec3& position);
  // Empty when the nearest tile cannot be walked on.
  NTInfo GetNearest(const Vec3& position);

  Ptr<GridTile> GetTileConnection(const GridTile& tile, int32_t direction);
  Ptr<GridTile> GetTileConnection(int32_t index, int32_t x, int32_t z, int32_t direction);
  bool HasTileConnection(const GridTile& tile, int32_t direction);
  bool HasTileConnection(int32_t index, int32_t x, int32_t z, int32_t direction);
  virtual bool IsValidConnection(const GridTile& a, const GridTile& b) const;
  // Of that tile alone.
  virtual void CalculateConnections(int32_t x, int32_t z);

  // Row by row; none unless the map has exactly all its tiles. The caller releases the list to TileListPool.
  TileListPool::List GetTilesInRegion(const Utils::IntRect& region);
  TileListPool::List GetTilesInRegion(int32_t xmin, int32_t ymin, int32_t xmax, int32_t ymax);
  // Gives how many it wrote.
  int32_t GetTilesInRegion(const Utils::IntRect& region, std::span<Ptr<GridTile>> buffer);

  void AddObstacle(const MapObstacle& obstacle);
  void RemoveObstacle(const MapObstacle& obstacle);
  // The position is tested at height 0.
  bool IsObstruct(const Vec3& position) const;
  bool IsObstruct(const Bounds& box) const;
  void DrawObstacles() const;

  std::string name;
  float tileSize = 0;
  float gridSize = 10;  // The side of an area's cell.
  NumNeighbours neighbours = NumNeighbours::Eight;
  bool cutCorners = true;  // A diagonal needs only one of the two straight connections beside it.
  int32_t width = 0;       // These two are world units.
  int32_t depth = 0;
  Vec3 bornPosition;
  float bornDirection = 0;
  int32_t bornRoomId = 0;
  int32_t idCounter = 0;
  std::vector<MapArea> areas;
  std::vector<MapEvent> events;
  std::vector<GridTile> tiles;  // Row by row.

  BRASK_FIELDS(name, tileSize, gridSize, neighbours, cutCorners, width, depth, bornPosition, bornDirection, bornRoomId,
               idCounter, areas, events, tiles)

  int32_t widthInTile = 0;
  int32_t depthInTile = 0;
  std::array<int32_t, kDirections> neighbourOffsets{};  // Within `tiles`.
  Vec2 unclampedSize;
  MapTransform transform;

 private:
  Utils::IntRect Extent() const { return {0, 0, widthInTile - 1, depthInTile - 1}; }
  Engine::Vec2Int NearestCoordinates(const Vec3& local) const;
  Ptr<GridTile> NeighbourOf(int32_t index, int32_t x, int32_t z, int32_t direction);
  int32_t CountInRegion(const Utils::IntRect& region) const;

  std::vector<MapObstacle> mObstacles;
};

}  // namespace Brask::World::Map
