/*
 * Shows hexagon grids in two ways: one component builds and draws a single mesh from map data in
 * each frame, and another lays out clones of a template object. Both get their cell positions from
 * HexagonCoord::ToWorldPosition.
 */
#include "tools/hexmap/grid_components.h"

#include "core/base/format.h"
#include "platform/render/frame_record.h"
#include "tools/hexmap/hexagon_map.h"

namespace Brask::HexagonMaps {
namespace {

constexpr Engine::Color kCellColor = Engine::kGreen.WithAlpha(0.1f);

}  // namespace

Shared<HMapData> HexagonGridRender::ConstructHexgonGrid() {
  const auto data = MakeShared<HMapData>(/*width=*/12, /*height=*/13, /*cellRadius=*/2500, 0, 0);
  data->WorldZ = -24;
  return data;
}

void HexagonGridRender::OnCreate() {
  meshFilter = object().GetOrAddComponent<Engine::MeshHolder>();
  meshRenderer = object().GetComponent<Engine::MeshRenderer>();
  // A renderer that is already there keeps its own material; only one added here gets
  // mGridMaterial.
  if (meshRenderer) return;
  meshRenderer = object().AddComponent<Engine::MeshRenderer>();
  meshRenderer->SetSharedMaterial(mGridMaterial);
}

void HexagonGridRender::OnUpdate() {
  if (mapData) ShowHexgonGrid(mapData);
}

void HexagonGridRender::ShowHexgonGrid(const Shared<HMapData>& data) {
  const HexagonCoord frame = HexagonMap(data).CoordinateInstance();
  const auto grid = MakeShared<HexagonGridMesh>(frame.HexCellRadius);
  for (const HCellData& cell : data->CellArray) {
    grid->AddCellMeshData({frame.ToWorldPosition(cell.x, 0, cell.z), frame.HexCellRadius, kCellColor});
  }
  // Has to follow the last added cell and precede the draw, so that the submitted mesh holds the
  // whole grid.
  grid->RefreshMesh();
  Engine::Frame().DrawMesh(grid->mesh(), transform().localToWorld(), mGridMaterial);
  // Keeps the mesh alive after this method returns. The grid of the previous frame is let go only
  // here, once the new one has been submitted.
  shownGrid_ = grid;
}

void HexGridSceneTool::PaintGrids() {
  if (!gridTile) return;
  if (!container) container = Engine::SceneObject::Create("HexGridContainer");
  const HexagonCoord frame = HexagonCoord::Of(hexOuterRadius, hexGap);
  // The default size of 10 by 10 gives 100 clones, named Grid_0X0 to Grid_9X9. A width or depth of
  // zero or less gives none.
  for (int32_t column = 0; column < width; ++column) {
    for (int32_t row = 0; row < depth; ++row) {
      Engine::SceneObject& copy = gridTile->Clone(&container->transform());
      copy.SetName(Format("Grid_{0}X{1}", column, row));
      copy.transform().SetPosition(frame.ToWorldPosition(column, 0, row));
    }
  }
}

}  // namespace Brask::HexagonMaps
