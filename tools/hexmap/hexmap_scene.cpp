/*
 * Assembles a scene for editing a hexagon map: a launcher with the map and its file loader, a grid
 * renderer, a camera looking down and an editor component that reacts to input. A click changes a
 * flag in the same map data that the renderer was given. Loading instead replaces the launcher's
 * map, so the editor must hand the new data to the renderer.
 */
#include "tools/hexmap/hexmap_scene.h"

#include <algorithm>
#include <filesystem>

#include "core/base/format.h"
#include "platform/render/camera.h"
#include "platform/system/application.h"
#include "platform/system/input.h"
#include "tools/hexmap/grid_components.h"
#include "tools/hexmap/map_launcher.h"

namespace Brask::HexagonMaps {
namespace {

using Engine::SceneObject;

// Edits the launcher's map, and keeps the grid showing it.
class MapEditor : public Engine::Component {
 public:
  Engine::Handle<Engine::Camera> camera;

 protected:
  void OnStart() override { Show(); }

  void OnUpdate() override {
    const Engine::InputState& input = Engine::Input();
    if (input.WasPressed(Engine::Key::PrimaryButton)) ToggleCellAt(input.pointerPosition());
    if (input.WasPressed(Engine::Key{'s'})) {
      launcher().SerializeMap();
      Engine::LogInfo("map saved");
    }
    if (input.WasPressed(Engine::Key{'l'})) {
      launcher().DeserializeMap();
      // If there were no bytes to decode, the launcher keeps its map and this shows it once more.
      Show();
    }
  }

 private:
  static HexMapLauncher& launcher() { return *HexMapLauncher::Instance(); }

  // Needed after each load as well as at the start, because the renderer would otherwise keep the
  // data of the previous map.
  void Show() const {
    const Shared<HMapData> data = launcher().hexMap->hMapData;
    object().GetComponent<HexagonGridRender>()->mapData = data;
    const auto blocked = std::count_if(data->CellArray.begin(), data->CellArray.end(),
                                       [](const HCellData& cell) { return !cell.BWalkable(); });
    Engine::LogInfo(Format("showing {0} by {1} cells, {2} blocked", data->Width, data->Height, blocked));
  }

  void ToggleCellAt(const Vec2& screenPoint) const {
    const HexagonMap& map = *launcher().hexMap;
    const Vec3 point = camera->ScreenToWorldPoint(Vec3(screenPoint, 0));
    // The conversion assumes a frame at the origin, so the map's centre is subtracted first; a
    // click on the centre of cell (0, 0) then becomes the zero point.
    const Engine::Vec3Int at(map.InverseTransformPoint(point - map.CoordinateInstance().Center));
    // Both coordinates are checked, as an index alone would not do: in a map 10 cells wide, column
    // 10 of row 0 has index 10, which is the first cell of row 1.
    if (at.x < 0 || at.x >= map.hMapData->Width || at.z < 0 || at.z >= map.hMapData->Height) return;
    HCellData& cell = map.GetHCellAt(at.x, at.z);
    // Flips the one bit and leaves the other flags as they are.
    cell.flag ^= HCellData::Block;
    Engine::LogInfo(Format("{0} is {1}", cell, cell.BWalkable() ? "free" : "blocked"));
  }
};

Engine::Camera& AddCameraAbove(const Vec3& point) {
  constexpr float kHeight = 50;
  auto& camera = SceneObject::Create("Camera").AddComponent<Engine::Camera>();
  // Without perspective, the height of the camera does not affect how large the cells appear.
  camera.orthographic = true;
  camera.orthographicSize = 27;
  camera.transform().SetPosition(point + Engine::kUp * kHeight);
  camera.transform().SetEulerAngles({90, 0, 0});
  return camera;
}

// A map file's path starts at the data folder, which a run must not write into.
std::string PathOfSavedMap() {
  const Engine::ApplicationInfo& application = Engine::Application();
  // The loader puts the data folder in front, so the path has to lead back out of it: from /a/data
  // to /a/save it is ../save/sample.hexmap.
  return (std::filesystem::relative(application.persistentDataPath, application.dataPath) / "sample.hexmap").string();
}

}  // namespace

void BuildHexMapScene() {
  SceneObject& tool = SceneObject::Create("HexMap");
  auto& launcher = tool.AddComponent<HexMapLauncher>();
  launcher.mapLoader.emplace(PathOfSavedMap());
  launcher.hexMap = MakeShared<HexagonMap>(HexagonGridRender::ConstructHexgonGrid());
  tool.AddComponent<HexagonGridRender>([](HexagonGridRender& grid) {
    grid.mGridMaterial = Engine::Create<Engine::Material>(Engine::Create<Engine::Shader>("HexGrid"));
  });
  const HMapData& data = *launcher.hexMap->hMapData;
  // Whole-number division picks a cell: 5 columns give column 2, the middle one, and 10 give
  // column 5.
  const Vec3 middle = launcher.hexMap->TransformPoint(Vec3(data.Width / 2, 0, data.Height / 2));
  tool.AddComponent<MapEditor>().camera = AddCameraAbove(middle);
}

}  // namespace Brask::HexagonMaps
