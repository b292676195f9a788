/*
 * Exercises the map from stored text to queries on live tiles. MapLoader turns text into a GridMap
 * and back; the grid tests mostly draw a small map with ActivateDrawnMap, which sizes it, fills
 * the tiles row by row and connects them. A tile's index is therefore z times the width in tiles
 * plus x, and the expected lists rely on that. The last group covers areas, rooms and the
 * selectors that add abilities and conditions.
 */
#include "platform/render/frame_record.h"
#include "tests/support/client/client_test.h"
#include "tests/tools/world/drawn_map.h"
#include "tools/world/map/ability_selectors.h"

namespace Brask::World::Map {
namespace {

using Engine::LogLevel;
using Engine::SceneObject;
using testing::ElementsAre;
using testing::IsEmpty;

// Keeps the order of the tiles, so the tests check the visiting order as well as the set.
std::vector<int32_t> Indices(const std::vector<Ptr<GridTile>>& tiles) {
  std::vector<int32_t> indices;
  for (const auto tile : tiles) indices.push_back(tile->tileInMapIndex);
  return indices;
}

class MapLoaderTest : public ClientTest {
 protected:
  // The saved text is compared with this one as a string, so the fields must stand in the order
  // they are written, and no value may contain a space. Width and depth 4 with tile size 2 make a
  // grid of 2 by 2, yet only the tile with index 3 is stored.
  static constexpr const char* kText =
      R"({"name":"Cave","tileSize":2.0,"gridSize":8.0,"neighbours":0,"cutCorners":false,"width":4,"depth":4,)"
      R"("bornPosition":{"x":1.0,"y":2.0,"z":3.5},"bornDirection":90.0,"bornRoomId":3,"idCounter":9,)"
      R"("areas":[{"id":3,"name":"Hall","level":2,"hasBoss":true,"grids":[{"x":4.0,"y":0.0,"z":4.0}]}],)"
      R"("events":[{"mapType":1,"id":7,"scope":{"x":2.0,"y":3.0},"processer":4,"useUnitTriggerScope":true,)"
      R"("useUnitPosition":true,"localPosition":{"x":1.0,"y":0.0,"z":1.0},"hasExtraNodes":true,"extraNodes":[],)"
      R"("units":[{"name":"Bat","volume":{"x":1.0,"y":1.0,"z":2.0},"asset":"bat",)"
      R"("localPosition":{"x":0.0,"y":4.0,"z":0.0},"direction":45.0,"offset":{"x":0.5,"y":0.0,"z":0.0},)"
      R"("scale":{"x":2.0,"y":2.0,"z":2.0},"abilities":[{"type":5}]}]}],)"
      R"("tiles":[{"nodeIndex":3,"unwalkableFlag":4,"tileInMapIndex":3,"doorDirection":2,)"
      R"("gridFlagsConnectionBits":255}]})";

  MapLoader& loader = SceneObject::Create("Map").AddComponent<MapLoader>();
};

TEST_F(MapLoaderTest, KeepsEveryStoredFieldButOnlyTheTypeOfAnAbility) {
  EXPECT_FALSE(loader.SerializeGridMap());
  loader.DeserializeGridMap(kText);
  // The text holds no position. Index 3 in a grid two tiles wide is x = 1, z = 1, and its centre
  // is 1.5 * 2 = 3.
  EXPECT_EQ(loader.currentMap->tiles.at(0).position, Vec3(3, 0, 3));
  // A real ability takes the place of the loaded one. The saved text must still show nothing but
  // its type, 5.
  loader.currentMap->events.at(0).units.at(0).abilities = {MakeShared<UnitGuard>()};

  std::string saved = loader.SerializeGridMap().value();
  EXPECT_THAT(saved, testing::StartsWith("{\n    \"name\""));
  std::erase_if(saved, [](char c) { return c == ' ' || c == '\n'; });
  EXPECT_EQ(saved, kText);
}

TEST_F(MapLoaderTest, KeepsItsMapWhenATextIsRefused) {
  loader.DeserializeGridMap(kText);
  // Each text fails in another way: broken syntax, an empty object, null, a bad tile size, a wrong
  // type, and a flag of 256, which is one more than eight bits hold. The new map must be complete
  // before it replaces the old one.
  for (const char* text : {"{", "{}", "null", R"({"tileSize":-1})", R"({"tileSize":NaN,"width":4})",
                           R"({"width":"wide"})", R"({"width":4,"tiles":[{"unwalkableFlag":256}]})"}) {
    EXPECT_THROW(loader.DeserializeGridMap(text), DataError) << text;
  }
  // Empty text and an empty path are logged, not thrown, and they too leave the map in place.
  loader.DeserializeGridMap("");
  loader.DeserializeGridMap();
  EXPECT_THAT(TakeLog(LogLevel::Info),
              ElementsAre("map config content is null", "map path is null,deserialize failed"));
  EXPECT_EQ(loader.currentMap->name, "Cave");
}

TEST_F(MapLoaderTest, LoadsTheAssetAtItsPath) {
  WriteFile("data/assets/Maps/cave.json", kText);
  StartClient();
  loader.mapPath = "Maps/cave.json";
  loader.DeserializeGridMap();
  EXPECT_EQ(MapLoader::ActiveMap()->name, "Cave");
  // A missing asset clears the map, unlike a refused text, which keeps the old one.
  loader.mapPath = "Maps/missing.json";
  loader.DeserializeGridMap();
  EXPECT_FALSE(loader.currentMap);
}

using GridMapTest = EngineTest;

TEST_F(GridMapTest, DerivesItsTileCounts) {
  // A width of 3000 is cut to 1024 tiles, and the tile grows to 3000 / 1024 = 2.9296875 to cover
  // it. A negative width counts by its size, and zero still gives one tile. 20 / 2.0000005 is just
  // under 10, so plain truncation would lose a tile.
  for (const auto& [width, size, tiles, finalSize] : {std::tuple{100, 1.f, 100, 1.f},
                                                      {3000, 1, 1024, 2.9296875f},
                                                      {-10, 3, 3, 3},
                                                      {0, 1, 1, 1},
                                                      {20, 2.0000005f, 10, 2.0000005f}}) {
    GridMap map;
    map.SetDimensions(width, 1, size);
    EXPECT_EQ(map.widthInTile, tiles) << width;
    EXPECT_EQ(map.tileSize, finalSize) << width;
    EXPECT_EQ(map.TileToWorld(3, 4), Vec3(3.5f, 0, 4.5f) * finalSize) << width;
  }
}

TEST_F(GridMapTest, NeighbourTablesFollowTheWidth) {
  GridMap map;
  EXPECT_THAT(map.neighbourOffsets, ElementsAre(0, 1, 0, -1, 1, 1, -1, -1));
  map.SetDimensions(10, 3, 1);
  // The slots are z - 1, x + 1, z + 1, x - 1, then the diagonals (+1, -1), (+1, +1), (-1, +1) and
  // (-1, -1). A slot's number is also its bit in a tile's connection flags, so changing the order
  // changes the meaning of stored maps.
  EXPECT_THAT(map.neighbourOffsets, ElementsAre(-10, 1, 10, -1, -9, 11, 9, -11));
  EXPECT_TRUE(map.transform.onlyTranslational());
  map.SetDimensions(10, 3, 2);
  EXPECT_THAT(map.neighbourOffsets, ElementsAre(-5, 1, 5, -1, -4, 6, 4, -6));
  EXPECT_FALSE(map.transform.onlyTranslational());
  // The tile size scales x and z only; the height passes through.
  EXPECT_EQ(map.transform.InverseTransform({7, 1, 3}), Vec3(3.5f, 1, 1.5f));
}

// SetDimensions has to check its input before it writes any field. The loop would catch a
// half-done change in the sizes, the tile counts, the neighbour table or the transform.
TEST_F(GridMapTest, RefusedDimensionsLeaveTheMapAsItWas) {
  GridMap map;
  map.SetDimensions(10, 3, 2);
  for (const auto& [width, depth, size] : {std::tuple{0, 0, 0.f}, {0, 0, -1.f}, {10, 3, std::nanf("")}}) {
    EXPECT_THROW(map.SetDimensions(width, depth, size), DataError) << size;
    EXPECT_EQ(std::tuple(map.width, map.depth, map.tileSize, map.unclampedSize), std::tuple(10, 3, 2.f, Vec2(10, 3)));
    EXPECT_EQ(std::tuple(map.widthInTile, map.depthInTile), std::tuple(5, 1));
    EXPECT_THAT(map.neighbourOffsets, ElementsAre(-5, 1, 5, -1, -4, 6, 4, -6));
    EXPECT_NO_THROW(map.UpdateTransform());
    EXPECT_EQ(map.TileToWorld(1, 1), Vec3(3, 0, 3));
  }
}

TEST_F(GridMapTest, FindsTilesByPosition) {
  GridMap& map = ActivateDrawnMap({"...", "#.."}, 2);
  // x = -1 is half a tile outside and still counts as column 0, whereas -2.4 is 1.2 tiles outside
  // and finds nothing. x = 6 is already column 3 of a map with columns 0 to 2.
  EXPECT_EQ(map.GetTileByPosition({-1, 0, 0.4f}), &map.tiles[0]);
  EXPECT_FALSE(map.GetTileByPosition({-2.4f, 0, 0.4f}));
  EXPECT_FALSE(map.GetTileByPosition({6, 0, 0}));
  // The position must be clamped before it becomes a tile number, since 1e30 does not fit an
  // integer. The clamped point lies on the map's edge at height 0.
  const NTInfo east = map.GetNearest({1e30f, 7, 3});
  EXPECT_EQ(east.tile, &map.tiles[5]);
  EXPECT_EQ(east.clampedPosition, Vec3(6, 0, 3));
  // Both calls arrive at the blocked tile 3. GetPositionNearestTile returns it, GetNearest does
  // not.
  EXPECT_EQ(map.GetPositionNearestTile({-9, 0, 9}), &map.tiles[3]);
  EXPECT_FALSE(map.GetNearest({-9, 0, 9}).tile);
}

TEST_F(GridMapTest, ConnectsDiagonalsByItsMode) {
  GridMap& map = ActivateDrawnMap({".#.", "#..", "..."});
  // The centre has blocked tiles above and to the left, so of the straight bits only 1 and 2 are
  // set. With corner cutting a diagonal needs one open side, which adds bits 4, 5 and 6. Without
  // it both sides must be open, and only bit 5 remains. Mode 2 gives the corner-cutting result
  // although cutCorners is off.
  for (const auto& [mode, cutCorners, bits] : {std::tuple{NumNeighbours::Four, true, 0b0000'0110},
                                               {NumNeighbours::Eight, true, 0b0111'0110},
                                               {NumNeighbours{2}, false, 0b0111'0110},
                                               {NumNeighbours::Eight, false, 0b0010'0110}}) {
    map.neighbours = mode;
    map.cutCorners = cutCorners;
    map.CalculateConnections(1, 1);
    EXPECT_EQ(map.tiles[4].gridFlagsConnectionBits, bits);
  }

  std::vector<Ptr<GridTile>> neighbours;
  map.tiles[4].GetConnections([&](GridTile& tile) { neighbours.push_back(&tile); });
  EXPECT_THAT(Indices(neighbours), ElementsAre(5, 7, 8));
  EXPECT_TRUE(map.tiles[8].ContainsConnection(map.tiles[4]));
  // Clearing works on both ends, so no neighbour keeps a link back. Other links of those
  // neighbours stay, as tile 8 to tile 5 shows.
  map.tiles[4].ClearConnections();
  for (const auto tile : neighbours) EXPECT_FALSE(tile->ContainsConnection(map.tiles[4]));
  EXPECT_TRUE(map.HasTileConnection(map.tiles[8], 0));

  // Tile 2 ends the first row, and its index plus one is tile 3 in the next row. With every bit
  // forced on, only a check of the column can refuse that step.
  map.tiles[2].SetAllConnectionInternal(0xFF);
  EXPECT_FALSE(map.GetTileConnection(map.tiles[2], 1)) << "a connection does not wrap into the next row";
}

TEST_F(GridMapTest, CollectsAClippedRegion) {
  GridMap& map = ActivateDrawnMap({"....", "....", "...."});
  // Both ends of the region are inclusive and are clipped to the map: columns 0 to 2, rows 1 to 2.
  auto list = map.GetTilesInRegion(-5, 1, 2, 9);
  EXPECT_THAT(Indices(*list), ElementsAre(4, 5, 6, 8, 9, 10));
  TileListPool::Release(list);
  EXPECT_THAT(*map.GetTilesInRegion(4, 0, 9, 9), IsEmpty());
  std::vector<Ptr<GridTile>> buffer(3);
  EXPECT_EQ(map.GetTilesInRegion({3, 1, 3, 2}, buffer), 2);
  // Four tiles do not fit the buffer of three; the call throws and does not return a partial
  // count.
  EXPECT_THROW(map.GetTilesInRegion({0, 0, 1, 1}, buffer), ArgumentError);
}

TEST_F(GridMapTest, HasNoTilesBeyondAShortArray) {
  GridMap& map = ActivateDrawnMap({"..", ".."});
  // The map still claims 2 by 2 tiles but holds only the first row. Checking the coordinates
  // against the width and depth is not enough, so each lookup must also check the array's length.
  map.tiles.resize(2);
  EXPECT_FALSE(map.GetTile(1, 1));
  EXPECT_FALSE(map.GetNearest({2, 0, 2}).tile);
  EXPECT_FALSE(map.GetTileConnection(map.tiles[0], 2));
  EXPECT_FALSE(map.tiles[0].GetNeighbourAlongDirection(2));
  EXPECT_THAT(*map.GetTilesInRegion(0, 0, 0, 0), IsEmpty());
  map.CalculateConnections(1, 1);
  // Tile 0 has no stored tile below it, so only the link to the right, bit 1, is set.
  map.CalculateConnections(0, 0);
  EXPECT_EQ(map.tiles[0].gridFlagsConnectionBits, 0b10);
}

TEST_F(GridMapTest, HoldsEachObstacleOnce) {
  GridMap map;
  const MapObstacle rock{{5, 0, 5}, Vec3(2)};
  map.AddObstacle(rock);
  map.AddObstacle(rock);
  // A point is tested without its height, while a box 99 units up is clear.
  EXPECT_TRUE(map.IsObstruct(Vec3(6, 99, 5)));
  EXPECT_FALSE(map.IsObstruct(Bounds{{5, 99, 5}, Vec3(1)}));
  // One removal is enough, which shows that the second AddObstacle stored nothing.
  map.RemoveObstacle(rock);
  EXPECT_FALSE(map.IsObstruct(Vec3(5, 0, 5)));
}

using RoomsTest = EngineTest;

TEST_F(RoomsTest, AnAreaIsItsCells) {
  ActivateDrawnMap({"."});
  const MapArea area{.grids = {{5, 1, 5}, {15, 2, 25}}};
  EXPECT_EQ(area.GetCenter(), Vec3(10, 1, 15));
  // The box only touches the first cell at x = 10 and the second at z = 20, and touching is no
  // overlap. It would overlap a single box drawn around both cells. From 9.9 on it cuts into the
  // first cell, whatever its height.
  EXPECT_FALSE(area.Intersects(Bounds::FromMinMax({10, 0, 0}, {20, 5, 20})));
  EXPECT_TRUE(area.Intersects(Bounds::FromMinMax({9.9f, 50, 0}, {20, 55, 20})));
}

TEST_F(RoomsTest, ARoomPlacesItsUnitsAndShowsItsShape) {
  auto& tool = SceneObject::Create("Room").AddComponent<RoomShapeTool>();
  tool.transform().SetPosition({100, 0, 0});
  MapRoom room;
  // The owner and the events must be in place before AfterDeserialize, which gives the units their
  // transformer.
  room.owner = tool.transform();
  room.events.emplace_back().units.emplace_back();
  room.AfterDeserialize();
  EXPECT_EQ(room.events[0].units[0].transformer->TransformPoint({1, 2, 3}), Vec3(101, 2, 3));

  Step();
  std::vector<Vec3> centres;
  for (const Engine::DebugShape& shape : Engine::Frame().shapes) centres.push_back(shape.position);
  // The default shape fills three of four cells, each ten wide and shifted by the tool's position.
  // The cell around (105, 0, 5) is left out.
  EXPECT_THAT(centres, ElementsAre(Vec3(105, 0, 15), Vec3(115, 0, 5), Vec3(115, 0, 15)));
}

TEST_F(RoomsTest, SelectorsAddEachKnownTypeOnce) {
  MapUnit unit;
  UnitSeekTarget seek;
  // The run holds a type neither selector knows, 7, and a repeated one, 1. Conditions also lack 5
  // and 6. Unknown types add nothing and log nothing; the repeated type logs one line from each
  // selector, with the same text.
  for (const int32_t type : {0, 1, 2, 3, 4, 5, 6, 7, 1}) {
    UnitAbilitySelector{unit, UnitAbilityType{type}}.Confirm();
    AbilityConditionSelector{seek, ConditionType{type}}.Confirm();
  }
  ASSERT_EQ(unit.abilities.size(), 7);
  ASSERT_EQ(seek.conditions.size(), 5);
  for (int32_t i = 0; i < 7; ++i) EXPECT_EQ(ToInt(unit.abilities[i]->type), i);
  for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(ToInt(seek.conditions[i]->type), i);
  EXPECT_EQ(TakeLog(LogLevel::Info), std::vector<std::string>(2, "单位已经有该能力了，不能重复添加相同能力"));
}

}  // namespace
}  // namespace Brask::World::Map
