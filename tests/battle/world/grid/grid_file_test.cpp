/*
 * Checks how grid files are read, written and refused, and what a loaded grid does with its
 * heights. HandWrittenFile turns its fields into bytes in file order, so a test can change one
 * value and pass the result to Read. The remaining checks go through a saved flat grid, the
 * registered height map and the height pass over loaded cells.
 */
#include <gmock/gmock.h>

#include <filesystem>

#include "battle/world/grid/cell_construction.h"
#include "battle/world/grid/cell_matrix_data.h"
#include "battle/world/map/game_app.h"
#include "battle/world/map/game_map_services.h"
#include "tests/support/fixed_values.h"
#include "tests/support/world/test_grid.h"

namespace Brask {
namespace {

using testing::HasSubstr;
using testing::ThrowsMessage;

// A grid file written value by value, so that a test can damage any of them: two cells of 0.5 in a row, the second
// blocked, with 3 by 2 height samples of 3, 3, 5, 5, 5, 3 over an origin at height 3.
struct HandWrittenFile {
  int32_t sizeX = 2;
  Fixed64 cellSize = Fixed64::Half;
  int32_t sectionsX = 0;
  std::vector<Fixed64> heights{3, 5, 3, 0};
  // Each index is the sample at which the height of the same position begins: 3 from sample 0, 5
  // from 2 and 3 from 5. The last entry marks the end at 6, the number of samples.
  std::vector<int32_t> heightIndices{0, 2, 5, 6};
  int32_t heightEntries = 3;
  std::vector<int32_t> blocked{1};
  std::vector<int32_t> flags{0, 8};

  std::vector<uint8_t> Bytes() const {
    std::vector<uint8_t> bytes;
    const auto put = [&](auto... values) {
      (bytes.insert(bytes.end(), reinterpret_cast<uint8_t*>(&values), reinterpret_cast<uint8_t*>(&values + 1)), ...);
    };
    const auto putList = [&](const auto& list) {
      put(Count(list));
      for (const auto value : list) put(value);
    };
    // Each value is written with the width of its own type, so true takes one byte and a plain 1
    // takes four. An argument of another type would shift everything behind it.
    put(Fx(0), Fx(3), Fx(0), sizeX, 1, cellSize, Fx(0.25), true, Fx(1.5), Fx(1), sectionsX, 2, 0);
    // A centre and half extents: x runs from -0.5 to 0.5, the two cells of 0.5, and z from -0.25
    // to 0.25, the single row.
    put(Fx(0), Fx(3.25), Fx(0), Fx(0.5), Fx(1.25), Fx(0.25));
    putList(heights);
    putList(heightIndices);
    put(heightEntries);
    putList(blocked);
    putList(flags);
    return bytes;
  }
};

class GridFileTest : public testing::Test {
 protected:
  Shared<GridMap> Read(const std::vector<uint8_t>& bytes) { return GridBuilder::ReadFromData(game, bytes); }

  GameApp game;
};

TEST_F(GridFileTest, ReadsEveryValueAndWritesTheSameBytes) {
  const std::vector<uint8_t> bytes = HandWrittenFile().Bytes();

  const Shared<GridMap> grid = Read(bytes);

  const Cell& second = *grid->GetCell(1, 0);
  EXPECT_EQ(*grid->GetCell(0, 0)->position, Fixed64Vector3(Fx(-0.25), 3, 0));
  EXPECT_EQ(*second.position, Fixed64Vector3(Fx(0.25), Fx(4.5), 0)) << "sampled at 5, held at the upper boundary";
  EXPECT_TRUE(second.isPermanentlyBlocked);
  EXPECT_EQ(second.heightBlockedFrom, NeighbourPosition::Left);
  EXPECT_EQ(grid->gridSections().size(), 2u);
  EXPECT_EQ(grid->cellMatrix().SampleHeight({0, 3, 0}), 5);
  EXPECT_EQ(grid->cellMatrix().SampleHeight({1, 3, 0}), Consts::InfiniteDrop);
  EXPECT_EQ(CellMatrixData::Create(grid->cellMatrix()).Serialize(), bytes);
}

TEST_F(GridFileTest, AFlatGridSurvivesSavingAndLoading) {
  EXPECT_EQ(MakeFlatGridFile({}).size(), 557u);

  const FlatGrid flat{.sizeX = 3, .sizeZ = 2, .blocked = {RectangleXZ(Fx(-0.2), 0, 5, 5)}};
  const std::string path = testing::TempDir() + "brask_flat.grid";
  SaveFlatGrid(flat, path);
  const Shared<GridMap> grid = GridBuilder::ReadFromFile(game, path);
  // The grid has been read completely by now, and with the file gone the same path serves as the
  // missing file below.
  std::filesystem::remove(path);

  std::vector<Ptr<Cell>> blocked;
  grid->cellMatrix().GetRange(
      {0, 0, 9, 9}, [](Ptr<Cell> cell) { return cell->isPermanentlyBlocked; }, blocked);
  EXPECT_EQ(Places(blocked), "1,1 2,1");
  EXPECT_THROW(GridBuilder::ReadFromFile(game, path), DataError);
  EXPECT_THROW(SaveFlatGrid(flat, path + "/no/folder"), Error);
}

TEST_F(GridFileTest, AcceptsMissingFlagsStrayIndexesAndTrailingBytes) {
  // The entry count is not relied upon, and blocked indexes outside the two cells are skipped. As
  // index 1 is no longer listed and no flags are given, the second cell must come out open.
  std::vector<uint8_t> bytes = HandWrittenFile{.heightEntries = INT32_MAX, .blocked = {-1, 99}, .flags = {}}.Bytes();
  bytes.resize(bytes.size() + 9, 0xFF);

  const Shared<GridMap> grid = Read(bytes);

  EXPECT_TRUE(grid->GetCell(1, 0)->IsWalkableFromAllDirections(AttributeMask::All));
}

TEST_F(GridFileTest, SaysWhatIsWrongWithADamagedFile) {
  // Each case damages the file in one respect, and the message has to name that respect. An empty
  // flag list is accepted elsewhere, but a list that is too short for the cells is not.
  const std::pair<HandWrittenFile, const char*> cases[] = {
      {{.sizeX = 0}, "0 by 1 cells"},
      {{.sizeX = INT32_MAX}, "by 1 cells"},
      {{.cellSize = 0}, "cell size"},
      {{.cellSize = 100000}, "height samples"},
      {{.sectionsX = INT32_MAX}, "sections"},
      {{.heightIndices = {1, 2, 5, 6}}, "first sample"},
      {{.heightIndices = {0, 2}}, "cover every sample"},
      {{.heights = {3}}, "cover every sample"},
      {{.heights = {}, .heightIndices = {}}, "cover every sample"},
      {{.flags = {0}}, "height flags"},
  };
  for (const auto& c : cases)
    EXPECT_THAT([&] { Read(c.first.Bytes()); }, ThrowsMessage<DataError>(HasSubstr(c.second)));

  std::vector<uint8_t> bytes = HandWrittenFile().Bytes();
  // Stops short of the full length, so each proper prefix is tried, the empty one included, but
  // not the complete file.
  for (auto end = bytes.begin(); end != bytes.end(); ++end) EXPECT_THROW(Read({bytes.begin(), end}), DataError);
  // The fields before it take 77 bytes and the bounds 48, so the count fills bytes 125 to 128.
  bytes[128] = 0x7F;  // The top byte of the first count.
  EXPECT_THAT([&] { Read(bytes); }, ThrowsMessage<DataError>(HasSubstr("past the end")));
}

TEST_F(GridFileTest, ADestroyedGridIsNoLongerTheRegisteredHeightMap) {
  Shared<GridMap> grid = MakeFlatGrid(game, {});
  HeightMapManager::instance().RegisterMap(grid->cellMatrix());

  // This second grid is dropped at once, and its end must not unregister the map of the first.
  MakeFlatGrid(game, {});
  EXPECT_TRUE(HeightMapManager::instance().areHeightMapsEnabled());
  grid.reset();
  EXPECT_FALSE(HeightMapManager::instance().areHeightMapsEnabled());
}

TEST_F(GridFileTest, TheHeightPassLetsUnitsDropFurtherThanTheyClimb) {
  const Shared<GridMap> grid =
      Read(HandWrittenFile{.heights = {3, Fx(3.75), 0}, .heightIndices = {0, 2, 6}, .flags = {}}.Bytes());

  GameMapServices::cellConstruction.heightSettingsProvider->AssignHeightSettings(grid->cellMatrix(), {0, 0, 1, 0});

  // The flag belongs to the cell being entered. The right cell lies 0.75 higher, too much to climb
  // from the left, while the way down into the left cell stays open.
  EXPECT_EQ(grid->GetCell(0, 0)->heightBlockedFrom, NeighbourPosition::None);
  EXPECT_EQ(grid->GetCell(1, 0)->heightBlockedFrom, NeighbourPosition::Left);
}

}  // namespace
}  // namespace Brask
