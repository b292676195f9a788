/*
 * Casts rays and spheres into the scene to find where cells can be walked, and fills a CellMatrix
 * with the answers. Populate bakes a whole matrix and is installed as the callback
 * CellMatrix::exCall before a grid or a file is made, while UpdateForEditor fills only an area.
 * Wherever a cell is baked, IsBlocked gives the verdict. The grid pointer also governs the bounds:
 * while it is null they are worked out anew from the settings, and once it is set they stay.
 */
#include "battle/world/scene/grid_map_scene_component.h"

#include <algorithm>
#include <filesystem>

#include "battle/world/grid/cell_construction.h"
#include "battle/world/grid/cell_matrix_data.h"
#include "battle/world/map/game_map_services.h"
#include "battle/world/scene/engine_scene.h"
#include "platform/math/fixed_conversions.h"
#include "platform/physics/physics.h"
#include "platform/scene/transform.h"
#include "platform/system/application.h"

namespace Brask {

using namespace Engine;
using namespace MathViewUtils;

namespace {

constexpr float kThinnestProbe = 0.01f;
constexpr int32_t kEditorMarginCells = 2;

// A callback that is already set stays. EnsureGrid and SaveGridToFile call this before they build,
// so that it is in place by then.
void InstallBaker() {
  if (!CellMatrix::exCall) CellMatrix::exCall = GridMapSceneComponent::Populate;
}

// The length of a cast from the upper boundary down to the lower one: with the default boundaries
// 1 and 10 it is 11.
float Reach(const CellMatrix& matrix) { return ToFloat(matrix.lowerBoundary() + matrix.upperBoundary()); }

// A sensitivity range of zero would give a sphere without size, so the radius does not fall below
// 0.01.
float BlockThreshold(const CellMatrix& matrix) {
  return std::max(ToFloat(matrix.obstacleSensitivityRange()), kThinnestProbe);
}

// Drops a sphere that starts resting on the upper boundary.
bool SweepHits(const CellMatrix& matrix, const Vec3& position, float radius, int32_t layers) {
  // The centre starts one radius above the boundary. With origin height 0, boundaries 1 and 10 and
  // radius 0.5 it moves from 10.5 to -0.5, so the underside travels from 10 to -1. The height of
  // position plays no part.
  const float top = ToFloat(matrix.origin().y) + ToFloat(matrix.upperBoundary() + Fixed64::FromFloat(radius));
  return Physics().SphereCast({{position.x, top, position.z}, kDown}, radius, {Reach(matrix), {layers}}).has_value();
}

void BakeHeights(const CellMatrix& matrix, HeightDictionary& heights) {
  const CastOptions ground{Reach(matrix), {Layers::terrain()}};
  for (int32_t i = 0; i < matrix.heightMapSize().x; ++i) {
    for (int32_t j = 0; j < matrix.heightMapSize().z; ++j) {
      const Fixed64Vector3 offset(Fixed64(i) * matrix.granularity(), matrix.upperBoundary(),
                                  Fixed64(j) * matrix.granularity());
      const auto hit = Physics().Raycast({ToVector3(matrix.start() + offset), kDown}, ground);
      // A sample with no terrain under it is stored as InfiniteDrop instead of being left out, so
      // each index pair gets an entry.
      heights.Add(i, j, hit ? Fixed64::FromFloat(hit->point.y) : Consts::InfiniteDrop);
    }
  }
}

// The cell's position passes through floats, as the scene was asked about it.
void BakeCell(CellMatrix& matrix, int32_t x, int32_t z, bool onGround) {
  const Vec3 position = ToVector3(onGround ? matrix.CellCenterOnGround(x, z) : matrix.CellCenter(x, z));
  const bool blocked = GridMapSceneComponent::IsBlocked(matrix, position, BlockThreshold(matrix));
  matrix.CreateCell(ToVector3Fixed(position), x, z, blocked);
}

// The cell keeps its place: UpdateState is given the height it already has, together with a fresh
// test of the scene.
void RetestCell(const CellMatrix& matrix, Cell& cell) {
  const Vec3 position = ToVector3(*cell.position);
  cell.UpdateState(Fixed64::FromFloat(position.y),
                   GridMapSceneComponent::IsBlocked(matrix, position, BlockThreshold(matrix)));
}

// Both ends of the area are included. Places outside the matrix are skipped, so a margin may push
// the area over the edge.
template <class Action>
void ForEachPlace(const CellMatrix& matrix, const MatrixBounds& area, Action act) {
  for (int32_t x = area.minColumn; x <= area.maxColumn; ++x) {
    for (int32_t z = area.minRow; z <= area.maxRow; ++z) {
      if (matrix.InBounds(x, z)) act(x, z);
    }
  }
}

Fixed64Bounds ToFixed(const Bounds& box) { return {ToVector3Fixed(box.center), ToVector3Fixed(box.size)}; }

}  // namespace

void GridMapSceneComponent::Init() {
  UseEngineScene();
  GameMapServices::InitForEditor();
}

void GridMapSceneComponent::OnEnable() {
  if (!Application().isPlaying) Init();
}

void GridMapSceneComponent::OnDisable() {
  if (Application().isPlaying && grid) HeightMapManager::instance().UnregisterMap(grid->cellMatrix());
}

// With the grid gone, the next EnsureForEditor builds one from the new settings. In play the grid
// stays as it is.
void GridMapSceneComponent::OnSettingEdited() {
  if (!Application().isPlaying) grid = nullptr;
}

// A grid that is already there, such as one given to SetGridMap, is kept and not registered a
// second time.
void GridMapSceneComponent::Initialize(GameApp& game) {
  if (grid) return;
  EnsureGrid(game);
  RegisterWithManagers();
  SetEnabled(true);
}

void GridMapSceneComponent::EnsureGrid(GameApp& game) {
  if (grid) return;
  InstallBaker();
  grid = GetBuilder().Create(game);
}

void GridMapSceneComponent::SetGridMap(Shared<GridMap> gridMap) {
  grid = std::move(gridMap);
  RegisterWithManagers();
  SetEnabled(true);
  // bounds() does not recompute once a grid is set, so the bounds have to be brought up to date
  // here.
  CalculateBounds();
}

void GridMapSceneComponent::RegisterWithManagers() const {
  HeightMapManager::instance().RegisterMap(grid->cellMatrix());
}

void GridMapSceneComponent::SaveGridToFile() {
  InstallBaker();
  // The file gets a matrix of its own. The component's grid is neither read nor changed.
  const CellMatrixData data = CellMatrixData::Create(*CellMatrix::Create(GetBuilder()));
  const auto folder = std::filesystem::path(Application().dataPath) / "MapGridFile";
  // With an error code the call does not throw for a folder that cannot be made; that failure
  // surfaces when the file is saved.
  std::error_code reportedBySaving;
  std::filesystem::create_directories(folder, reportedBySaving);
  data.SaveToFile((folder / savedFile).string());
}

const Bounds& GridMapSceneComponent::bounds() {
  if (!grid) CalculateBounds();
  return _bounds;
}

void GridMapSceneComponent::CalculateBounds() {
  // The boundaries are distances from the origin, which is therefore not the middle of the height.
  // At origin height 0 with boundaries 1 and 10 the centre lies at 4.5 and the height is 11, which
  // spans -1 to 10.
  _bounds = {
      {origin.x, origin.y + (upperBoundary - lowerBoundary) * 0.5f, origin.z},
      {cellSize * static_cast<float>(sizeX), upperBoundary + lowerBoundary, cellSize * static_cast<float>(sizeZ)}};
}

// More than a plain read: without a grid, bounds() first recomputes the stored bounds.
GridBuilder GridMapSceneComponent::GetBuilder() {
  return {.origin = ToVector3Fixed(origin),
          .sizeX = sizeX,
          .sizeZ = sizeZ,
          .cellSize = Fixed64::FromFloat(cellSize),
          .obstacleSensitivityRange = Fixed64::FromFloat(obstacleSensitivityRange),
          .generateHeightmap = generateHeightmap,
          .upperBoundary = Fixed64::FromFloat(upperBoundary),
          .lowerBoundary = Fixed64::FromFloat(lowerBoundary),
          .subSectionsX = subSectionsX,
          .subSectionsZ = subSectionsZ,
          .subSectionsCellOverlap = subSectionsCellOverlap,
          .bounds = ToFixed(bounds())};
}

void GridMapSceneComponent::Populate(CellMatrix& cellMatrix) {
  UseEngineScene();
  HeightDictionary& heights = cellMatrix.CreateHeightLookup(0);
  if (cellMatrix.generateHeightMap()) BakeHeights(cellMatrix, heights);

  const CellConstructionStrategy& strategy = GameMapServices::cellConstruction;
  // The limits are inclusive, hence the subtraction: 10 columns run from 0 to 9.
  const MatrixBounds whole{0, 0, cellMatrix.columns() - 1, cellMatrix.rows() - 1};
  ForEachPlace(cellMatrix, whole, [&](int32_t x, int32_t z) { BakeCell(cellMatrix, x, z, strategy.calculateHeights); });
  // This comes after the loop, when the cells of the whole area have been created.
  if (strategy.calculateHeights) strategy.heightSettingsProvider->AssignHeightSettings(cellMatrix, whole);
}

// The wide sphere looks for blocks and the thin one for terrain, so ground that lies merely beside
// the centre does not count as support. A block settles the matter without the second sweep.
bool GridMapSceneComponent::IsBlocked(const CellMatrix& cellMatrix, const Vec3& position, float blockThreshold) {
  UseEngineScene();
  return SweepHits(cellMatrix, position, blockThreshold, Layers::blocks()) ||
         !SweepHits(cellMatrix, position, kThinnestProbe, Layers::terrain());
}

void GridMapSceneComponent::UpdateForEditor(CellMatrix& cellMatrix, const Fixed64Bounds& extent,
                                            Ptr<const CellMatrixData> data) {
  // With a cell size of 2 this adds 4 units on each side.
  const Fixed64 margin = cellMatrix.cellSize() * Fixed64(kEditorMarginCells);
  const MatrixBounds area = cellMatrix.GetMatrixBounds(extent.center(), extent.extents().x + margin,
                                                       extent.extents().z + margin, Fixed64::Zero, true);
  if (!data) {
    ForEachPlace(cellMatrix, area, [&](int32_t x, int32_t z) {
      if (const Ptr<Cell> cell = cellMatrix(x, z)) return RetestCell(cellMatrix, *cell);
      BakeCell(cellMatrix, x, z, false);
    });
    return;
  }

  const CellMatrixData::DataAccessor accessor = data->GetAccessor();
  ForEachPlace(cellMatrix, area, [&](int32_t x, int32_t z) {
    // Data only fills gaps. A cell that exists keeps its state.
    if (cellMatrix(x, z)) return;
    // The index runs along x first: with 10 columns, place (3, 2) has index 23.
    const int32_t index = x + z * cellMatrix.columns();
    Cell& cell = cellMatrix.CreateCell(cellMatrix.CellCenterOnGround(x, z), x, z, accessor.IsPermaBlocked(index));
    accessor.InjectData(cell, index);
  });
}

Bounds GridMapSceneComponent::EnsureForEditor(bool refresh, const Bounds& area) {
  const bool editing = !Application().isPlaying;
  // The grid must go before bounds() is read below, or the old bounds would be used for the new
  // grid and for the clipping.
  if (editing && refresh && transform().hasChanged()) {
    transform().ClearChanged();
    grid = nullptr;
  }
  if (editing && !grid) grid = GetBuilder().CreateForEditor();

  // Taking off one cell size puts the edges on the centres of the outermost cells. A grid 20 wide
  // with cells of 2 shrinks to 18, so a clipped corner falls inside a cell and not on the outer
  // rim.
  const Bounds cellCentres{bounds().center, bounds().size - cellSize};
  SceneBox shared = SharedSceneExtensions::Intersection(ToSceneBox(area), ToSceneBox(cellCentres));
  shared.min.y = shared.max.y = 0;
  const Bounds clipped = Bounds::FromMinMax(shared.min, shared.max);
  if (editing && refresh) UpdateForEditor(grid->cellMatrix(), ToFixed(clipped), nullptr);
  return clipped;
}

}  // namespace Brask
