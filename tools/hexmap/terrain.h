// The terrain and the decorations that are placed on the cells of a hexagon map.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/base/checked.h"
#include "tools/hexmap/hexagon_coord.h"

namespace Brask::HexagonMaps {

enum class NodeType { Plain = 0, Block = 1, Box = 2, Decorate = 3 };

// One thing on a cell.
struct NodeData {
  NodeType nodeType = NodeType::Plain;
  int32_t nodeX = 0;
  int32_t nodeZ = 0;
  std::string assets;  // The asset's path.
  Vec3 offset;
  Vec3 rotation;
  int32_t NodeIndex = 0;  // The cell's.

  bool IsEnableCustom() const { return nodeType == NodeType::Decorate; }
  // Keeps the type and the cell.
  void Clear();
  Shared<NodeData> Clone() const { return MakeShared<NodeData>(*this); }
};

// Each cell has at most one terrain node and any number of decorations. Lengths are world units.
// An index outside the cells raises an IndexError, except where noted.
struct TerrainData {
  TerrainData(int32_t width, int32_t height, float cellRadius, float cellInterval);

  // These two ignore values below 1.
  void SetWidth(int32_t value);
  void SetHeight(int32_t value);
  // 0 keeps a side. Nodes stay in their column and row, with new indices; terrain nodes are cloned.
  void RefreshSize(int32_t newWidth, int32_t newHeight);

  int32_t CellCount() const { return Width * Height; }
  int32_t GetCellIndex(int32_t x, int32_t z) const { return x + z * Width; }
  Shared<NodeData> GetTerrainNodeDataAt(int32_t index) const { return At(TerrainArray, index); }
  // (column, 0, row), cut toward zero.
  Shared<NodeData> GetTerrainNodeDataAt(const Vec3& cell) const;
  // None for an index outside the cells too.
  Shared<NodeData> GetFirstDecorationNodeData(int32_t index) const;

  void AddOrReplaceTerrainNode(const Shared<NodeData>& node) { At(TerrainArray, node->NodeIndex) = node; }
  void AddDecoration(const Shared<NodeData>& node) { At(DecorationArray, node->NodeIndex).push_back(node); }
  void RemoveDecoration(Shared<NodeData> node);

  int32_t ID = 0;
  int32_t Width;
  int32_t Height;
  float CellRadius;
  float CellInterval;
  std::vector<Shared<NodeData>> TerrainArray;
  std::vector<std::vector<Shared<NodeData>>> DecorationArray;
};

// A map as the editor's windows see it.
class IMapHandler {
 public:
  virtual ~IMapHandler() = default;
  virtual int32_t GetMapId() const = 0;
  virtual int32_t GetWidth() const = 0;
  virtual int32_t GetDepth() const = 0;
  virtual Vec3 TransformPoint(int32_t x, int32_t y, int32_t z) const = 0;
  virtual Vec3 InverseTransformPoint(const Vec3& world) const = 0;
};

// The editor's store of maps.
class IMapFlow {
 public:
  virtual ~IMapFlow() = default;
  virtual Shared<IMapHandler> LoadMapById(int32_t id) = 0;
  virtual void SaveMapFile(int32_t mapId) = 0;
  virtual void SetWorkFolder(const std::string& path) = 0;
  virtual Shared<IMapHandler> GetMap(int32_t id) = 0;
};

// A terrain placed at the world's origin.
class HexagonTerrain : public IMapHandler {
 public:
  explicit HexagonTerrain(Shared<TerrainData> data) : data_(std::move(data)) {}

  int32_t GetMapId() const override { return data_->ID; }
  int32_t GetWidth() const override { return data_->Width; }
  int32_t GetDepth() const override { return data_->Height; }
  Vec3 TransformPoint(int32_t x, int32_t y, int32_t z) const override { return Frame().ToWorldPosition(x, y, z); }
  Vec3 InverseTransformPoint(const Vec3& world) const override { return Frame().ToCellPosition(world); }

  Vec3 Center() const { return Frame().Center; }
  float NodeInterval() const { return data_->CellInterval; }
  float NodeInnerRadius() const { return Frame().HexCellInnerRadius; }
  float NodeOuterRadius() const { return data_->CellRadius; }

  int32_t GetNodeIndex(int32_t x, int32_t z) const { return data_->GetCellIndex(x, z); }
  Shared<NodeData> GetTerrainNodeDataAt(int32_t index) const { return data_->GetTerrainNodeDataAt(index); }
  Shared<NodeData> GetDecorationNodeDataAt(int32_t index) const { return data_->GetFirstDecorationNodeData(index); }
  void AddTerrain(const Shared<NodeData>& node) { data_->AddOrReplaceTerrainNode(node); }
  void AddDecoration(const Shared<NodeData>& node) { data_->AddDecoration(node); }

 private:
  HexagonCoord Frame() const { return HexagonCoord::Of(data_->CellRadius, data_->CellInterval); }

  Shared<TerrainData> data_;
};

}  // namespace Brask::HexagonMaps
