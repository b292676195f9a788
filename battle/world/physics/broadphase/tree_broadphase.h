// A balanced tree of boxes, for bodies that seldom move.
#pragma once

#include <cstdint>
#include <vector>

#include "battle/world/physics/broadphase/broad_phase.h"

namespace Brask {

// Leaves are a little larger than their bodies, so a small move changes nothing. Queries test inner nodes only: they
// give every leaf of a node that passes. They share one stack and must not be nested.
class TreeBroadphase final : public IBroadPhase {
 public:
  static constexpr int32_t NULL_NODE = -1;

  void AddBody(PhysicsBody& body) override;
  void RemoveBody(PhysicsBody& body) override;
  void UpdateBody(PhysicsBody& body) override;

  void QueryOverlap(const PhysicsAABB& aabb, Bodies& out) override;
  void QueryPoint(Fixed64Vector2 point, Bodies& out) override;
  void QueryCircle(Fixed64Vector2 point, Fixed64 radius, Bodies& out) override;
  void RayCast(const PhysicsRayCast& ray, Bodies& out) override;
  void CircleCast(const PhysicsRayCast& ray, Fixed64 radius, Bodies& out) override;

  // Measures of the tree's quality, all 0 when it is empty.
  int32_t Height() const { return rootId == NULL_NODE ? 0 : nodes[rootId].height; }
  // As Height, but by walking the tree.
  int32_t ComputeHeight() const { return rootId == NULL_NODE ? 0 : ComputeHeight(rootId); }
  // The perimeters of all nodes over that of the root.
  Fixed64 AreaRatio() const;
  // The largest difference in height between two siblings.
  int32_t MaxBalance() const;

 private:
  struct Node {
    static constexpr int32_t kFree = -1;

    bool IsLeaf() const { return left == NULL_NODE; }

    PhysicsAABB aabb;
    int32_t left = NULL_NODE;
    int32_t right = NULL_NODE;
    int32_t height = 0;                // 0 for a leaf.
    int32_t parentOrNext = NULL_NODE;  // In a free node, the next free one.
    PhysicsBody* body = nullptr;
  };

  int32_t AllocateNode();
  void FreeNode(int32_t id);

  void InsertLeaf(int32_t leaf);
  void RemoveLeaf(int32_t leaf);
  int32_t FindBestSibling(const PhysicsAABB& leafBox) const;
  Fixed64 GetCost(int32_t child, const PhysicsAABB& leafBox) const;
  void TakePlaceOf(int32_t old, int32_t replacement);
  void FixAncestors(int32_t id);
  void Refit(int32_t id);
  int32_t Balance(int32_t id);
  int32_t Rotate(int32_t top, int32_t rising);
  int32_t ComputeHeight(int32_t id) const;

  template <class BoxTest>
  void Query(Bodies& out, BoxTest passes);

  std::vector<Node> nodes;
  std::vector<int32_t> queryStack;
  int32_t freeList = NULL_NODE;
  int32_t rootId = NULL_NODE;
};

}  // namespace Brask
