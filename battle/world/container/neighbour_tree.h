// A 2D k-d tree that finds the units around a point. Its x is the map's x and its y the map's z.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/base/checked.h"
#include "core/math/fixed64.h"

namespace Brask {

class ColliderNeighborMgr;
class UnitFacade;

// A point or offset in the tree's plane.
struct NeighborVector2 {
  Fixed64 x_;
  Fixed64 y_;

  Fixed64 x() const { return x_; }
  Fixed64 y() const { return y_; }

  NeighborVector2 operator+(const NeighborVector2& other) const { return {x_ + other.x_, y_ + other.y_}; }
  NeighborVector2 operator-(const NeighborVector2& other) const { return {x_ - other.x_, y_ - other.y_}; }
  NeighborVector2 operator-() const { return {-x_, -y_}; }
  // The dot product.
  Fixed64 operator*(const NeighborVector2& other) const { return x_ * other.x_ + y_ * other.y_; }
  NeighborVector2 operator*(Fixed64 scalar) const { return {x_ * scalar, y_ * scalar}; }
  friend NeighborVector2 operator*(Fixed64 scalar, const NeighborVector2& v) { return v * scalar; }
  NeighborVector2 operator/(Fixed64 scalar) const { return {x_ / scalar, y_ / scalar}; }

  std::string ToString() const;
};

namespace NeighborMath {

inline constexpr Fixed64 NEIGHBOR_EPSILON = Fixed64::FromRaw(0xA7C5);  // 0.00001

inline Fixed64 sqr(Fixed64 s) { return s * s; }
inline Fixed64 absSq(const NeighborVector2& v) { return v * v; }
inline Fixed64 abs(const NeighborVector2& v) { return Fixed64::Sqrt(absSq(v)); }

}  // namespace NeighborMath

// Stands for one unit in the tree and receives its neighbours. It must outlive the tree's next rebuild.
class ColliderAgent {
 public:
  static constexpr int32_t maxNeighbors_ = 20;

  explicit ColliderAgent(Ptr<UnitFacade> unit);

  Ptr<UnitFacade> Unit() const { return unit_; }

  // Fills `agentNeighbors_` with the agents nearer than `neighborDist`.
  void computeNeighbors(ColliderNeighborMgr& mgr, Fixed64 neighborDist);
  // Offers one candidate. Once the list is full, `rangeSq` shrinks to its farthest entry.
  void insertAgentNeighbor(ColliderAgent& agent, Fixed64& rangeSq);

  Ptr<UnitFacade> unit_;
  // Squared distance and agent, nearest first; equal distances in the order they were met.
  std::vector<std::pair<Fixed64, Ptr<ColliderAgent>>> agentNeighbors_;
  NeighborVector2 position_;
};

// The boxes are those of the agents' points at build time, while queries measure to their current points.
class KdTree {
 public:
  static constexpr int32_t MAX_LEAF_SIZE = 10;

  // Back to the unbuilt state; the storage is kept.
  void Clear();
  void buildAgentTree(const ColliderNeighborMgr& mgr);
  // Rebuilds first when the manager has more agents than the last build. Removed agents stay until a rebuild.
  void computeAgentNeighbors(const ColliderNeighborMgr& mgr, ColliderAgent& agent, Fixed64 rangeSq);

 private:
  struct AgentTreeNode {
    int32_t begin_ = 0;
    int32_t end_ = 0;
    int32_t left_ = 0;
    int32_t right_ = 0;
    Fixed64 maxX_;
    Fixed64 maxY_;
    Fixed64 minX_;
    Fixed64 minY_;

    bool IsLeaf() const { return end_ - begin_ <= MAX_LEAF_SIZE; }
    Fixed64 SqrDistanceTo(const NeighborVector2& point) const;
  };

  AgentTreeNode NodeOver(int32_t begin, int32_t end) const;
  int32_t Partition(const AgentTreeNode& node);
  void buildAgentTreeRecursive(int32_t begin, int32_t end, int32_t node);
  void queryAgentTreeRecursive(ColliderAgent& agent, Fixed64& rangeSq, int32_t node) const;

  std::vector<Ptr<ColliderAgent>> agents_;  // In tree order.
  std::vector<AgentTreeNode> agentTree_;
  int32_t lastBuildTreeCount = 0;
};

// The agents of one map world and their tree.
class ColliderNeighborMgr {
 public:
  void Clear();
  void addAgent(ColliderAgent& agent);
  void removeAgent(ColliderAgent& agent);
  void BuildKdTree();

  std::vector<Ptr<ColliderAgent>> agents_;  // In order of registration.
  KdTree kdTree_;
};

}  // namespace Brask
