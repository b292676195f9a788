/*
 * Finds the agents nearest to a given one with a k-d tree. The manager keeps the registered
 * agents; the tree copies that list and reorders its copy until every node covers one contiguous
 * range, stored with its bounding box. A query goes from the agent through the manager's tree to
 * the leaves, which offer their agents back to the asking one. Its sorted list narrows the shared
 * search range once full, which lets the tree skip farther boxes. Movement alone triggers no
 * rebuild, so `BuildKdTree` has to be called to refresh the boxes.
 */
#include "battle/world/container/neighbour_tree.h"

#include <algorithm>

#include "core/base/format.h"
#include "core/containers/list.h"

namespace Brask {

std::string NeighborVector2::ToString() const { return Format("({0},{1})", x_.ToString(), y_.ToString()); }

ColliderAgent::ColliderAgent(Ptr<UnitFacade> unit) : unit_(unit) { agentNeighbors_.reserve(maxNeighbors_); }

void ColliderAgent::computeNeighbors(ColliderNeighborMgr& mgr, Fixed64 neighborDist) {
  agentNeighbors_.clear();
  // The whole search compares squared distances, which spares the square roots.
  mgr.kdTree_.computeAgentNeighbors(mgr, *this, NeighborMath::sqr(neighborDist));
}

void ColliderAgent::insertAgentNeighbor(ColliderAgent& agent, Fixed64& rangeSq) {
  if (&agent == this) return;
  const Fixed64 distSq = NeighborMath::absSq(position_ - agent.position_);
  // A candidate exactly at the range is left out, so one as far as the last entry of a full list
  // does not replace it.
  if (distSq >= rangeSq) return;

  // A list with room gains a blank last slot; in a full one the farthest entry is overwritten.
  if (Count(agentNeighbors_) < maxNeighbors_) agentNeighbors_.emplace_back();
  size_t place = agentNeighbors_.size() - 1;
  // Shifts farther entries back by one: offering 5 to distances 1, 4, 9 moves the 9 and puts 5 at
  // index 2.
  for (; place > 0 && distSq < agentNeighbors_[place - 1].first; --place)
    agentNeighbors_[place] = agentNeighbors_[place - 1];
  agentNeighbors_[place] = {distSq, &agent};

  if (Count(agentNeighbors_) == maxNeighbors_) rangeSq = agentNeighbors_.back().first;
}

Fixed64 KdTree::AgentTreeNode::SqrDistanceTo(const NeighborVector2& point) const {
  // A negative gap means the point is on the inner side of that edge and counts as 0. For a box
  // with x 2 to 5 and y 0 to 4, the point (8, 6) gives 9 + 4 = 13.
  const auto gapSq = [](Fixed64 gap) { return NeighborMath::sqr(std::max(Fixed64::Zero, gap)); };
  return gapSq(minX_ - point.x_) + gapSq(point.x_ - maxX_) + gapSq(minY_ - point.y_) + gapSq(point.y_ - maxY_);
}

void KdTree::Clear() {
  agents_.clear();
  agentTree_.clear();
  // With 0 here, the next query rebuilds as soon as the manager has an agent.
  lastBuildTreeCount = 0;
}

void KdTree::buildAgentTree(const ColliderNeighborMgr& mgr) {
  // Only the sizes are compared. `BuildKdTree` clears the tree first, so that an exchange of
  // agents at equal count is picked up too.
  if (agents_.size() != mgr.agents_.size()) {
    agents_ = mgr.agents_;
    // No leaf is empty, so n agents need at most 2n - 1 nodes.
    agentTree_.assign(2 * agents_.size(), {});
  }
  if (agents_.empty()) return;
  lastBuildTreeCount = Count(agents_);
  buildAgentTreeRecursive(0, Count(agents_), 0);
}

// The range must not be empty, as the box grows from its first point.
KdTree::AgentTreeNode KdTree::NodeOver(int32_t begin, int32_t end) const {
  const NeighborVector2 first = agents_[begin]->position_;
  AgentTreeNode node{
      .begin_ = begin, .end_ = end, .maxX_ = first.x_, .maxY_ = first.y_, .minX_ = first.x_, .minY_ = first.y_};
  for (int32_t i = begin + 1; i < end; ++i) {
    const NeighborVector2 point = agents_[i]->position_;
    node.maxX_ = std::max(node.maxX_, point.x_);
    node.minX_ = std::min(node.minX_, point.x_);
    node.maxY_ = std::max(node.maxY_, point.y_);
    node.minY_ = std::min(node.minY_, point.y_);
  }
  return node;
}

// Splits the node's agents at the middle of its longer side and returns where the right part begins.
int32_t KdTree::Partition(const AgentTreeNode& node) {
  const bool onX = node.maxX_ - node.minX_ > node.maxY_ - node.minY_;
  // For x from 2 to 10 the split is 6, and an agent exactly at 6 goes right.
  const Fixed64 split = (onX ? node.maxX_ + node.minX_ : node.maxY_ + node.minY_) * Fixed64::Half;
  const auto isLeft = [&](int32_t i) { return (onX ? agents_[i]->position_.x_ : agents_[i]->position_.y_) < split; };

  int32_t left = node.begin_;
  int32_t right = node.end_;
  while (left < right) {
    while (left < right && isLeft(left)) ++left;
    while (right > left && !isLeft(right - 1)) --right;
    // Both scans have stopped at an agent on the wrong side, so one swap settles the two.
    if (left < right) std::swap(agents_[left++], agents_[--right]);
  }
  // Neither part may be empty, or coincident agents (or a wrapped split value) would recurse for ever.
  return std::clamp(left, node.begin_ + 1, node.end_ - 1);
}

void KdTree::buildAgentTreeRecursive(int32_t begin, int32_t end, int32_t node) {
  // The reference survives the recursion because `agentTree_` got its full size beforehand.
  AgentTreeNode& built = agentTree_[node] = NodeOver(begin, end);
  if (built.IsLeaf()) return;

  const int32_t middle = Partition(built);
  built.left_ = node + 1;
  // A left part of k agents fills at most 2k - 1 slots after this node. With node 0 and k = 12 the
  // left part starts at 1 and the right one at 24.
  built.right_ = node + 2 * (middle - begin);
  buildAgentTreeRecursive(begin, middle, built.left_);
  buildAgentTreeRecursive(middle, end, built.right_);
}

void KdTree::computeAgentNeighbors(const ColliderNeighborMgr& mgr, ColliderAgent& agent, Fixed64 rangeSq) {
  if (lastBuildTreeCount < Count(mgr.agents_)) buildAgentTree(mgr);
  if (!agents_.empty()) queryAgentTreeRecursive(agent, rangeSq, 0);
}

void KdTree::queryAgentTreeRecursive(ColliderAgent& agent, Fixed64& rangeSq, int32_t node) const {
  const AgentTreeNode& visited = agentTree_[node];
  if (visited.IsLeaf()) {
    for (int32_t i = visited.begin_; i < visited.end_; ++i) agent.insertAgentNeighbor(*agents_[i], rangeSq);
    return;
  }

  const Fixed64 leftSq = agentTree_[visited.left_].SqrDistanceTo(agent.position_);
  const Fixed64 rightSq = agentTree_[visited.right_].SqrDistanceTo(agent.position_);
  const auto visit = [&](int32_t child, Fixed64 distSq) {
    // Tested at the time of the visit, so the second child meets the range already narrowed by the
    // first.
    if (distSq < rangeSq) queryAgentTreeRecursive(agent, rangeSq, child);
  };
  if (leftSq < rightSq) {
    visit(visited.left_, leftSq);
    visit(visited.right_, rightSq);
  } else {
    visit(visited.right_, rightSq);
    visit(visited.left_, leftSq);
  }
}

void ColliderNeighborMgr::Clear() {
  agents_.clear();
  kdTree_.Clear();
}

// Repeats are not detected; an agent added twice would be offered twice.
void ColliderNeighborMgr::addAgent(ColliderAgent& agent) { agents_.emplace_back(&agent); }

void ColliderNeighborMgr::removeAgent(ColliderAgent& agent) { Remove(agents_, Ptr<ColliderAgent>(&agent)); }

void ColliderNeighborMgr::BuildKdTree() {
  kdTree_.Clear();
  kdTree_.buildAgentTree(*this);
}

}  // namespace Brask
