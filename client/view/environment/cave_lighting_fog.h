// The tint, the fog and the fog of war of caves and wild areas.
#pragma once

#include <map>
#include <optional>
#include <vector>

#include "core/containers/slot_map.h"
#include "platform/render/renderer.h"
#include "platform/render/texture.h"

namespace Brask {

enum class LightingFogType { Cave, Wild };

// Groups renderers by hexagon and tells each how much of its cell is revealed. A cell's key is column + row * width.
// Cells and keys outside the grid are ignored.
class CaveLightingFog : public Engine::Component {
 public:
  // Hides every cell and files the container's active renderers. The radius stays `outerRadius`.
  void CreateHexagonFogMaskTexture(const Engine::SceneObject& container, int32_t width, int32_t height,
                                   float outRadius);
  // Its renderers show with the cells under them, or at once when forced. A cell without scenery takes none.
  void AddDynamicObject(const Engine::SceneObject& spawned, bool isForce);

  void SetNodeVisible(const Engine::Vec2& cell, bool revealed, bool withUpdateRenderer);
  void SetPlantyNodesVisible(const std::vector<Engine::Vec2>& cells, bool revealed);
  // Fades in those that are not revealed yet.
  void SetPlantyNodesGradualVisible(const std::vector<Engine::Vec2>& cells, bool revealed);
  void SetAllNodeVisible(bool revealed);
  void SetCellVisibility() { SetNodeVisible({nodeX, nodeZ}, visible, true); }
  // Direction 6 is the cell itself. These two do not reach the renderers.
  void SetNodeDirectionVisible(int32_t key, int32_t direction, bool revealed);
  void RefreshNodeMaskColor(int32_t key);

  void UpdateNodeRenderer(int32_t key);
  // Leaves out the cells that are fading in.
  void UpdateNodesRenderer(const std::vector<int32_t>& keys);
  void UpdateAllNodeRenderer();

  Engine::Vec3Int CaculateHexCoordinate(const Engine::Vec3& position) const;
  void EnableCaveFog() const;
  void DisableCaveFog() const;
  void RevertShadowDistance() const;

  Engine::Color CaveLightColor;
  Engine::Vec4 CaveLightParam;
  Engine::Handle<Engine::Texture> FogNoise;
  Engine::Vec4 FogNoiseParam;
  Engine::Color FogColor;
  Engine::Vec4 FogParam;
  float speed = 100;  // Of a fade, which runs from 0 to 255; a second.
  float CaveShadowDistance = 20;
  Engine::Handle<Engine::Texture> hexagonNodeTexture;
  float outerRadius = 2.4f;
  Engine::Vec2Int size{11, 10};

  // The arguments of SetCellVisibility.
  int32_t nodeX = 0;
  int32_t nodeZ = 0;
  bool visible = false;

 protected:
  void OnEnable() override;
  void OnUpdate() override;
  void OnDisable() override;
  void OnDestroy() override { _nodes.clear(); }

 private:
  struct VisibleNode {
    void UpdateRenderers();

    float current = 0;  // The progress of its fade.
    std::vector<Engine::Handle<Engine::Renderer>> renderers;
    Engine::Vec4 param;  // Shape, variant, rotation and visibility.
    Engine::Vec4 centerPosition;
  };

  int32_t KeyOf(const Engine::Vec2Int& cell) const;
  Engine::Vec2Int CellUnder(const Engine::Renderer& renderer) const;
  bool IsKey(int32_t key) const { return key >= 0 && key < Count(_nodeVisibleFlags); }
  Ptr<VisibleNode> FindNode(int32_t key);

  // By key: a bit for each revealed neighbour, and one for the cell itself.
  Engine::Transient<std::vector<uint8_t>> _nodeVisibleFlags;
  Engine::Transient<std::map<int32_t, VisibleNode>> _nodes;
  Engine::Transient<std::vector<int32_t>> gradualNodes;
  float lastShadowDistance = -1;
};

// Files its object's children, the terrain tiles, by cell. A terrain key is the fog's key plus 1.
class HexagonTerrainCollector : public Engine::Component {
 public:
  // The first tile of a cell wins.
  void BuildTerrain(int32_t width, int32_t depth, float radius, float innerRadius);
  // (column, 0, row).
  Engine::Vec3 InverseTransformNodePoint(const Engine::Vec3& position) const;
  int32_t GetNodeIndex(const Engine::Vec3& point) const;

  void SetNodeTerrainsEnable(const std::optional<std::vector<int32_t>>& keys, bool enable);
  void HideAllNode();
  void AddDynamicTerrains(CaveLightingFog& fog);

  int32_t mapWidth = 0;
  int32_t mapDepth = 0;
  float cellRadius = 0;
  float cellInnerRadius = 0;

 protected:
  void OnDestroy() override { NodeTerrainMapping.Clear(); }

 private:
  Engine::Transient<SlotMap<int32_t, Engine::Handle<Engine::SceneObject>>> NodeTerrainMapping;
};

}  // namespace Brask
