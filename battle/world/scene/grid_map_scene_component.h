// Bakes a scene's geometry into a navigation grid and saves it as a grid file. Battles only read such files.
#pragma once

#include <string>

#include "battle/world/grid/grid_map.h"
#include "platform/math/shapes.h"
#include "platform/scene/component.h"

namespace Brask {

// A cell is blocked by anything on the "Block" layer within the sensitivity range of its centre, and by the lack of
// "Terrain" below it.
class GridMapSceneComponent : public Engine::Component {
 public:
  // Renews the navigation services' strategies from their settings.
  static void Init();

  // Bakes and registers a grid for the map world, unless there is one.
  void Initialize(GameApp& game);
  void EnsureGrid(GameApp& game);
  // Takes a grid made elsewhere.
  void SetGridMap(Shared<GridMap> gridMap);
  void RegisterWithManagers() const;
  // Bakes afresh into "MapGridFile" in the data folder. Raises an Error when the file cannot be written.
  void SaveGridToFile();

  // Follows the settings only while there is no grid.
  const Engine::Bounds& bounds();
  void CalculateBounds();
  bool Contains(const Engine::Vec3& pos) { return bounds().Contains(pos); }
  GridBuilder GetBuilder();

  static void Populate(CellMatrix& cellMatrix);
  static bool IsBlocked(const CellMatrix& cellMatrix, const Engine::Vec3& position, float blockThreshold);

  // An editor calls this after it has changed a setting.
  void OnSettingEdited();
  // Outside play, makes a grid whose cells are baked as they come into view. Gives the part of the area to draw.
  Engine::Bounds EnsureForEditor(bool refresh, const Engine::Bounds& area);
  // Fills the cells of an area and its margin from the data. Without data they are baked, existing ones again.
  static void UpdateForEditor(CellMatrix& cellMatrix, const Fixed64Bounds& extent, Ptr<const CellMatrixData> data);

  int32_t sizeX = 10;
  int32_t sizeZ = 10;
  int32_t subSectionsX = 2;
  int32_t subSectionsZ = 2;
  int32_t subSectionsCellOverlap = 2;
  float cellSize = 2;
  bool generateHeightmap = true;
  float lowerBoundary = 1;  // How far below and above the origin cells and height samples may lie.
  float upperBoundary = 10;
  float obstacleSensitivityRange = 0.5f;
  std::string savedFile;

  Engine::Vec3 origin;  // The grid's centre.
  Engine::Transient<Shared<GridMap>> grid;

 protected:
  void OnCreate() override { Init(); }
  void OnEnable() override;
  void OnDisable() override;

 private:
  Engine::Bounds _bounds;
};

}  // namespace Brask
