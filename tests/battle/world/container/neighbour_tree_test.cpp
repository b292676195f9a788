/*
 * Checks the neighbour search of collider agents against a plain scan, and pins down its order for
 * ties and its view of agents that come and go. Add places an agent and registers it with the
 * shared manager; Around runs a search and returns the agents in the order the search left them.
 */
#include "battle/world/container/neighbour_tree.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <deque>
#include <random>

#include "tests/support/fixed_values.h"

namespace Brask {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class NeighbourTreeTest : public testing::Test {
 protected:
  ColliderAgent& Add(Fixed64 x, Fixed64 y) {
    ColliderAgent& agent = agents.emplace_back(nullptr);
    agent.position_ = {x, y};
    mgr.addAgent(agent);
    return agent;
  }

  std::vector<ColliderAgent*> Around(ColliderAgent& agent, Fixed64 range) {
    agent.computeNeighbors(mgr, range);
    std::vector<ColliderAgent*> found;
    for (const auto& entry : agent.agentNeighbors_) found.push_back(entry.second.get());
    return found;
  }

  ColliderNeighborMgr mgr;
  // A deque keeps references to its elements valid while it grows at the end, so the agents
  // already registered stay where they are.
  std::deque<ColliderAgent> agents;
};

TEST_F(NeighbourTreeTest, FindsWhatAFullScanFinds) {
  std::mt19937_64 random(1);
  for (int i = 0; i < 150; ++i) {
    // Drawn in a statement of its own because C++ does not fix the order in which arguments are
    // evaluated; the layout must be the same everywhere.
    const Fixed64 x = Raw(random() >> 27);
    Add(x, Raw(random() >> 27));
  }

  for (const Fixed64 range : {3, 12}) {
    for (ColliderAgent& agent : agents) {
      const auto distSq = [&](const ColliderAgent* other) {
        return NeighborMath::absSq(other->position_ - agent.position_);
      };
      std::vector<ColliderAgent*> expected;
      for (ColliderAgent& other : agents) {
        if (&other != &agent && distSq(&other) < range * range) expected.push_back(&other);
      }
      std::sort(expected.begin(), expected.end(), [&](auto* a, auto* b) { return distSq(a) < distSq(b); });
      // A search keeps at most the 20 nearest agents.
      expected.resize(std::min<size_t>(expected.size(), 20));

      ASSERT_EQ(Around(agent, range), expected);
    }
  }
}

TEST_F(NeighbourTreeTest, CoincidentAgentsSplitOffOneByOneAndTheRightPartIsMetFirst) {
  for (int i = 0; i < 12; ++i) Add(1, 1);

  const std::vector<ColliderAgent*> found = Around(agents[11], 1);

  ASSERT_EQ(found.size(), 11u);
  // With all distances equal, the order is that of the visit. Agents 0 and 1 are split off in
  // turn, leaving a part of ten that is searched first: 2 to 10, without the searcher 11, then 1,
  // then 0.
  EXPECT_EQ(found[0], &agents[2]);
  EXPECT_EQ(found[9], &agents[1]);
  EXPECT_EQ(found[10], &agents[0]);
}

TEST_F(NeighbourTreeTest, NewAgentsShowAtOnceAndRemovedOnesStayUntilTheRebuild) {
  ColliderAgent stranger(nullptr);
  EXPECT_THAT(Around(stranger, 5), IsEmpty());

  ColliderAgent& self = Add(0, 0);
  Add(3, 4);  // Exactly at the range.
  mgr.BuildKdTree();
  ColliderAgent& late = Add(1, 0);
  EXPECT_THAT(Around(self, 5), ElementsAre(&late));

  // The tree still hands out the removed agent, so it has to stay alive until the rebuild.
  mgr.removeAgent(late);
  EXPECT_THAT(Around(self, 5), ElementsAre(&late));
  mgr.BuildKdTree();
  EXPECT_THAT(Around(self, 5), IsEmpty());
}

}  // namespace
}  // namespace Brask
