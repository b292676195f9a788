/*
 * Bakes a navigation grid from box colliders and checks both the grid and the debug views drawn
 * from it. The fixture sets up ground, baker and camera; a test adds obstacles, bakes through the
 * baker and reads blocked cells, or advances a frame with Step and counts the shapes recorded in
 * it. With a 20 by 20 ground and 10 by 10 cells, a cell is 2 wide and cell (i, j) has its centre
 * at (2i + 1, 2j + 1), from which the expected cells follow. Tests of routes use a separate walled
 * UnitScene, while their views still hang on the baker's object.
 */
#include "battle/world/grid/cell_matrix_data.h"
#include "battle/world/scene/engine_scene.h"
#include "battle/world/scene/grid_visualizer.h"
#include "battle/world/scene/path_finder_visualizer.h"
#include "battle/world/scene/patrol_components.h"
#include "platform/math/fixed_conversions.h"
#include "platform/physics/collider.h"
#include "platform/render/frame_record.h"
#include "platform/system/application.h"
#include "platform/system/input.h"
#include "tests/support/platform/engine_test.h"
#include "tests/support/world/unit_scene.h"

namespace Brask {
namespace {

using namespace Engine;
using MathViewUtils::ToVector3;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;
using testing::StartsWith;

// Ground from (0, 0) to (20, 20), under a grid of 10 by 10 cells and a camera that looks straight down.
class NavigationToolsTest : public EngineTest {
 protected:
  NavigationToolsTest() {
    // The origin is the middle of the grid, not its corner, so the grid spans 0 to 20 on both
    // axes.
    baker.origin = {10, 0, 10};
    camera.object().tag = kMainCameraTag;
    camera.orthographic = true;
    camera.orthographicSize = 15;
    camera.transform().SetPosition({10, 50, 10});
    camera.transform().SetEulerAngles({90, 0, 0});
  }

  // Takes two opposite corners; the layer's name also serves as the object's name.
  static BoxCollider& Box(const char* layer, const Vec3& min, const Vec3& max) {
    auto& box = SceneObject::Create(layer).AddComponent<BoxCollider>();
    box.object().layer = LayerOf(layer);
    box.center = (min + max) / 2.0f;
    box.size = max - min;
    return box;
  }

  // Lists cells in the matrix's own order, which the ElementsAre checks rely on, and skips empty
  // entries.
  static std::vector<std::pair<int, int>> Blocked(const GridMap& grid) {
    std::vector<std::pair<int, int>> cells;
    for (const Ptr<Cell> cell : grid.cellMatrix().rawMatrix()) {
      if (cell && cell->isPermanentlyBlocked) cells.emplace_back(cell->matrixPosX, cell->matrixPosZ);
    }
    return cells;
  }

  // Filters a copy of the last recorded frame, so a test has to Step before it asks; without a
  // colour, shapes of the kind count whatever their colour.
  static std::vector<DebugShape> Shapes(ShapeKind kind, std::optional<Color> color = {}) {
    auto shapes = Frame().shapes;
    std::erase_if(shapes,
                  [&](const DebugShape& shape) { return shape.kind != kind || (color && shape.color != color); });
    return shapes;
  }

  template <class T>
  T& View() {
    return baker.object().AddComponent<T>([](T& view) { view.drawAlways = true; });
  }

  BoxCollider& ground = Box("Terrain", {0, -1, 0}, {20, 0, 20});
  GridMapSceneComponent& baker = SceneObject::Create("GameWorld").AddComponent<GridMapSceneComponent>();
  Camera& camera = SceneObject::Create("Camera").AddComponent<Camera>();
  UnitScene scene;
};

TEST_F(NavigationToolsTest, BakedGridIsSavedReadBackAndWalked) {
  // Covers x 8 to 10 and z 0 to 16, which is column 4 in rows 0 to 7: the 8 blocked cells expected
  // below.
  Box("Block", {8, 0, 0}, {10, 2, 16});
  baker.savedFile = "wall.grid";
  baker.SaveGridToFile();
  const std::string first = ReadFile("data/MapGridFile/wall.grid");
  baker.SaveGridToFile();
  EXPECT_EQ(ReadFile("data/MapGridFile/wall.grid"), first);

  // The walk uses the grid read from the file, not the one in the baker, so it depends on what was
  // saved.
  scene.game._gridMap = GridBuilder::ReadFromFile(scene.game, root() + "/data/MapGridFile/wall.grid");
  scene.game.InitMapTileGrid(80);
  EXPECT_THAT(Blocked(*scene.game._gridMap), SizeIs(8));

  UnitFacade& walker = scene.Walker(Point(3, 3)).UnitData();
  walker.MoveTo(Point(17, 3), false);
  float farthest = 0;
  for (int frame = 0; frame < 900; ++frame) {
    scene.Run();
    farthest = std::max(farthest, ToVector3(*walker.position()).z);
  }
  // The wall ends at z 16, so only a walk round its end gets past this.
  EXPECT_GT(farthest, 16);
  EXPECT_LT(glm::distance(ToVector3(*walker.position()), Vec3(17, 0, 3)), 0.5f);

  baker.savedFile.clear();
  EXPECT_THROW(baker.SaveGridToFile(), Error);
}

TEST_F(NavigationToolsTest, CellsAreBlockedByNearObstaclesAndByMissingGround) {
  // The ground is replaced by two pieces that leave x 0 to 2, z 18 to 20 uncovered, which is cell
  // (0, 9).
  DestroyImmediate(ground.object());
  Box("Terrain", {0, -1, 0}, {20, 0, 18});
  Box("Terrain", {2, -1, 18}, {20, 1.5f, 20});   // A ledge that leaves a hole in the corner.
  Box("Block", {5.4f, 0, 4.5f}, {6, 1, 5.5f});   // 0.4 from a centre.
  Box("Block", {9.6f, 0, 4.5f}, {10, 1, 5.5f});  // 0.6 from one.
  // The bounds checked below are 11 high around 4.5, so they start at -1, just above this box's
  // top at -1.1.
  Box("Block", {12, -3, 4}, {14, -1.1f, 6});     // Below the lower boundary.
  // Stands on the centre of cell (8, 2) and still must not block it, because of its layer.
  Box("Unit", {16, 0, 4}, {18, 1, 6});
  baker.Initialize(scene.game);

  EXPECT_THAT(Blocked(*baker.grid), ElementsAre(std::pair(0, 9), std::pair(2, 2)));
  EXPECT_EQ(baker.bounds(), (Bounds{{10, 4.5f, 10}, {20, 11, 20}}));
  const CellMatrix& matrix = baker.grid->cellMatrix();
  // Samples lie half a unit apart with both edges included: 20 / 0.5 + 1 = 41. Sample (10, 38) is
  // therefore the point (5, 19) on the ledge, and (2, 38) is (1, 19) in the hole.
  EXPECT_EQ(matrix.heightMapSize(), (VectorXZ{41, 41}));
  EXPECT_EQ(matrix.SampleHeight(10, 38), Fixed64::FromFloat(1.5f));
  EXPECT_EQ(matrix.SampleHeight(2, 38), Consts::InfiniteDrop);
  // The ledge shows in the height map alone; the cell above it keeps the grid's own height.
  EXPECT_EQ(matrix(5, 9)->position->y, Fixed64::Zero);

  EXPECT_TRUE(HeightMapManager::instance().areHeightMapsEnabled());
  baker.SetEnabled(false);
  EXPECT_FALSE(HeightMapManager::instance().areHeightMapsEnabled());

  const auto data = CellMatrixData::Create(matrix);
  // Cells of this matrix come into being only around the area that is updated: (4, 4) is near
  // enough to exist, (5, 4) is still null.
  const auto lazy = CellMatrix::CreateForEditor(data.builder(), &data);
  GridMapSceneComponent::UpdateForEditor(*lazy, {Fixed64Vector3(5, 0, 5), Fixed64Vector3(2, 0, 2)}, &data);
  EXPECT_TRUE((*lazy)(2, 2)->isPermanentlyBlocked);
  EXPECT_TRUE((*lazy)(4, 4));
  EXPECT_FALSE((*lazy)(5, 4));
}

TEST_F(NavigationToolsTest, ASensitivityBelowTheThinnestProbeFeelsAsFarAsIt) {
  Box("Block", {5.005f, 0, 4.5f}, {5.5f, 1, 5.5f});  // 0.005 beside the centre of cell (2, 2).
  Box("Block", {9.02f, 0, 4.5f}, {9.5f, 1, 5.5f});   // 0.02 beside that of (4, 2).
  // Zero would let both boxes pass; the probe is expected to reach 0.005 but not 0.02.
  baker.obstacleSensitivityRange = 0;
  baker.Initialize(scene.game);
  EXPECT_THAT(Blocked(*baker.grid), ElementsAre(std::pair(2, 2)));
}

TEST_F(NavigationToolsTest, GridViewShowsEachModeAndOnlyTheOutlineFromAfar) {
  struct Door : IDynamicObstacle {
    // A unit whose attributes include bit 1 is excepted from this obstacle, which matters once
    // modelAttributes is 1.
    AttributeMask exceptionsMask() const override { return 1; }
  } door;
  Box("Block", {0, 0, 0}, {2, 1, 2});
  baker.Initialize(scene.game);
  baker.grid->GetCell(9, 9)->AddDynamicObstacle(door);
  auto& view = View<GridVisualizer>();
  Step();
  // Ten cells need 11 lines in each direction.
  EXPECT_THAT(Shapes(ShapeKind::Line, view.gridLinesColor), SizeIs(22));
  EXPECT_THAT(Shapes(ShapeKind::Box, view.obstacleColor), SizeIs(1));
  // The door is a dynamic obstacle and is drawn in the same colour at half the alpha.
  EXPECT_THAT(Shapes(ShapeKind::Box, view.obstacleColor.WithAlpha(view.obstacleColor.a / 2)), SizeIs(1));

  view.drawMode = GridVisualizer::GridMode::Accessibility;
  view.modelAttributes = 1;
  baker.grid->GetCell(5, 5)->UpdateState(1, false);
  baker.grid->GetCell(5, 5)->heightBlockedFrom = NeighbourPosition::Left;
  Step();
  // Links between neighbours: 90 along each axis and 81 along each diagonal, less the 3 of the
  // blocked corner cell (0, 0). The door takes none away, as its exception covers the model's
  // attributes.
  EXPECT_THAT(Shapes(ShapeKind::Line), SizeIs(2 * 90 + 2 * 81 - 3));
  EXPECT_THAT(Shapes(ShapeKind::Line, view.descentOnlyColor), SizeIs(1));

  view.drawMode = GridVisualizer::GridMode::HeightOverlay;
  view.drawSubSections = true;
  Step();
  // 41 samples of half a unit each make 20.5, slightly more than the grid itself.
  EXPECT_THAT(Shapes(ShapeKind::Box).at(0).extent, IsCloseTo(Vec3(20.5f, 0, 20.5f)));
  EXPECT_THAT(Shapes(ShapeKind::WireBox, view.subSectionsColor), SizeIs(4));

  camera.orthographicSize = 50;
  Step();
  EXPECT_THAT(Frame().shapes, SizeIs(1));
  // A cell size of zero must leave the view with nothing to draw instead of failing.
  baker.cellSize = 0;
  Step();
  EXPECT_THAT(Frame().shapes, IsEmpty());
}

TEST_F(NavigationToolsTest, EditorBakesWhatItSeesAndAgainOnceEditsPause) {
  Application().isPlaying = false;
  // Added without View, so drawAlways is not set and nothing is baked until the object is
  // selected.
  auto& view = baker.object().AddComponent<GridVisualizer>();
  Step();
  EXPECT_FALSE(baker.grid);
  SceneView::Current().selection = {baker.object()};
  Step();
  EXPECT_THAT(Shapes(ShapeKind::Line, view.gridLinesColor.WithAlpha(0.5f)), SizeIs(22));

  Box("Block", {0, 0, 0}, {2, 1, 2});
  SceneView::Current().edited.Invoke();
  // The pause after an edit lies between 0.06 and 0.12 seconds: one such step is too short, two
  // are enough.
  Step(0.06f);
  EXPECT_THAT(Blocked(*baker.grid), IsEmpty());
  Step(0.06f);
  EXPECT_THAT(Blocked(*baker.grid), SizeIs(1));

  baker.sizeX = 4;
  baker.OnSettingEdited();
  Step();
  EXPECT_EQ(baker.grid->sizeX(), 4);
}

TEST_F(NavigationToolsTest, PathFinderViewSearchesBetweenClickedPoints) {
  UnitScene walled({RectangleXZ(8, 0, 2, 12)});
  UnitFacade& walker = walled.Walker(Point(1, 1)).UnitData();
  auto& view = baker.object().AddComponent<PathFinderVisualizer>();
  view.Init(walker);
  EXPECT_THAT(TakeLog(Engine::LogLevel::Warning), ElementsAre("The Path Finder Visualizer must have a unit set."));

  view.unit = baker.object();
  view.costInfo = PathFinderVisualizer::CostDiplay::Total;
  view.showInstructions = false;
  view.Init(walker);
  for (const auto& [button, x] : {std::pair(Key::PrimaryButton, 3.5f), std::pair(Key::SecondaryButton, 15.5f)}) {
    // The world point is turned into a screen position first, so the view has to find its way back
    // through the camera. Each click gets a frame of its own.
    Input().MovePointer(Vec2(camera.WorldToScreenPoint({x, 0, 3.5f})));
    Input().Tap(button);
    Step();
  }
  Input().Tap(Key{'r'});
  Input().Tap(Key::Space);
  Step();
  EXPECT_THAT(Shapes(ShapeKind::Box), IsEmpty());
  EXPECT_THAT(Shapes(ShapeKind::Sphere, kRed).at(0).position, IsCloseTo(Vec3(15.5f, 0, 3.5f)));

  // Starts at the largest value so that the first engine passes; exchange then hands each count
  // on, and jump point search must expand fewer nodes than A*.
  size_t expanded = SIZE_MAX;
  for (const auto type : {PathingEngineType::Astar, PathingEngineType::JumpPointSearch}) {
    view.engineType = type;
    view.Init(walker);
    Input().Tap(Key::Space);
    Step();
    // The wall stretches the straight 12 units to roughly 22, so the first digit is the same for
    // both engines.
    EXPECT_THAT(TakeLog(Engine::LogLevel::Info),
                ElementsAre("Pathing complete, result: Complete", StartsWith("Path length: 2")));
    EXPECT_THAT(Shapes(ShapeKind::Box), SizeIs(Frame().labels.size() + 1));
    EXPECT_LT(Frame().labels.size(), std::exchange(expanded, Frame().labels.size()));
  }
}

TEST_F(NavigationToolsTest, PathViewDrawsAUnitsRouteAndAModelUnitsField) {
  UnitScene walled({RectangleXZ(8, 0, 2, 12)});
  auto& view = View<PathVisualizer>();
  UnitFacade& walker = walled.Walker(Point(3, 3)).UnitData();
  view.SetUnit(&walker);
  walker.MoveTo(Point(17, 3), false);
  walled.Run(5);
  Step();
  const auto route = Shapes(ShapeKind::Line, view.routeColor);
  // A way round the wall has a bend, hence more than one line; the check also makes back() valid.
  ASSERT_GT(route.size(), 1u);
  // For a line, extent holds the end point, here drawn 0.2 above the ground.
  EXPECT_THAT(route.back().extent, IsCloseTo(Vec3(17, 0.2f, 3)));
  EXPECT_THAT(Shapes(ShapeKind::Sphere, view.waypointColor).at(0).position, IsCloseTo(Vec3(17, 1, 3)));

  const auto group = walled.Group({&walled.Member(Point(3, 5))});
  group->MoveTo(Point(17, 5), false);
  walled.Run(5);
  view.SetUnit(group->modelUnit());
  Step();
  EXPECT_THAT(Shapes(ShapeKind::Sphere, kWhite), testing::Not(IsEmpty()));
}

TEST_F(NavigationToolsTest, ClonedPatrolRoutesFollowTheirOwnObjects) {
  auto& original = SceneObject::CreateTemplate("Route");
  original.AddComponent<ScenePatrolRoute>();
  auto& list = original.AddComponent<ScenePatrolPoints>();
  list.relativeToTransform = true;
  list.points = {{1, 0, 0}};
  // Created in reverse, so that finding "a" first proves an order by name and not by creation.
  for (const char* name : {"b", "a"}) SceneObject::Create(name, &original.transform()).AddComponent<ScenePatrolPoint>();

  auto& route = original.Clone({5, 0, 0}, Quat());
  SceneView::Current().selection = {route};
  Step();
  EXPECT_EQ(route.GetComponent<PatrolRoute>()->patrolPoints().at(0)->name(), "a");
  // The point (1, 0, 0) is relative to the clone, which stands at (5, 0, 0).
  EXPECT_THAT(route.GetComponent<PatrolPointsSceneComponent>()->worldPoints(), ElementsAre(Vec3(6, 0, 0)));
  // Two points of the route and one of the list.
  EXPECT_THAT(Shapes(ShapeKind::Sphere), SizeIs(3));
}

}  // namespace
}  // namespace Brask
