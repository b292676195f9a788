/*
 * Keeps terrain nodes and decorations per cell, row by row, and resizes by filling a second grid
 * that then replaces the first. Nodes are added and removed by their own NodeIndex, so it must
 * match the grid that holds them.
 */
#include "tools/hexmap/terrain.h"

#include <algorithm>

#include "core/base/arith.h"
#include "core/containers/list.h"
#include "tools/hexmap/map_data.h"

namespace Brask::HexagonMaps {

void NodeData::Clear() {
  offset = rotation = {};
  assets.clear();
}

TerrainData::TerrainData(int32_t width, int32_t height, float cellRadius, float cellInterval)
    : Width(width),
      Height(height),
      CellRadius(cellRadius),
      CellInterval(cellInterval),
      TerrainArray(CheckedCellCount(width, height)),
      DecorationArray(TerrainArray.size()) {}

void TerrainData::SetWidth(int32_t value) {
  if (value >= 1) RefreshSize(value, 0);
}

void TerrainData::SetHeight(int32_t value) {
  if (value >= 1) RefreshSize(0, value);
}

void TerrainData::RefreshSize(int32_t newWidth, int32_t newHeight) {
  // A refused size throws here, before any node is renumbered.
  TerrainData resized(newWidth == 0 ? Width : newWidth, newHeight == 0 ? Height : newHeight, CellRadius, CellInterval);
  resized.ID = ID;
  const auto renumbered = [](const Shared<NodeData>& node, int32_t index) {
    node->NodeIndex = index;
    return node;
  };
  for (int32_t z = 0; z < std::min(Height, resized.Height); ++z) {
    for (int32_t x = 0; x < std::min(Width, resized.Width); ++x) {
      const int32_t from = GetCellIndex(x, z);
      // When the width grows from 4 to 5, column 1 of row 2 moves from index 9 to 11. Cells
      // outside the new size are dropped.
      const int32_t to = resized.GetCellIndex(x, z);
      if (const auto node = GetTerrainNodeDataAt(from)) resized.AddOrReplaceTerrainNode(renumbered(node->Clone(), to));
      // Decorations are not cloned, so whoever else holds one sees its new index.
      for (const auto& decoration : At(DecorationArray, from)) resized.AddDecoration(renumbered(decoration, to));
    }
  }
  *this = std::move(resized);
}

Shared<NodeData> TerrainData::GetTerrainNodeDataAt(const Vec3& cell) const {
  return GetTerrainNodeDataAt(GetCellIndex(SaturateCast<int32_t>(cell.x), SaturateCast<int32_t>(cell.z)));
}

Shared<NodeData> TerrainData::GetFirstDecorationNodeData(int32_t index) const {
  if (index < 0 || index >= Count(DecorationArray) || DecorationArray[index].empty()) return nullptr;
  return DecorationArray[index].front();
}

// Taken by value, so the node outlives its removal even if the caller passes the list's own
// element.
void TerrainData::RemoveDecoration(Shared<NodeData> node) { Remove(At(DecorationArray, node->NodeIndex), node); }

}  // namespace Brask::HexagonMaps
