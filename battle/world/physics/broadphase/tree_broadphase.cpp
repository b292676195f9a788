/*
 * Answers physics queries from a binary tree of boxes, with bodies at the leaves and each inner
 * box enclosing its two children. Nodes refer to each other by index, and a body's ProxyId is the
 * index of its leaf, so a leaf must keep its index while the body is stored. Inserting or removing
 * a leaf changes one inner node and then walks up to the root, rebalancing and refitting each
 * ancestor. Freed nodes form a list through their parent field and are reused first.
 */
#include "battle/world/physics/broadphase/tree_broadphase.h"

#include <algorithm>
#include <cstdlib>

#include "battle/world/physics/physics_config.h"

namespace Brask {
namespace {

// The margin lets a body move a little before UpdateBody has to reinsert its leaf.
PhysicsAABB FattenedBox(const PhysicsBody& body) {
  return PhysicsAABB::CreateExpanded(body.AABB(), PhysicsConfig::AABB_EXTENSION);
}

}  // namespace

void TreeBroadphase::AddBody(PhysicsBody& body) {
  const int32_t leaf = AllocateNode();
  nodes[leaf].aabb = FattenedBox(body);
  nodes[leaf].body = &body;
  InsertLeaf(leaf);
  body.ProxyId = leaf;
}

void TreeBroadphase::RemoveBody(PhysicsBody& body) {
  RemoveLeaf(body.ProxyId);
  FreeNode(body.ProxyId);
  body.ProxyId = NULL_NODE;
}

void TreeBroadphase::UpdateBody(PhysicsBody& body) {
  const int32_t leaf = body.ProxyId;
  if (At(nodes, leaf).aabb.Contains(body.AABB())) return;
  // Takes the leaf out of the tree without freeing it, so ProxyId stays valid through the
  // reinsertion.
  RemoveLeaf(leaf);
  nodes[leaf].aabb = FattenedBox(body);
  InsertLeaf(leaf);
}

// The order of the results is the order of the contacts, and so part of every step's outcome.
template <class BoxTest>
void TreeBroadphase::Query(Bodies& out, BoxTest passes) {
  // A leaf is reported as soon as its parent's box passes, without testing its own box. Leaves are
  // appended at once while inner nodes wait on a stack, so of two inner children the right one is
  // visited first.
  if (rootId == NULL_NODE) return;
  const auto expand = [&](int32_t id) {
    if (nodes[id].IsLeaf()) {
      out.push_back(nodes[id].body);
    } else {
      queryStack.push_back(id);
    }
  };

  queryStack.clear();
  expand(rootId);
  while (!queryStack.empty()) {
    const Node& node = nodes[queryStack.back()];
    queryStack.pop_back();
    if (!passes(node.aabb)) continue;
    expand(node.left);
    expand(node.right);
  }
}

void TreeBroadphase::QueryOverlap(const PhysicsAABB& aabb, Bodies& out) {
  Query(out, [&](const PhysicsAABB& box) { return box.Intersect(aabb); });
}

void TreeBroadphase::QueryPoint(Fixed64Vector2 point, Bodies& out) {
  Query(out, [&](const PhysicsAABB& box) { return box.QueryPoint(point); });
}

void TreeBroadphase::QueryCircle(Fixed64Vector2 point, Fixed64 radius, Bodies& out) {
  Query(out, [&](const PhysicsAABB& box) { return box.QueryCircleApprox(point, radius); });
}

void TreeBroadphase::RayCast(const PhysicsRayCast& ray, Bodies& out) {
  Query(out, [&](const PhysicsAABB& box) { return box.RayCast(ray); });
}

void TreeBroadphase::CircleCast(const PhysicsRayCast& ray, Fixed64 radius, Bodies& out) {
  Query(out, [&](const PhysicsAABB& box) { return box.CircleCastApprox(ray, radius); });
}

// Adds up the perimeters of all nodes in use, the root included: a root of 20 over leaves of 12
// and 10 gives 42 / 20 = 2.1.
Fixed64 TreeBroadphase::AreaRatio() const {
  if (rootId == NULL_NODE) return 0;
  Fixed64 total;
  for (const Node& node : nodes) {
    if (node.height != Node::kFree) total += node.aabb.Perimeter();
  }
  return total / nodes[rootId].aabb.Perimeter();
}

int32_t TreeBroadphase::MaxBalance() const {
  int32_t worst = 0;
  for (const Node& node : nodes) {
    if (node.height > 1) worst = std::max(worst, std::abs(nodes[node.right].height - nodes[node.left].height));
  }
  return worst;
}

// Counts from the links alone, without relying on the stored heights.
int32_t TreeBroadphase::ComputeHeight(int32_t id) const {
  const Node& node = nodes[id];
  return node.IsLeaf() ? 0 : 1 + std::max(ComputeHeight(node.left), ComputeHeight(node.right));
}

int32_t TreeBroadphase::AllocateNode() {
  if (freeList == NULL_NODE) {
    nodes.emplace_back();
    return Count(nodes) - 1;
  }
  const int32_t id = freeList;
  // The link has to be read before the reset below wipes it.
  freeList = nodes[id].parentOrNext;
  nodes[id] = Node();
  return id;
}

void TreeBroadphase::FreeNode(int32_t id) {
  nodes[id].height = Node::kFree;
  nodes[id].parentOrNext = freeList;
  freeList = id;
}

void TreeBroadphase::InsertLeaf(int32_t leaf) {
  if (rootId == NULL_NODE) {
    rootId = leaf;
    nodes[leaf].parentOrNext = NULL_NODE;
    return;
  }

  const int32_t sibling = FindBestSibling(nodes[leaf].aabb);
  const int32_t parent = AllocateNode();
  // Must run before the sibling's parent link is overwritten, because it reads that link to find
  // where the new parent belongs.
  TakePlaceOf(sibling, parent);
  nodes[parent].left = sibling;
  nodes[parent].right = leaf;
  nodes[sibling].parentOrNext = nodes[leaf].parentOrNext = parent;
  // Sets the new node's height, which Balance reads at the start of the walk.
  Refit(parent);
  FixAncestors(parent);
}

void TreeBroadphase::RemoveLeaf(int32_t leaf) {
  const int32_t parent = At(nodes, leaf).parentOrNext;
  if (leaf == rootId) {
    rootId = NULL_NODE;
    return;
  }

  const int32_t sibling = nodes[parent].left == leaf ? nodes[parent].right : nodes[parent].left;
  TakePlaceOf(parent, sibling);
  FreeNode(parent);
  // Starts at the removed parent's own parent; if the sibling has become the root, there is
  // nothing to walk.
  FixAncestors(nodes[sibling].parentOrNext);
}

// Descends for as long as that adds less perimeter to the tree than pairing the leaf with the whole node.
int32_t TreeBroadphase::FindBestSibling(const PhysicsAABB& leafBox) const {
  constexpr Fixed64 kTwo = 2;
  int32_t id = rootId;
  while (!nodes[id].IsLeaf()) {
    const Node& node = nodes[id];
    const Fixed64 combined = PhysicsAABB::CreateMerged(node.aabb, leafBox).Perimeter();
    // Say the node's perimeter is 20 and 24 with the leaf: stopping costs 48, and descending adds
    // 8 for the growth. A left leaf merging to 18 costs 18 + 8 = 26, a right inner node growing
    // from 12 to 15 costs 3 + 8 = 11, so the descent goes right. Equal child costs also go right.
    const Fixed64 costHere = kTwo * combined;
    const Fixed64 inherited = kTwo * (combined - node.aabb.Perimeter());
    const Fixed64 costLeft = GetCost(node.left, leafBox) + inherited;
    const Fixed64 costRight = GetCost(node.right, leafBox) + inherited;
    if (costHere < costLeft && costHere < costRight) break;
    id = costLeft < costRight ? node.left : node.right;
  }
  return id;
}

Fixed64 TreeBroadphase::GetCost(int32_t child, const PhysicsAABB& leafBox) const {
  const Node& node = nodes[child];
  const Fixed64 combined = PhysicsAABB::CreateMerged(node.aabb, leafBox).Perimeter();
  // Pairing with a leaf creates a new box and costs its whole perimeter; entering an inner node
  // costs only its growth.
  return node.IsLeaf() ? combined : combined - node.aabb.Perimeter();
}

// Hangs the replacement where the old node hangs, under its parent or as the root.
void TreeBroadphase::TakePlaceOf(int32_t old, int32_t replacement) {
  const int32_t parent = nodes[old].parentOrNext;
  nodes[replacement].parentOrNext = parent;
  if (parent == NULL_NODE) {
    rootId = replacement;
  } else if (nodes[parent].left == old) {
    nodes[parent].left = replacement;
  } else {
    nodes[parent].right = replacement;
  }
}

void TreeBroadphase::FixAncestors(int32_t id) {
  for (; id != NULL_NODE; id = nodes[id].parentOrNext) {
    // The walk must go on from the node now standing here, since a rotation puts the old one below
    // it. The children's heights are already current because the walk runs upwards.
    id = Balance(id);
    Refit(id);
  }
}

void TreeBroadphase::Refit(int32_t id) {
  Node& node = nodes[id];
  node.aabb = PhysicsAABB::CreateMerged(nodes[node.left].aabb, nodes[node.right].aabb);
  node.height = 1 + std::max(nodes[node.left].height, nodes[node.right].height);
}

// Returns the node that now stands in this one's place.
int32_t TreeBroadphase::Balance(int32_t id) {
  const Node& node = nodes[id];
  if (node.height <= 1) return id;
  const int32_t lean = nodes[node.right].height - nodes[node.left].height;
  if (lean > 1) return Rotate(id, node.right);
  if (lean < -1) return Rotate(id, node.left);
  return id;
}

// The rising child keeps its taller subtree, the right one of equals, and leaves the other to its former parent.
int32_t TreeBroadphase::Rotate(int32_t top, int32_t rising) {
  Node& sinking = nodes[top];
  Node& risen = nodes[rising];
  const bool leftIsTaller = nodes[risen.left].height > nodes[risen.right].height;
  const int32_t taller = leftIsTaller ? risen.left : risen.right;
  const int32_t shorter = leftIsTaller ? risen.right : risen.left;

  TakePlaceOf(top, rising);
  risen.left = top;
  risen.right = taller;
  sinking.parentOrNext = rising;
  (sinking.left == rising ? sinking.left : sinking.right) = shorter;
  nodes[shorter].parentOrNext = top;

  // The former top is now a child of the risen node, so it has to be refitted first.
  Refit(top);
  Refit(rising);
  return rising;
}

}  // namespace Brask
