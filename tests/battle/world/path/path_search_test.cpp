/*
 * Runs path searches on small text maps and compares route, cost and status with values worked out
 * by hand. The fixture is its own requester: Map builds the grid, Request fills a request that
 * points at the fixture's walker and options, Find runs it on a new engine, and the answer arrives
 * through ConsumePathResult in results. As requests hold pointers, a change to the options still
 * reaches a request built earlier. One test checks both engines against a plain relaxation on
 * random maps, and the last ones drive an engine or the service directly to check errors, budgets
 * and order.
 */
#include <gmock/gmock.h>

#include <random>

#include "battle/world/map/game_app.h"
#include "battle/world/map/load_balancer.h"
#include "battle/world/path/path_service.h"
#include "battle/world/path/path_smoother.h"
#include "battle/world/path/pathing_jump_point_search.h"
#include "tests/support/fixed_values.h"
#include "tests/support/log_capture.h"
#include "tests/support/world/test_grid.h"

namespace Brask {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

constexpr int32_t kHeapSize = 100;

// Cells have side 1 and are centred on whole numbers, so cell 1 runs from 0.5 to 1.5. The
// fractions passed in here, such as 0.25 and 1.375, are exact in binary, which lets the tests
// compare positions for equality.
Vec3Ref Point(double x, double z) { return Vec3Ref(Fx(x), 0, Fx(z)); }

// In travel order, with a star on each waypoint.
std::string Route(const Shared<PathResult>& result) {
  // The path is read without a null check, so a failed result must carry an empty path, which
  // gives an empty string.
  std::string text;
  for (int32_t i = 0; i < result->path->count(); ++i) {
    const PathNode& node = (*result->path)[i];
    text += (i == 0 ? "" : " ") + node.position->x.ToString() + "," + node.position->z.ToString() +
            (node.isWaypoint ? "*" : "");
  }
  return text;
}

class PathSearchTest : public testing::Test, public INeedPath {
 protected:
  void ConsumePathResult(const Shared<PathResult>& result) override { results.push_back(result); }

  // The last line of the drawing is row z = 0, so z grows upwards on the page. The old grid is
  // replaced, and cell pointers taken from it must not be used afterwards.
  void Map(const std::vector<std::string>& lines) { grid = GridFromMap(game, lines); }

  // Extra arguments go to the constructor of Kind. The walker and the options are passed by
  // address, so the request must not outlive the fixture.
  template <class Kind = BasicPathRequest, class... Args>
  Shared<PathRequestBase> Request(Vec3Ref from, Vec3Ref to, std::vector<Vec3Ref> via = {}, Args&&... args) {
    const Shared<PathRequestBase> request = MakeShared<Kind>(std::forward<Args>(args)...);
    request->from = from;
    request->to = to;
    request->via = via;
    request->requesterProperties = &walker;
    request->pathFinderOptions = &options;
    // A CallbackPathRequest brings its own requester and throws a StateError when it is given
    // another.
    if (!request->requester()) request->SetRequester(this);
    return request;
  }

  template <class Engine = PathingAStar>
  Shared<PathResult> Find(const Shared<PathRequestBase>& request) {
    // A new engine knows nothing of the marks that the last one left.
    if (grid) grid->cellMatrix().Apply({0, 0, INT32_MAX, INT32_MAX}, [](Ptr<Cell> cell) { cell->g = 0; });
    // The unlimited budget lets the search end within this one call, so the last entry of results
    // belongs to this request, provided that the request reports to the fixture.
    Engine(grid.get(), kHeapSize).ProcessRequest(request, INT32_MAX);
    return results.back();
  }
  Shared<PathResult> Find(Vec3Ref from, Vec3Ref to, std::vector<Vec3Ref> via = {}) {
    return Find(Request(from, to, via));
  }

  LogCapture log;
  GameApp game;
  // Null until Map is called. Find then skips the reset of the marks and hands the engine a null
  // grid, which the gridless case relies on.
  Shared<GridMap> grid;
  TestWalker walker;
  PathFinderOptions options;
  std::vector<Shared<PathResult>> results;
};

TEST_F(PathSearchTest, WalksRoundAWallCellByCellOrInStraightLegs) {
  Map({".....",  //
       "..#..",  //
       "..#..",  //
       "..#.."});
  // Smoothing would merge the cells of a straight run, and the single steps could not be seen.
  options.usePathSmoothing = false;
  const Shared<PathResult> raw = Find(Point(1, 0), Point(3, 0));
  EXPECT_EQ(Route(raw), "1,0 1,1 1,2 1,3 2,3 3,3 3,2 3,1 3,0*");
  // Eight straight steps at 10 each, plus the 1 from which a search starts counting.
  EXPECT_EQ(raw->pathCost, 81);

  options.allowCornerCutting = true;
  // Each upper corner of the wall now takes one diagonal step in place of two straight ones: 1,2
  // to 2,3 and 2,3 to 3,2.
  EXPECT_EQ(Route(Find(Point(1, 0), Point(3, 0))), "1,0 1,1 1,2 2,3 3,2 3,1 3,0*");

  options = {};
  EXPECT_EQ(Route(Find(Point(1, 0), Point(3, 0))), "1,0 1,3 3,3 3,0*");
}

// Both ways round the block take four straight steps, so the order in which neighbours are tried
// decides: up wins in the first case, right in the second. A change to that order alters these
// routes but not their cost.
TEST_F(PathSearchTest, OfEquallyGoodRoutesTheFirstNeighbourTriedWins) {
  Map({"...", ".#.", "..."});
  options.usePathSmoothing = false;

  EXPECT_EQ(Route(Find(Point(0, 1), Point(2, 1))), "0,1 0,2 1,2 2,2 2,1*");
  EXPECT_EQ(Route(Find(Point(1, 0), Point(1, 2))), "1,0 2,0 2,1 2,2 1,2*");
}

TEST_F(PathSearchTest, SmoothingSkipsTurnsButNotAcrossDearCells) {
  Map({".......", ".......", "......."});
  // Otherwise the clear line between the ends would be taken without a search, and there would be
  // nothing to smooth.
  options.optimizeUnobstructedPaths = false;
  EXPECT_EQ(Route(Find(Point(0, 0), Point(6, 2))), "0,0 6,2*");
  // Both points lie in cell 0,0. The route still begins and ends at the exact points, not at the
  // centre of the cell.
  EXPECT_EQ(Route(Find(Point(0.25, 0), Point(0, 0.25))), "0.250,0 0,0.250*");

  Map({"...", "..."});
  grid->GetCell(1, 0)->cost = 100;
  options = {};
  options.preventDiagonalMoves = true;
  // The two cells of the upper row merge into one leg, but the ends must not be joined directly,
  // as that line crosses the dear cell 1,0.
  EXPECT_EQ(Route(Find(Point(0, 0), Point(2, 0))), "0,0 0,1 2,1 2,0*");
  EXPECT_FALSE(
      PathSmoother::CanReducePath({0, 0, 0}, {2, 0, 0}, walker, grid->cellMatrix(), DefaultCellCostStrategy()));

  // The columns that the unit's radius reaches beyond the ends lie outside the line's secants, so their cost does
  // not count.
  Map({"....."});
  grid->GetCell(0, 0)->cost = grid->GetCell(4, 0)->cost = 100;
  // The unit reaches from 1.25 - 0.875 = 0.375, which is in column 0, to 3 + 0.875 = 3.875, which
  // is in column 4, and both columns are dear.
  walker.size = Fx(0.875);
  EXPECT_TRUE(
      PathSmoother::CanReducePath({Fx(1.25), 0, 0}, {3, 0, 0}, walker, grid->cellMatrix(), DefaultCellCostStrategy()));
}

TEST_F(PathSearchTest, AStraightChainKeepsTheCellBeforeItsGoalWhenItsEndsDoNotSeeEachOther) {
  // The cheap diagonal is flanked by dear cells, which the line from the off-centre start crosses.
  Map({"...", "...", "..."});
  for (const auto& [x, z] : {std::pair(0, 1), {1, 0}, {1, 2}, {2, 1}}) grid->GetCell(x, z)->cost = 100;
  // The direct line rises 0.875 per cell and reaches z = 0.5 at x of about 0.29, so it enters the
  // dear cell 0,1 before it gets to column 1. The turn at 1,1 therefore has to stay.
  EXPECT_EQ(Route(Find(Point(0, 0.25), Point(2, 2))), "0,0.250 1,1 2,2*");
  EXPECT_EQ(results.back()->pathCost, 14 + 14 + 1);

  // The start leaves the open set as the goal, having cost nothing but its own mark.
  options.optimizeUnobstructedPaths = false;
  EXPECT_EQ(Route(Find(Point(0, 0), Point(0.25, 0.25))), "0,0 0.250,0.250*");
  EXPECT_EQ(results.back()->pathCost, 1);
}

TEST_F(PathSearchTest, AStraightLineNeedsRoomForTheUnitsRadius) {
  Map({".......", ".......", "...#...", ".......", "......."});
  // The obstacle fills 2.5 to 3.5 in x and 1.5 to 2.5 in z. Along x = 2 a radius of 0.4 reaches
  // 2.4 and passes, while 0.6 reaches 2.6 and does not. Both diagonals pass its nearest corner at
  // a distance of about 0.71, which lies between the radii 0.6 and 0.8.
  const struct {
    Fixed64Vector3 from, to;
    double radius;
    bool isClear;
  } cases[] = {
      {{0, 0, 1}, {6, 0, 1}, 0.4, true},  {{0, 0, 2}, {6, 0, 2}, 0.1, false},
      {{0, 0, 1}, {6, 0, 1}, 0.6, true},  // Rows beyond the ends count only once overhung by a whole cell.
      {{0, 0, 1}, {6, 0, 1}, 1.5, false}, {{2, 0, 0}, {2, 0, 4}, 0.4, true},
      {{2, 0, 0}, {2, 0, 4}, 0.6, false}, {{0, 0, 1}, {3, 0, 4}, 0.6, true},
      {{0, 0, 1}, {3, 0, 4}, 0.8, false}, {{0, 0, 3}, {3, 0, 0}, 0.6, true},
      {{0, 0, 3}, {3, 0, 0}, 0.8, false},
  };
  const DefaultCellCostStrategy costs;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.from.ToString() + c.to.ToString() + std::to_string(c.radius));
    walker.size = Fx(c.radius);
    EXPECT_EQ(PathSmoother::CanReducePath(c.from, c.to, walker, grid->cellMatrix(), costs), c.isClear);
    // The answer must not depend on which end the line is walked from.
    EXPECT_EQ(PathSmoother::CanReducePath(c.to, c.from, walker, grid->cellMatrix(), costs), c.isClear);
  }
}

TEST_F(PathSearchTest, AClearLineEndsTheRequestEvenWithViaPointsLeft) {
  const Shared<PathResult> gridless = Find(Point(0, 0), Point(3, 1));
  EXPECT_EQ(Route(gridless), "0,0 3,1*");
  // One diagonal step at 14 and two straight ones at 10. No search ran, so the starting 1 is
  // missing.
  EXPECT_EQ(gridless->pathCost, 34);

  Map({"....."});
  const Shared<PathResult> result = Find(Point(0, 0), Point(4, 0), {Point(2, 0)});
  EXPECT_EQ(result->status, PathingStatus::Complete);
  EXPECT_EQ(Route(result), "0,0 2,0*");

  // A clear leg after a searched one: its cost replaces theirs.
  Map({".....", "..#..", "..#..", "..#.."});
  const Shared<PathResult> twoLegs = Find(Point(1, 0), Point(4, 3), {Point(3, 0)});
  EXPECT_EQ(Route(twoLegs), "1,0 1,3 3,3 3,0* 4,3*");
  EXPECT_EQ(twoLegs->pathCost, 34);
}

TEST_F(PathSearchTest, FailsOrSettlesForTheNearestCell) {
  Map({"..#.#"});
  // Cell 3 is free but cut off by the block at 2, cell 4 is itself blocked, and 9 lies beyond the
  // last column.
  const std::pair<int, PathingStatus> cases[] = {
      {3, PathingStatus::NoRouteExists}, {4, PathingStatus::DestinationBlocked}, {9, PathingStatus::EndOutsideGrid}};
  for (const auto& [x, status] : cases) {
    options.navigateToNearestIfBlocked = false;
    EXPECT_EQ(Find(Point(0, 0), Point(x, 0))->status, status);
    EXPECT_EQ(Route(results.back()), "");

    options.navigateToNearestIfBlocked = true;
    EXPECT_EQ(Route(Find(Point(0, 0), Point(x, 0))), "0,0 1,0*");
    // The request's own goal is moved to the cell that was settled for, so a caller that reads it
    // afterwards sees the new one.
    EXPECT_EQ(results.back()->originalRequest->to->x, 1);
  }
  EXPECT_EQ(Find(Point(-1, 0), Point(0, 0))->status, PathingStatus::StartOutsideGrid);
}

TEST_F(PathSearchTest, ABlockedUnitLeavesThroughAnEscapeCell) {
  Map({"......"});
  const TestObstacle self;
  // The unit stands on 1 with both its neighbours taken as well, so it can't leave by a normal
  // step. The route jumps straight to 3, the first free cell.
  for (const int32_t x : {0, 1, 2}) grid->GetCell(x, 0)->AddDynamicObstacle(self);
  options.usePathSmoothing = false;
  options.escapeCellSearchOneRound = true;

  EXPECT_EQ(Route(Find(Point(1, 0), Point(5, 0))), "1,0 3,0 4,0 5,0*");
  // The nearest free cell, 3, is two cells away from 1, which is now too far.
  options.maxEscapeCellDistanceIfOriginBlocked = 1;
  EXPECT_EQ(Find(Point(1, 0), Point(5, 0))->status, PathingStatus::NoRouteExists);
}

TEST_F(PathSearchTest, TheEndIsPulledBackFromBlockedNeighbours) {
  // The goal is adjusted on the way into a search, so the clear line from 1,1 must not answer
  // first.
  options.optimizeUnobstructedPaths = false;
  walker.size = Fixed64::Half;
  const auto end = [&](const std::vector<std::string>& map, double x, double z) {
    Map(map);
    return *Find(Point(1, 1), Point(x, z))->originalRequest->to;
  };

  // The unit would reach 1.25 + 0.5 = 1.75, past the edge at 1.5 and into the blocked cell, so x
  // goes back to the centre. It also reaches into the row above, but that cell is free and z
  // stays.
  EXPECT_EQ(end({"...", "..#", "..."}, 1.25, 1.375), *Point(1, 1.375));
  EXPECT_EQ(end({"...", "#..", ".#."}, 0.75, 0.875), *Point(1, 1));
  // Neither side neighbour is blocked, but the unit overhangs to the left and upwards at once and
  // so touches the blocked corner cell.
  EXPECT_EQ(end({"#..", "...", "..."}, 0.75, 1.375), *Point(1, 1));
  EXPECT_EQ(end({"#..", "...", "..."}, 1.25, 1.375), *Point(1.25, 1.375));
  // A unit wider than the cell reaches into every corner; the first blocked one in the order up-left, down-left,
  // up-right, down-right decides.
  walker.size = Fx(0.75);
  // Up-left decides, so the goal moves right and down by 0.25, until the left edge is at 1.25 -
  // 0.75 = 0.5, the border of the cell.
  EXPECT_EQ(end({"#..", "...", "#.."}, 1, 1), *Point(1.25, 0.75));
  EXPECT_EQ(end({"..#", "...", "#.."}, 1, 1), *Point(1.25, 1.25));
}

TEST_F(PathSearchTest, ViaPointsBecomeWaypointsAndAFailedLegLeavesAPartialResult) {
  Map({".....#."});
  options.optimizeUnobstructedPaths = false;
  EXPECT_EQ(Route(Find(Point(0, 0), Point(1, 0), {Point(4, 0)})), "0,0 4,0* 1,0*");
  // Four steps out and three back. Each leg is a search of its own and adds its own starting 1.
  EXPECT_EQ(results.back()->pathCost, 41 + 31);

  const Shared<PathResult> partial = Find(Point(0, 0), Point(1, 0), {Point(2, 0), Point(6, 0)});
  EXPECT_EQ(partial->status, PathingStatus::CompletePartial);
  EXPECT_EQ(Route(partial), "0,0 2,0*");
  // The outer result keeps the route up to the last via point reached. The inner one tells why the
  // next leg failed and lists the targets still open, the final goal included.
  EXPECT_EQ(Required(partial->innerResult).status, PathingStatus::NoRouteExists);
  EXPECT_THAT(partial->innerResult->pendingWaypoints, ElementsAre(testing::Truly([](auto p) { return p->x == 6; }),
                                                                  testing::Truly([](auto p) { return p->x == 1; })));
}

TEST_F(PathSearchTest, IntelGivesTheCostOverAVirtualNeighbourWithoutAPath) {
  Map({"..#.."});
  grid->GetCell(1, 0)->RegisterVirtualNeighbour(*grid->GetCell(3, 0));
  const Shared<PathRequestBase> request = Request(Point(0, 0), Point(4, 0));
  request->type = RequestType::IntelOnly;

  for (const Shared<PathResult>& result : {Find(request), Find<PathingJumpPointSearch>(request)}) {
    EXPECT_EQ(result->status, PathingStatus::Complete);
    // The step from 1 to 3 over the virtual neighbour costs 20 for its two cells, so the sum is 10
    // + 20 + 10 and the starting 1.
    EXPECT_EQ(result->pathCost, 41);
    EXPECT_EQ(Route(result), "");
  }
}

// The cheapest cost from the bottom left to the top right by plain relaxation, or -1. A diagonal step needs
// `minFreeSides` of the two cells beside it to be free.
int32_t CheapestCost(const std::vector<std::string>& map, int minFreeSides) {
  // The map has to be square, as this one number bounds both the lines and the columns.
  const int size = Count(map);
  const auto isFree = [&](int x, int line) {
    return x >= 0 && x < size && line >= 0 && line < size && map[line][x] != '#';
  };
  // Larger than any real cost on these maps, yet small enough that adding a step can't overflow. A
  // step from an unreached cell gives more than kFar and so lowers nothing.
  constexpr int kFar = 1 << 20;
  std::vector cost(size, std::vector(size, kFar));
  cost[size - 1][0] = 0;
  // Passes repeat until one of them lowers no cost. Costs fall and can't go below 0, so the loop
  // ends.
  for (bool changed = true; std::exchange(changed, false);) {
    for (int i = 0; i < size * size * 9; ++i) {
      // One counter covers each cell with its nine steps. With size 12, i = 1200 gives x = 133 %
      // 12 = 1 and line = 133 / 12 = 11, with dx = -1 and dz = 0.
      const int x = i / 9 % size, line = i / 9 / size, dx = i % 3 - 1, dz = i / 3 % 3 - 1;
      // For a straight step the two side cells are the cell itself and its target, both free when
      // the step is made from a reached cell, so the limit affects diagonals alone.
      const int freeSides = isFree(x + dx, line) + isFree(x, line + dz);
      if (!isFree(x + dx, line + dz) || freeSides < minFreeSides) continue;
      const int reached = cost[line][x] + (dx != 0 && dz != 0 ? 14 : 10);
      changed |= reached < cost[line + dz][x + dx];
      cost[line + dz][x + dx] = std::min(cost[line + dz][x + dx], reached);
    }
  }
  return cost[0][size - 1] == kFar ? -1 : cost[0][size - 1];
}

TEST_F(PathSearchTest, BothEnginesFindTheCheapestRouteOnRandomMaps) {
  constexpr int kSize = 12;
  // A fixed seed gives the same maps on each run, so the round number in a failure message is
  // enough to find its map again.
  std::mt19937 random(7);
  options.optimizeUnobstructedPaths = false;
  for (int round = 0; round < 120; ++round) {
    std::vector map(kSize, std::string(kSize, '.'));
    for (std::string& line : map) {
      for (char& cell : line) cell = random() % 5 == 0 ? '#' : '.';
    }
    // The bottom left and top right cells are start and goal and must be free.
    map.back().front() = map.front().back() = '.';
    Map(map);
    options.allowCornerCutting = round % 2 == 1;
    const int32_t expected = CheapestCost(map, options.allowCornerCutting ? 1 : 2);

    const Shared<PathRequestBase> request = Request(Point(0, 0), Point(kSize - 1, kSize - 1));
    // A search counts from 1, and one that fails reports 0.
    ASSERT_EQ(Find(request)->pathCost, expected + 1) << round;
    // With no route by the stricter rule there is no upper bound, as jump-point search might still
    // slip through between two corners.
    if (expected < 0) continue;
    // Where it turns, jump-point search may slip past any corner.
    const int32_t jumped = Find<PathingJumpPointSearch>(request)->pathCost;
    ASSERT_LE(jumped, expected + 1) << round;
    // With no free side required, a diagonal may pass between two blocked cells, which gives the
    // lowest cost that slipping past corners could reach.
    ASSERT_GE(jumped, CheapestCost(map, 0) + 1) << round;
  }
}

TEST_F(PathSearchTest, ErrorsBecomeFailedResultsAndLeaveTheEngineIdle) {
  Map({"..."});
  // One engine takes all three bad requests, so an error that left it running would show in the
  // next call.
  PathingJumpPointSearch engine(grid.get(), kHeapSize);
  const auto errorOf = [&](const Shared<PathRequestBase>& request) {
    EXPECT_EQ(engine.ProcessRequest(request, 10), 0);
    EXPECT_FALSE(engine.IsRunning());
    EXPECT_EQ(results.back()->status, PathingStatus::Failed);
    return results.back()->errorInfo;
  };

  EXPECT_THAT(errorOf(Request(Point(0, 0), nullptr)), HasSubstr("while processing"));
  const Shared<PathRequestBase> request = Request(Point(0, 0), Point(2, 0));
  // The request is already built, but it points at these options and sees the change.
  options.preventDiagonalMoves = true;
  EXPECT_THAT(errorOf(request), HasSubstr("Jump Point Search does not support"));
  request->pathFinderOptions = nullptr;
  EXPECT_THAT(errorOf(request), HasSubstr("The request is invalid."));
}

TEST_F(PathSearchTest, ASearchGoesOnWhereItsBudgetEndedAndReportsAFullHeap) {
  Map({".....", ".....", "....."});
  options.usePathSmoothing = false;
  // The heap has room for 5 cells, fewer than the search opens on this map, yet the route must
  // still come out right.
  PathingAStar engine(grid.get(), 5);

  // The second round uses the same engine on cells that still bear the marks of the first, and
  // must take the same number of steps.
  for (int repeat = 0; repeat < 2; ++repeat) {
    const Shared<PathRequestBase> request = Request(Point(0, 1), Point(4, 1));
    EXPECT_EQ(engine.ProcessRequest(request, 3), 3);
    EXPECT_TRUE(engine.IsRunning());
    EXPECT_EQ(engine.ProcessRequest(request, 3), 2);
    EXPECT_EQ(Route(results.back()), "0,1 1,1 2,1 3,1 4,1*");
  }
  // Both rounds fill the heap, but the warning is logged once.
  EXPECT_THAT(log.Lines(), ElementsAre(HasSubstr("a*star openset heap capacity (5) has been reached.")));
}

TEST_F(PathSearchTest, TheServiceGivesEachRequestItsOwnBudgetAndNeverInterruptsOne) {
  Map({std::string(502, '.')});
  options.usePathSmoothing = false;
  PathService service(std::make_unique<PathingAStar>(grid.get(), kHeapSize));
  // A walk to x takes x + 1 steps.
  const auto queue = [&](int x, int32_t priority) {
    service.QueueRequest(Request(Point(0, 0), Point(x, 0)), priority);
  };
  const auto finishedThisFrame = [&] {
    service.ProcessRequests();
    std::vector<std::string> lines;
    // Taking the results out leaves the list empty, so each frame reports just its own.
    for (const auto& result : std::exchange(results, {}))
      lines.push_back(result->originalRequest->to->x.ToString() + " " + ToString(result->status));
    return lines;
  };
  queue(499, 0);
  service.QueueRequest(Request<DecayingPathRequest>(Point(0, 0), Point(1, 0), {}, 0));
  queue(500, 0);
  queue(2, 0);
  queue(498, 1);

  // Higher priority goes first, and equal priorities keep their order in the queue. The walk to
  // 499 takes 500 steps and still fits into the frame after the 499 steps to 498, but the walk to
  // 500 takes 501 and is left unfinished.
  EXPECT_THAT(finishedThisFrame(), ElementsAre("498 Complete", "499 Complete", "1 Decayed"));
  queue(3, 9);
  // The walk to 500 was already under way, so it ends before the request to 3 despite that one's
  // higher priority.
  EXPECT_THAT(finishedThisFrame(), ElementsAre("500 Complete", "3 Complete", "2 Complete"));
  EXPECT_THROW(service.QueueRequest(nullptr), NullError);
}

TEST_F(PathSearchTest, ACallbackRunsLaterFromTheLoadBalancer) {
  game._loadBalanceMgr = MakeShared<LoadBalanceMgr>(game);
  const auto request = Request<CallbackPathRequest>(Point(0, 0), Point(1, 0), {}, game,
                                                    [&](const auto& result) { results.push_back(result); });
  EXPECT_THROW(request->SetRequester(this), StateError);

  PathingAStar(nullptr, kHeapSize).ProcessRequest(request, 1);
  // The engine has finished, but the callback waits in the load balancer until enough frames have
  // passed and UpdateAll runs.
  EXPECT_TRUE(results.empty());
  for (int frame = 0; frame < 4; ++frame) game._gameTime.UpdateOneFrame();
  game._loadBalanceMgr->UpdateAll();

  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(Route(results[0]), "0,0 1,0*");
}

}  // namespace
}  // namespace Brask
