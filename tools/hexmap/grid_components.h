// The map tool's scene components, which show a hexagon grid.
#pragma once

#include "platform/render/renderer.h"
#include "platform/scene/scene_object.h"
#include "tools/hexmap/grid_mesh.h"
#include "tools/hexmap/map_data.h"

namespace Brask::HexagonMaps {

// Builds and draws the grid of its map anew in every frame, so that edits show at once. The object's own mesh and
// renderer take no part in that.
class HexagonGridRender : public Engine::Component {
 public:
  // A sample map of 12 by 13 cells.
  static Shared<HMapData> ConstructHexgonGrid();

  void ShowHexgonGrid(const Shared<HMapData>& data);
  void SetRenderEnable(bool enable) const { meshRenderer->SetEnabled(enable); }

  Engine::Handle<Engine::Material> mGridMaterial;
  Engine::Handle<Engine::MeshRenderer> meshRenderer;
  Engine::Handle<Engine::MeshHolder> meshFilter;
  Shared<HMapData> mapData;

 protected:
  void OnCreate() override;
  void OnUpdate() override;
  void OnDestroy() override { shownGrid_.reset(); }

 private:
  Engine::Transient<Shared<HexagonGridMesh>> shownGrid_;
};

// Lays copies of a template out on a hexagon grid at the world's origin.
class HexGridSceneTool : public Engine::Component {
 public:
  void PaintGrids();

  Engine::Handle<Engine::SceneObject> container;  // Made when there is none.
  Engine::Handle<Engine::SceneObject> gridTile;
  float hexOuterRadius = 3;
  float hexGap = 0;
  int32_t width = 10;
  int32_t depth = 10;
};

// Marks the object that stands for a cell. It has no look of its own to repaint.
class HexagonCell : public Engine::Component {
 public:
  void RepainCell() {}

  HCellData cellData;
};

// Marks the object at the centre of a map.
class HexMapCenter : public Engine::Component {};

}  // namespace Brask::HexagonMaps
