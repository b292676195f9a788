// The guild's profession and commander trees.
#pragma once

#include <array>
#include <cstdint>

#include "config/table/goods_amount.h"
#include "config/table/keyed_table.h"

namespace Brask {

// A node that raises two properties of one profession.
struct UnionProfessionTreeNodeDesc {
  int32_t nodeId = 0;
  int32_t profType = 0;
  int32_t mainPropId = 0;
  int32_t vicePropId = 0;
  int32_t maxLevel = 0;

  BRASK_ROW(UnionProfessionTreeNodeDesc, nodeId, profType, mainPropId, vicePropId, maxLevel)
};

using UnionProfessionTreeNodeDescMgr = KeyedTable<UnionProfessionTreeNodeDesc, &UnionProfessionTreeNodeDesc::nodeId>;

// One level of a profession node. The total values are what a hero gets.
struct UnionProfessionTreeNodeLevelDesc {
  using Cost = GoodsAmount;

  int32_t nodeId = 0;
  int32_t level = 0;
  int32_t unlockAllLevel = 0;
  int32_t mainPropAddValue = 0;
  int32_t mainPropTotalValue = 0;
  int32_t vicePropAddValue = 0;
  int32_t vicePropTotalValue = 0;
  int32_t upgradeNeedUnionLevel = 0;
  std::array<Cost, 2> cost{};

  BRASK_ROW(UnionProfessionTreeNodeLevelDesc, nodeId, level, unlockAllLevel, mainPropAddValue, mainPropTotalValue,
            vicePropAddValue, vicePropTotalValue, upgradeNeedUnionLevel, cost)
};

using UnionProfessionTreeNodeLevelDescMgr =
    KeyedTable<UnionProfessionTreeNodeLevelDesc, &UnionProfessionTreeNodeLevelDesc::nodeId,
               &UnionProfessionTreeNodeLevelDesc::level>;

// A node of a commander's tree.
struct UnionCommanderTreeNodeDesc {
  int32_t commanderId = 0;
  int32_t nodeId = 0;
  int32_t race = 0;
  int32_t propType = 0;
  int32_t maxLevel = 0;
  int32_t nodeLevelId = 0;  // The first key of its UnionCommanderTreeNodeLevelDesc rows.
  int32_t propId = 0;       // The property that it raises.

  BRASK_ROW(UnionCommanderTreeNodeDesc, commanderId, nodeId, race, propType, maxLevel, nodeLevelId, propId)
};

using UnionCommanderTreeNodeDescMgr = KeyedTable<UnionCommanderTreeNodeDesc, &UnionCommanderTreeNodeDesc::commanderId,
                                                 &UnionCommanderTreeNodeDesc::nodeId>;

// One level of a group of commander nodes.
struct UnionCommanderTreeNodeLevelDesc {
  using Cost = GoodsAmount;

  struct Condition {
    int32_t num = 0;
    int32_t addvalue = 0;

    BRASK_COLUMNS(num, addvalue)
  };

  int32_t nodeId = 0;  // A nodeLevelId, not a node's own id.
  int32_t level = 0;
  int32_t unlockAllLevel = 0;
  int32_t upgradeNeedUnionLevel = 0;
  std::array<Cost, 2> cost{};
  int32_t addShowPower = 0;
  int32_t raceType = 0;                  // The race that the conditions count; below 1 the level adds nothing.
  std::array<Condition, 3> condition{};  // addvalue is earned by num heroes of the race; the largest one earned counts.

  BRASK_ROW(UnionCommanderTreeNodeLevelDesc, nodeId, level, unlockAllLevel, upgradeNeedUnionLevel, cost, addShowPower,
            raceType, condition)
};

using UnionCommanderTreeNodeLevelDescMgr =
    KeyedTable<UnionCommanderTreeNodeLevelDesc, &UnionCommanderTreeNodeLevelDesc::nodeId,
               &UnionCommanderTreeNodeLevelDesc::level>;

}  // namespace Brask
