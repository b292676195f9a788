/*
 * Checks how hexagon cells become a mesh, how a map component draws that mesh, and how a scene
 * tool lays out copies of a tile. Cells are first collected in the grid, and RefreshMesh turns
 * them into the vertices and indices that are read here. The cell radius is shared between grids,
 * so creating one grid affects cells added to another afterwards.
 */
#include "platform/render/frame_record.h"
#include "tests/support/platform/engine_test.h"
#include "tools/hexmap/grid_components.h"

namespace Brask::HexagonMaps {
namespace {

using Engine::SceneObject;
using HexGridTest = EngineTest;

TEST_F(HexGridTest, JoinsOneUpwardFanForEachCell) {
  HexagonGridMesh grid(1);
  grid.AddCellMeshAtPosition({}, Engine::kRed);
  // Never used directly: its construction alone changes the radius from 1 to 2 for the next cell
  // of the first grid. That cell's first corner therefore lies at z 2.
  const HexagonGridMesh newer(2);
  grid.AddCellMeshAtPosition({10, 0, 0}, Engine::kBlue);
  grid.RefreshMesh();

  const Engine::Mesh& mesh = grid.mesh();
  // Two cells of seven vertices each, a centre followed by six corners. Cell n has its centre at
  // vertex 7n.
  ASSERT_EQ(mesh.vertices.size(), 14);
  EXPECT_EQ(mesh.vertices[2], Vec3(0.866f, 0, 0.5f));
  EXPECT_EQ(mesh.vertices[8], Vec3(10, 0, 2)) << "the newest grid's radius counts";
  // Each cell takes 18 indices. Positions 15 to 17 are the last triangle of the first cell, which
  // wraps from corner 6 back to corner 1; position 18 starts the second cell at its centre, vertex
  // 7.
  EXPECT_THAT(std::vector(mesh.indices.begin() + 15, mesh.indices.begin() + 21),
              testing::ElementsAre(0, 6, 1, 7, 8, 9));
  EXPECT_EQ(mesh.uvs.at(8), Vec2(0.5f, 0.01f));
  EXPECT_EQ(mesh.colors.at(6), Engine::kRed);
  EXPECT_EQ(mesh.colors.at(7), Engine::kBlue);
  EXPECT_THAT(mesh.normals, testing::Each(IsCloseTo(Engine::kUp)));
  grid.Draw();
  EXPECT_TRUE(Engine::Frame().commands.empty()) << "it has no material";

  grid.ClearCells();
  grid.RefreshMesh();
  EXPECT_TRUE(mesh.vertices.empty());
}

TEST_F(HexGridTest, DrawsItsMapEveryFrameWithoutPilingUpMeshes) {
  auto& render = SceneObject::Create("Grid").AddComponent<HexagonGridRender>();
  render.mapData = HexagonGridRender::ConstructHexgonGrid();
  render.transform().SetPosition({1, 2, 3});
  StepFrames(3);

  ASSERT_EQ(Engine::Frame().commands.size(), 1);
  const Engine::RecordedCommand& draw = Engine::Frame().commands.front();
  EXPECT_EQ(draw.matrix, render.transform().localToWorld());
  // 936 triangles at six to a cell make 156 cells.
  EXPECT_EQ(draw.mesh->indices.size(), 936 * 3);
  EXPECT_THAT(draw.mesh->vertices.at(13 * 7), IsCloseTo(Vec3(6.495f, 0, 3.726f)));
  // Three frames have been drawn by now, so a mesh made afresh for each frame and not released
  // would show up in this count.
  EXPECT_EQ(Engine::LiveCount<Engine::Mesh>(), 1);
  Engine::DestroyImmediate(render);
  Step();
  EXPECT_EQ(Engine::LiveCount<Engine::Mesh>(), 0);
}

TEST_F(HexGridTest, PaintsCopiesOfATemplate) {
  auto& tool = SceneObject::Create("Tool").AddComponent<HexGridSceneTool>();
  tool.PaintGrids();
  EXPECT_FALSE(tool.container);

  tool.gridTile = SceneObject::CreateTemplate("Tile");
  tool.width = tool.depth = 2;
  tool.hexGap = 1;
  tool.PaintGrids();
  const Engine::Transform& container = tool.container->transform();
  EXPECT_EQ(container.childCount(), 4);
  // The second number runs fastest: 0X0, 0X1, 1X0, 1X1, which puts 1X0 at position 2.
  EXPECT_EQ(container.Child(2).name(), "Grid_1X0");
  EXPECT_THAT(container.Find("Grid_1X1")->position(), IsCloseTo(Vec3(8.794f, 0, 5.5f)));
}

}  // namespace
}  // namespace Brask::HexagonMaps
