/*
 * Checks the grid's lookups and searches: positions to cells, boxes to cells, neighbours, nearest
 * walkable cells, borders, change stamps and evaluators. Grids come either from Square, an open
 * field of ten by ten cells, or from text maps whose first string is the row with the highest z
 * and whose cells are centred on whole coordinates. Places turns the cells found into "x,z" text
 * in the order they were delivered, so many expectations fix the order of a search as well as its
 * result.
 */
#include "battle/world/grid/grid_map.h"

#include <gmock/gmock.h>

#include "battle/world/grid/geometry_extensions.h"
#include "battle/world/grid/grid_evaluators.h"
#include "battle/world/map/game_app.h"
#include "tests/support/fixed_values.h"
#include "tests/support/world/test_grid.h"

namespace Brask {
namespace {

using testing::ElementsAre;

class GridMapTest : public testing::Test {
 protected:
  // From -10 to 10 on both axes; its sections span -10 to 2 and -2 to 10.
  Shared<GridMap> Square(Fixed64Vector3 origin = {}) { return MakeFlatGrid(game, {.cellSize = 2, .origin = origin}); }

  GameApp game;
  TestWalker walker;
};

TEST_F(GridMapTest, MapsPositionsToCells) {
  // x = 10 works out as column (10 + 10) / 2 = 10, one past the last. On the border it is brought
  // back to 9, but at height 20 that happens only with adjusting. Inside the grid the height does
  // not matter. Just left of the border, -10.001 must not be rounded up into column 0.
  const struct {
    Fixed64Vector3 position;
    const char* cell;
    const char* adjusted;
  } cases[] = {
      {{-10, 0, -10}, "0,0", "0,0"}, {{10, 0, 0}, "9,5", "9,5"},     {{10, 20, 0}, "-", "9,5"},
      {{9, 20, 0}, "9,5", "9,5"},    {{Fx(10.5), 0, 0}, "-", "9,5"}, {{Fx(-10.001), 0, 0}, "-", "0,5"},
  };
  const Shared<GridMap> grid = Square();
  for (const auto& c : cases) {
    EXPECT_EQ(Places(grid->GetCell(c.position)), c.cell) << c.position.ToString();
    EXPECT_EQ(Places(grid->GetCell(c.position, true)), c.adjusted) << c.position.ToString();
  }
}

TEST_F(GridMapTest, ABoxCoversTheCellsItOverlapsOrWhoseCentresItReaches) {
  const Shared<GridMap> grid = Square();
  const auto range = [&](Fixed64 radius, bool requireCenter) {
    std::vector<Ptr<Cell>> cells;
    grid->GetCellRange({0, 0, 0}, radius, radius, requireCenter, cells);
    return Places(cells);
  };

  // The four middle centres lie at 1 and -1 on both axes, so a radius of 1 just reaches them and
  // 0.9 does not.
  EXPECT_EQ(range(1, true), "4,4 4,5 5,4 5,5");
  EXPECT_EQ(range(Fx(0.9), true), "");
  EXPECT_EQ(range(Fx(0.9), false), "4,4 4,5 5,4 5,5");
  // The box ends exactly where columns 3 and 6 begin, and touching an edge is not overlapping.
  EXPECT_EQ(range(2, false), "4,4 4,5 5,4 5,5");
}

TEST_F(GridMapTest, ObstaclesBlockAUnitOnlyWhenTheyBlockAllItsBits) {
  const Shared<GridMap> grid = GridFromMap(game, {".#"});
  Cell& cell = *grid->GetCell(0, 0);
  const TestObstacle sparesOne(1), sparesTwo(2);

  EXPECT_TRUE(cell.AddDynamicObstacle(sparesOne));
  EXPECT_FALSE(cell.AddDynamicObstacle(sparesOne));
  // A unit with bits 1 and 2 passes because bit 1 is spared. A unit without bits has nothing that
  // could be spared, so one obstacle is enough to stop it.
  EXPECT_TRUE(cell.IsWalkable(1) && cell.IsWalkable(3));
  EXPECT_FALSE(cell.IsWalkable(2) || cell.IsWalkable(AttributeMask::None));

  EXPECT_TRUE(cell.AddDynamicObstacle(sparesTwo));
  EXPECT_FALSE(GeometryExtensions::IsWalkableToAny(cell));

  EXPECT_TRUE(cell.RemoveDynamicObstacle(sparesOne) && cell.RemoveDynamicObstacle(sparesTwo));
  EXPECT_TRUE(GeometryExtensions::IsWalkableToAll(cell));
  // The cell is blocked permanently and takes no dynamic obstacle.
  EXPECT_FALSE(grid->GetCell(1, 0)->AddDynamicObstacle(sparesOne));
}

TEST_F(GridMapTest, NeighboursComeInAFixedOrder) {
  const Shared<GridMap> grid = GridFromMap(game, {"...", "..#", "..."});
  const auto walkable = [&](bool cutCorners, bool straightOnly) {
    CellArray cells;
    grid->GetCell(1, 1)->GetWalkableNeighbours(cells, walker.side, cutCorners, straightOnly);
    return Places(cells);
  };
  const auto ring = [&](int32_t x, int32_t z, int32_t distance) {
    CellArray cells;
    grid->GetConcentricNeighbours(*grid->GetCell(x, z), distance, cells);
    return Places(cells);
  };

  EXPECT_EQ(walkable(false, true), "1,2 1,0 0,1");
  // The diagonals 2,2 and 2,0 are missing because reaching them would cut the corner of the
  // blocked cell 2,1.
  EXPECT_EQ(walkable(false, false), "1,2 1,0 0,1 0,0 0,2");
  EXPECT_EQ(walkable(true, false), "1,2 1,0 0,1 2,2 2,0 0,0 0,2");
  // Going up enters 1,2 from below, so this flag closes it. Going down enters 1,0 from above, so
  // the same flag there changes nothing.
  grid->GetCell(1, 2)->heightBlockedFrom = NeighbourPosition::Bottom;
  grid->GetCell(1, 0)->heightBlockedFrom = NeighbourPosition::Bottom;
  EXPECT_EQ(walkable(false, true), "1,0 0,1");

  EXPECT_EQ(ring(1, 1, 1), "0,0 0,2 1,0 1,2 2,0 2,2 0,1 2,1");
  EXPECT_EQ(ring(0, 0, 1), "0,1 1,1 1,0");
  EXPECT_EQ(ring(1, 1, 2), "");
}

TEST_F(GridMapTest, NearestWalkableCellLooksThroughOneRingOrAll) {
  const Shared<GridMap> grid = GridFromMap(game, {"#.##.", "####.", "#.##."});
  const auto nearest = [&](Fixed64Vector3 position, int32_t rings, bool oneRound) {
    return Places(
        GeometryExtensions::GetNearestWalkableCell(*grid, position, {9, 0, 1}, false, rings, oneRound, walker));
  };

  // One round stops at the first ring with a walkable cell. There 1,0 and 1,2 are equally far from
  // the goal at (9, 1), and the ring delivers 1,0 first. Without that limit the search goes on and
  // finds 4,1, which is nearer to the goal.
  EXPECT_EQ(nearest({1, 0, 1}, 10, true), "1,0");
  EXPECT_EQ(nearest({1, 0, 1}, 10, false), "4,1");
  EXPECT_EQ(nearest({1, 0, 1}, 0, false), "-");
  EXPECT_EQ(nearest({1, 0, 2}, 10, false), "1,2");
  EXPECT_EQ(nearest({-1, 0, 0}, 10, false), "-");
}

TEST_F(GridMapTest, PerimeterSearchMovesThePositionAndAlternatesAlongTheBorder) {
  const Shared<GridMap> grid = GridFromMap(game, {".#.", "#.#", "#..", "###"});
  const auto nearest = [&](Fixed64Vector3 position, Fixed64Vector3 side) {
    return Places(grid->GetNearestWalkablePerimeterCell(position, side, walker, true));
  };

  // The search starts at the blocked 2,2 and tries the higher side before the lower, so 2,3 wins
  // over 2,1, which is just as near.
  EXPECT_EQ(nearest({9, 0, 2}, {1, 0, 0}), "2,3");
  EXPECT_EQ(nearest({1, 0, -7}, {-1, 0, 0}), "0,3");
  EXPECT_EQ(nearest({1, 0, 0}, {0, 0, 1}), "2,3");
  EXPECT_EQ(nearest({1, 0, 3}, {0, 0, -1}), "-");
  EXPECT_EQ(grid->left().edge, Fx(-0.5));
  // The grid spans x from -0.5 to 2.5 and z from -0.5 to 3.5. Outside corners lie half a cell
  // beyond both edges, inside corners half a cell within them.
  EXPECT_EQ(grid->left().outsideCornerOne, Fixed64Vector3(-1, 0, 4));
  EXPECT_EQ(grid->top().insideCornerOne, Fixed64Vector3(2, 0, 3));
}

TEST_F(GridMapTest, TouchedCellsStampTheSectionsOfAnOddRectangle) {
  game._gameTime.UpdateOneFrame();
  const auto stamped = [&](MatrixBounds cells) {
    // A fresh grid for each rectangle keeps the stamps of one call out of the next.
    const Shared<GridMap> grid = Square();
    grid->TouchSections(cells);
    std::vector<bool> flags;
    for (const GridSection& section : grid->gridSections())
      flags.push_back(section.lastChanged == game._gameTime.GetTimeFixed());
    return flags;
  };

  EXPECT_THAT(stamped({1, 1, 1, 1}), ElementsAre(true, false, false, false));
  EXPECT_THAT(stamped({3, 1, 3, 9}), ElementsAre(true, false, true, false));
  EXPECT_THAT(stamped({1, 0, 9, 9}), ElementsAre(false, false, false, false));
}

TEST_F(GridMapTest, AskingForChangesMovesThePositionToTheOriginsHeight) {
  const Shared<GridMap> grid = Square({0, 3, 0});
  grid->TouchSections(Fixed64Vector3(-5, 0, -5));
  Fixed64Vector3 near(1, 0, 1), far(5, 0, 5);

  // No frame has run, so the stamp is time 0, and a change at exactly the asked time counts. The
  // sections overlap between -2 and 2, so (1, 1) shares the touched section while (5, 5) does not.
  EXPECT_TRUE(grid->HasSectionsChangedSince(near, 0));
  EXPECT_FALSE(grid->HasSectionsChangedSince(near, Raw(1)));
  EXPECT_FALSE(grid->HasSectionsChangedSince(far, 0));
  EXPECT_EQ(far, Fixed64Vector3(5, 3, 5));
}

TEST_F(GridMapTest, EvaluatorsSpreadRoundDiscardedCells) {
  const Shared<GridMap> grid = GridFromMap(game, {"...", ".#.", ".#."});
  const CellTest blocked = [](const Cell& cell) { return cell.isPermanentlyBlocked; };
  const CellTest any = [](const Cell&) { return true; };
  const CellTest right = [](const Cell& cell) { return cell.matrixPosX == 2; };
  GridEvaluatorClosestMatch closest(4);
  GridEvaluatorQueueBased breadthFirst(4);

  EXPECT_EQ(Places(closest.ClosestMatch(*grid, {0, 0, 0}, any, blocked)), "0,0");
  EXPECT_EQ(Places(closest.ClosestMatch(*grid, {0, 0, 0}, right, blocked)), "2,2");
  // The closest-match search discards a cell before testing it, so a blocked cell can never match
  // here. The breadth-first search tests first and therefore returns 1,0. It also passes over its
  // starting cell, hence 0,1 above.
  EXPECT_EQ(Places(closest.ClosestMatch(*grid, {0, 0, 0}, blocked, blocked)), "-");
  EXPECT_EQ(Places(breadthFirst.BestMatch(*grid, {0, 0, 0}, any, blocked)), "0,1");
  EXPECT_EQ(Places(breadthFirst.BestMatch(*grid, {0, 0, 0}, right, blocked)), "2,1");
  EXPECT_EQ(Places(breadthFirst.BestMatch(*grid, {0, 0, 0}, blocked, blocked)), "1,0");
}

TEST_F(GridMapTest, EdgeStripsAndPerpendicularOffsets) {
  const Shared<GridMap> grid = Square();

  const Fixed64Bounds edge = GeometryExtensions::GetEdge(*grid, NeighbourPosition::Left, 2);
  EXPECT_EQ(edge.min(), Fixed64Vector3(-10, 0, -10));
  EXPECT_EQ(edge.max(), Fixed64Vector3(-8, Raw(0x199999A0), 10));
  // A strip runs along one side, so a corner is refused.
  EXPECT_THROW(GeometryExtensions::GetEdge(*grid, NeighbourPosition::TopLeft, 2), ArgumentError);

  // Divided by the root of two on each axis, the diagonal offset keeps the same length of 0.5 as
  // the straight one.
  const Fixed64 m = Fixed64::Half / Consts::SquareRootTwo;
  EXPECT_EQ(HeightSettingsProviderBase::GetPerpendicularOffsets(grid->cellMatrix(), 1, 0)[1],
            Fixed64Vector3(0, 0, Fx(0.5)));
  EXPECT_THAT(HeightSettingsProviderBase::GetPerpendicularOffsets(grid->cellMatrix(), 1, 1),
              ElementsAre(Fixed64Vector3(), Fixed64Vector3(-m, 0, m), Fixed64Vector3(m, 0, -m)));
}

}  // namespace
}  // namespace Brask
