/*
 * Covers the hexagon map from cell arithmetic up to its file format. The first tests convert
 * between cells and world points, tie events to the life of a map and resize a terrain. The file
 * tests write bytes to disk, let the launcher read them and compare the resulting data, or the
 * bytes it writes back. The last ones deal with shared state: the launcher instance and the camps
 * of the current map.
 */
#include "core/base/error.h"
#include "platform/scene/scene_object.h"
#include "tests/support/platform/engine_test.h"
#include "tools/hexmap/map_launcher.h"
#include "tools/hexmap/terrain.h"

namespace Brask::HexagonMaps {
namespace {

using Engine::LogLevel;
using testing::ElementsAre;

TEST(HexagonMapTest, ConvertsBetweenCellsAndTheWorld) {
  // The map takes its radius in thousandths and the terrain in whole units, so 1000 and 1.f
  // describe the same cells and must give the same answers.
  HexagonMap map(2, 2, 1000, 0);
  const HexagonTerrain terrain(MakeShared<TerrainData>(2, 2, 1.f, 0.f));
  // For radius 1 a column is 1.732 wide and a row 1.5 deep, and an odd row is shifted by half a
  // column. Cell (0, 0, 1) thus lies at x 0.866 and z 1.5.
  for (const auto& [cell, world] :
       {std::pair{Vec3(1, 0, 0), Vec3(1.732f, 0, 0)}, {{0, 0, 1}, {0.866f, 0, 1.5f}}, {{1000, 0, 2}, {1732, 0, 3}}}) {
    // Adding 0.9 to each coordinate must not change the result, since fractions of a cell are cut
    // off and not rounded.
    EXPECT_THAT(map.TransformPoint(cell + Vec3(0.9f)), IsCloseTo(world));
    EXPECT_EQ(map.InverseTransformPoint(world), cell);
    EXPECT_EQ(terrain.InverseTransformPoint(world), cell);
  }
  // Row -1 shifts to the left, giving x -0.866, and the height of 5 is ignored.
  EXPECT_THAT(terrain.TransformPoint(0, 5, -1), IsCloseTo(Vec3(-0.866f, 0, -1.5f)));
  // 1.2 / 1.732 is 0.69, which rounds to column 1. Taking off the half-column shift first would
  // leave 0.19 and give column 0.
  EXPECT_EQ(map.InverseTransformPoint({1.2f, 0, -1.5f}), Vec3(1, 0, -1)) << "a negative odd row counts as even";
  // 3.75 / 1.5 is exactly 2.5.
  EXPECT_EQ(map.InverseTransformPoint({0, 0, 3.75f}), Vec3(0, 0, 2)) << "a half goes to the even row";

  map.hMapData->CellInterval = 500;
  map.hMapData->WorldX = map.hMapData->WorldY = 10000;
  map.initialMapCoord();
  // x is 10 for the centre, 1.5 columns of 1.732 and one interval of 0.5, together 13.098. z is
  // 1.5 plus 0.5, and y comes from WorldY.
  EXPECT_THAT(map.TransformPoint({1, 0, 1}), IsCloseTo(Vec3(13.098f, 10, 2)));
  EXPECT_EQ(map.InverseTransformPoint({1.732f, 0, 0}), Vec3(1, 0, 0)) << "the way back ignores centre and interval";
  // The index is z times the width plus x, here 1 * 2 + 0. Four cells use indices 0 to 3, so index
  // 4 has none.
  EXPECT_EQ(map.GetHCellAt(0, 1).ToString(), "cell--- x:0 , z:1 ,index:2");
  EXPECT_FALSE(map.GetHCellAtIndex(4));
}

TEST(HexagonMapTest, PlacesItsEventsForAsLongAsItLives) {
  const auto data = MakeShared<HMapData>(1, 1, 1000, 0, 0);
  // The reference points into the vectors held by the data, so it stays good only while neither of
  // them grows.
  const auto& unit = data->events.emplace_back().units.emplace_back();
  auto map = MakeShared<HexagonMap>(data);
  map->AfterDeserialize();
  // The cells belong to the shared data, so the pointer outlives this temporary map. Its
  // destruction must also leave alone the transformer that the other map has set.
  EXPECT_EQ(HexagonMap(data).GetHCellAtIndex(0), &data->CellArray[0]);
  EXPECT_EQ(unit.transformer, map.get());
  map.reset();
  EXPECT_FALSE(unit.transformer);
}

TEST(HexagonTerrainTest, ResizingKeepsEveryNodeInItsPlace) {
  TerrainData terrain(3, 2, 1, 0);
  const auto nodeAt = [&](int32_t x, int32_t z) {
    // The index is worked out with the width of the moment: (1, 1) is 4 at width 3 and has to
    // become 3 at width 2.
    return MakeShared<NodeData>(NodeData{.nodeX = x, .nodeZ = z, .NodeIndex = terrain.GetCellIndex(x, z)});
  };
  terrain.AddOrReplaceTerrainNode(nodeAt(1, 1));
  terrain.AddOrReplaceTerrainNode(nodeAt(2, 0));
  const auto tree = nodeAt(1, 1);
  const auto rock = nodeAt(1, 1);
  terrain.AddDecoration(tree);
  terrain.AddDecoration(rock);

  // A negative height changes nothing: the four cells counted below are the new width of 2 times
  // the old height of 2.
  terrain.SetHeight(-1);
  terrain.SetWidth(2);
  EXPECT_THROW(terrain.RefreshSize(-1, 0), DataError);

  EXPECT_EQ(terrain.CellCount(), 4);
  // Node (2, 0) had index 2 and fell off with the third column. At width 2 the same index means
  // cell (0, 1), which never had a node.
  EXPECT_FALSE(terrain.GetTerrainNodeDataAt(2));
  EXPECT_EQ(terrain.GetTerrainNodeDataAt(Vec3(1.9f, 0, 1.9f))->NodeIndex, 3);
  terrain.RemoveDecoration(tree);
  // Tree and rock hold equal values, so only the comparison of pointers shows which one is left.
  EXPECT_EQ(terrain.GetFirstDecorationNodeData(3), rock);
  terrain.RemoveDecoration(rock);
  EXPECT_FALSE(terrain.GetFirstDecorationNodeData(3));
}

class HexMapFileTest : public EngineTest {
 protected:
  HexMapFileTest() { launcher.mapLoader.emplace("a.map"); }

  // Version 9, id 7, at (-1, 2, 3) with radius 2500, interval 4 and angle 5.
  static std::string File(int32_t width, int32_t height, int32_t records, const std::string& rest = {}) {
    // The header is a two-byte version and ten four-byte numbers, 42 bytes in all, each with its
    // lowest byte first whatever the byte order of the machine.
    std::string file{9, 0};
    for (const int32_t number : {7, width, height, -1, 2, 3, 2500, 4, 5, records}) {
      for (int shift = 0; shift < 32; shift += 8) file += static_cast<char>(number >> shift);
    }
    return file + rest;
  }

  void Load(const std::string& file) {
    WriteFile("data/a.map", file);
    launcher.DeserializeMap();
  }

  HexMapLauncher& launcher = Engine::SceneObject::Create("Tool").AddComponent<HexMapLauncher>();
  // Seven bytes to a cell, low byte first: 5, then FE FF for -2, then 0 and 1 for 256, and one
  // byte each for the last two values. The last of the 16-bit values needs its high byte to be
  // read correctly.
  const std::string record{5, 0, '\xFE', '\xFF', 0, 1, 1};
};

TEST_F(HexMapFileTest, ReadsAndWritesTheFormat) {
  // One record for two cells leaves the second with its default values, and bytes after the last
  // record are ignored.
  Load(File(2, 1, 1, record + "extra"));
  const HMapData& data = *launcher.hexMap->hMapData;
  EXPECT_EQ(launcher.mapSerializer.mapVersion, 9);
  EXPECT_THAT((std::array{data.ID, data.WorldX, data.WorldY, data.WorldZ, data.CellRadius, data.CellInterval,
                          data.CellAxisAngle}),
              ElementsAre(7, -1, 2, 3, 2500, 4, 5));
  EXPECT_THAT(data.CellArray, ElementsAre(HCellData{5, -2, 256, HCellData::Block, 0}, HCellData{1, 0, 0, 0, 1}));

  launcher.SerializeMap();
  // Writing puts out a record for both cells, defaults included, and sets the version to 1 even
  // though 9 was read.
  EXPECT_EQ(ReadFile("data/a.map"), File(2, 1, 2, record + std::string{1, 0, 0, 0, 0, 0, 0}).replace(0, 1, "\1"));
}

TEST_F(HexMapFileTest, RefusesADamagedFileAndKeepsTheMap) {
  // A huge width is accepted when the height is 0, because there are no cells to hold. This map is
  // the one that has to survive the failures below.
  Load(File(INT32_MAX, 0, 0));
  const auto loaded = launcher.hexMap;
  // 41 bytes is one short of the header. -1 by -1 has a positive product, and 65536 by 65536 is
  // 2^32, which would wrap to 0 in 32 bits. The last two give more records than cells, and a
  // second record of five bytes instead of seven.
  for (const std::string& file :
       {std::string(), File(1, 1, 0).substr(0, 41), File(-1, -1, 0), File(65536, 65536, 0), File(2049, 2048, 0),
        File(1, 1, -1), File(1, 1, 2, record + record), File(2, 1, 2, record + "short")}) {
    EXPECT_THROW(Load(file), DataError);
  }
  EXPECT_EQ(launcher.hexMap, loaded);
}

TEST_F(HexMapFileTest, AMissingFileFallsBackOnTheLastRead) {
  launcher.DeserializeMap();
  EXPECT_THAT(TakeLog(LogLevel::Warning), ElementsAre("file " + root() + "/data/a.map is not exist"));
  EXPECT_THAT(TakeLog(LogLevel::Info), ElementsAre("load map failed"));

  Load(File(3, 1, 0));
  // With the map dropped and the path pointing nowhere, the three cells can only come from what
  // was read before.
  launcher.hexMap.reset();
  launcher.mapLoader->filePath = "gone.map";
  launcher.DeserializeMap();
  EXPECT_EQ(launcher.hexMap->hMapData->CellCount(), 3);
}

TEST_F(HexMapFileTest, TheFirstLiveLauncherIsTheInstance) {
  launcher.object().AddComponent<HexMapLauncher>();
  EXPECT_EQ(HexMapLauncher::Instance(), &launcher);
  Engine::DestroyImmediate(launcher);
  // The launcher added second does not move up when the first goes; the place is taken by the next
  // one added while it is empty.
  const auto& third = launcher.object().AddComponent<HexMapLauncher>();
  EXPECT_EQ(HexMapLauncher::Instance(), &third);
}

using CampTest = EngineTest;

TEST_F(CampTest, OffersTheCampsOfTheCurrentMap) {
  EXPECT_TRUE(RelationCamp::GetCandidates().empty());
  CampData::mapData() = MakeShared<HMapData>();
  // The second camp names no type and is offered with the default of 1.
  CampData::mapData()->camps = {{.campType = 4, .desc = "Wolves"}, {.desc = "Guards"}};
  CampData::RefreshCandidateCamps();
  EXPECT_EQ(RelationCamp::GetCandidates(), (CampCandidates{{"Wolves", 4}, {"Guards", 1}}));
}

}  // namespace
}  // namespace Brask::HexagonMaps
