// The tiles of a grid map.
#pragma once

#include <cstdint>
#include <functional>

#include "core/base/arith.h"
#include "core/base/checked.h"
#include "core/record/fields.h"
#include "tools/world/vectors.h"

namespace Brask::World::Map {

class GridMap;

// Directions 0 to 3 are -z, +x, +z and -x; diagonal 4 + d lies between d and the next one.
inline constexpr int32_t kStraightDirections = 4;
inline constexpr int32_t kDirections = 8;

// Eight flags. Records have no narrower number, so the loader refuses a value above kAllFlags.
using FlagByte = uint16_t;
inline constexpr FlagByte kAllFlags = 0xFF;

// Bit numbers: the reasons why a tile cannot be walked on.
enum class WalkableFlagMask { Blank = 0, Blocked = 1, Closed = 2, HasUnit = 3 };

// A numbered place that may be walkable.
class Node {
 public:
  static constexpr int32_t NodeIndexMask = 0x0FFFFFFF;
  static constexpr int32_t DestroyedNodeIndex = NodeIndexMask - 1;

  virtual ~Node() = default;

  int32_t NodeIndex() const { return nodeIndex & NodeIndexMask; }
  void SetNodeIndex(int32_t index) { nodeIndex = index | (nodeIndex & ~NodeIndexMask); }

  bool IsBlocked() const { return Has(WalkableFlagMask::Blank) || Has(WalkableFlagMask::Blocked); }
  bool NoBlocked() const { return !IsBlocked(); }
  bool IsClosed() const { return Has(WalkableFlagMask::Closed); }
  bool HasUnit() const { return Has(WalkableFlagMask::HasUnit); }
  bool CanWalkableCheckAllBit() const { return unwalkableFlag == 0; }
  // A set bit makes it unwalkable.
  void SetWalkableBit(WalkableFlagMask bit) { unwalkableFlag |= 1 << ToInt(bit); }
  void ClearWalkableBit(WalkableFlagMask bit) { unwalkableFlag &= ~(1 << ToInt(bit)); }

  virtual int32_t GetGizmoHashCode() const { return nodeIndex ^ (unwalkableFlag * 41); }

  int32_t nodeIndex = 0;
  FlagByte unwalkableFlag = 0;

 private:
  bool Has(WalkableFlagMask bit) const { return (unwalkableFlag >> ToInt(bit) & 1) != 0; }
};

// A tile does not know its map. Whatever needs one takes the active map, and raises a NullError when there is none.
class GridTile : public Node {
 public:
  GridTile() = default;
  explicit GridTile(int32_t index) { nodeIndex = tileInMapIndex = index; }

  static Ptr<GridMap> GetGridMap();
  int32_t XCoordinateInMap() const;
  int32_t ZCoordinateInMap() const;
  // Both points count in tiles.
  Vec3 ClosestPointOnTile(const Vec3& point) const;

  bool HasConnectionInDirection(int32_t direction) const { return (gridFlagsConnectionBits & BitOf(direction)) != 0; }
  bool HasConnectionsToAllEightNeighbours() const { return gridFlagsConnectionBits == kAllFlags; }
  // These three leave the neighbours as they are.
  void SetConnectionInternal(int32_t direction, bool connected);
  void SetAllConnectionInternal(uint8_t bits) { gridFlagsConnectionBits = bits; }
  void ResetConnectionsInternal() { gridFlagsConnectionBits = 0; }

  Ptr<GridTile> GetNeighbourAlongDirection(int32_t direction) const;
  bool ContainsConnection(const Node& node) const;
  void GetConnections(const std::function<void(GridTile&)>& visit) const;
  void ClearConnections(bool alsoReverse = true);

  int32_t tileInMapIndex = 0;
  int32_t doorDirection = -1;
  FlagByte gridFlagsConnectionBits = 0;  // One bit a direction.
  Vec3 position;                         // Of its centre, in the world.

  BRASK_FIELDS(nodeIndex, unwalkableFlag, tileInMapIndex, doorDirection, gridFlagsConnectionBits)

 private:
  static int32_t BitOf(int32_t direction) { return direction >= 0 && direction < kDirections ? 1 << direction : 0; }
};

}  // namespace Brask::World::Map
