/*
 * Drives a grid view through a Lua data source and checks which rows and cells exist after
 * scrolling, reloading and queued loading. The script supplies the counts and heights and notes
 * its calls, so a test can compare the work that was done as well as the result. The view keeps
 * the rows that touch the viewport, takes cells from the source and gives them back to a pool when
 * their row leaves. Scroll calls take effect in the next frame, so a Step comes between them and
 * the checks. Rows and cells count from 0 in the view, but the script gets cell indexes from 1.
 */
#include "client/ui/list/grid_view.h"

#include "client/ui/list/lua/lua_grid_view_data_source.h"
#include "core/base/format.h"
#include "tests/client/ui/list/list_scene.h"

namespace Brask {
namespace {

using namespace Engine;
using testing::ElementsAre;
using UIControl::GridView;
using UIControl::GridViewCell;
using Mode = GridView::AsyncLoadMode;

// Cells and rows of the counts in Cells, Columns and Rows; the height function notes the rows that it is asked for.
constexpr const char* kGrid = R"(
  return {
    GetTotalNumberOfCells = function(self) return Cells end,
    GetNumberOfColumns = function(self) return Columns end,
    GetNumberOfRows = function(self) return Rows end,
    GetHeightForRow = function(self, row)
      Calls[#Calls + 1] = 'h' .. row
      return 50
    end,
    GetCellInGridView = function(self, index, cell) Calls[#Calls + 1] = 'fill' .. index end,
  })";

// Holds one grid at a time: view and source point to the objects of the last Build.
class GridViewTest : public ListScene {
 protected:
  // The script's functions read the three globals whenever they are called, so a test can change a
  // count later without building the grid again.
  void Build(int32_t cells, int32_t columns, int32_t rows, float viewportHeight) {
    RunLua(Format("Cells = {0} Columns = {1} Rows = {2}", cells, columns, rows));
    ScrollContainer& scroller = MakeScroller({300, viewportHeight}, kVertical);
    // The view comes before the source, whose initializer needs a reference to it.
    view = &scroller.object().AddComponent<GridView>();
    auto& script = AttachScript(scroller.object(), kGrid);
    source = &scroller.object().AddComponent<LuaGridViewDataSource>([&](LuaGridViewDataSource& data) {
      data.luaComponent = script;
      data.gridView = *view;
      data.cellTemplate = MakeTemplate<GridViewCell>({80, 40});
      data.horizontalSpacing = 5;
    });
  }

  // The active cells below the row's object.
  int32_t CellsInRow(int32_t row) const {
    // The row has to be visible, since at() fails for a missing key. Inactive children are
    // skipped, so a hidden object below the row is not counted.
    int32_t cells = 0;
    for (const SceneObject* child : view->visiableRows().at(row)->object().children()) cells += child->activeSelf();
    return cells;
  }

  GridView* view = nullptr;
  LuaGridViewDataSource* source = nullptr;
};

// Rows are 50 high and the viewport is 120, so it touches rows 0 to 2. Ten cells in three columns
// leave one cell for row 3.
TEST_F(GridViewTest, ThePartlyFilledLastRowHasOnlyItsCells) {
  Build(10, 3, 4, 120);
  view->ReloadData();
  EXPECT_EQ(TakeCalls(), "h0 h1 h2 h3 fill1 fill2 fill3 fill4 fill5 fill6 fill7 fill8 fill9");
  EXPECT_THAT(KeysOf(view->visiableRows()), ElementsAre(0, 1, 2));
  EXPECT_FLOAT_EQ(view->content().rect().height, 200);
  EXPECT_FLOAT_EQ(view->GetCellAtRowColumn(1, 2)->width(), 80);
  EXPECT_FLOAT_EQ(view->visiableRows().at(1)->preferredHeight, 50);

  // The viewport now covers 80 to 200: row 0 has left and row 3 has come in. Rows 1 and 2 stay as
  // they are, which is why the script fills just its cell 10.
  view->UpdateScrollY(80);
  Step();
  EXPECT_THAT(KeysOf(view->visibleCells()), ElementsAre(3, 4, 5, 6, 7, 8, 9));
  EXPECT_EQ(CellsInRow(3), 1);
  EXPECT_EQ(view->visiableRows().at(3)->object().name(), "RowElement3");
  EXPECT_EQ(TakeCalls(), "fill10");

  view->UpdateScrollY(0);
  Step();
  EXPECT_THAT(KeysOf(view->visiableRows()), ElementsAre(0, 1, 2));
  EXPECT_EQ(TakeCalls(), "fill1 fill2 fill3");
  // Cells and row objects only went round through the pools.
  EXPECT_EQ(source->_numInstancesCreated, 9);
  // Four different rows were shown with three row objects, because a row that leaves frees its
  // object for the one that enters.
  EXPECT_EQ(LiveCount<HorizontalLayout>(), 3);
}

TEST_F(GridViewTest, QueuedStepsBuildACellOrAWholeRowAFrame) {
  const struct {
    Mode mode;
    std::vector<size_t> cellsAfterEachFrame;
  } cases[] = {
      {Mode::OnceByCell, {1, 2, 3, 4, 5, 6, 6}},
      {Mode::OnceByRow, {3, 6, 6, 6, 6, 6, 6}},
  };
  // Both modes end with six cells, and further frames add nothing. By cell the grid grows by 1 a
  // frame, by row it grows by 3.
  for (const auto& [mode, expected] : cases) {
    Build(6, 3, 2, 300);
    view->ReloadData(false, mode);
    std::vector<size_t> cells;
    for (size_t frame = 0; frame < expected.size(); ++frame) {
      Step();
      cells.push_back(view->visibleCells().size());
    }
    EXPECT_EQ(cells, expected) << static_cast<int>(mode);
    EXPECT_FALSE(view->IsLoading());
    // The cell has been built but is still fading in, so loaded does not mean fully visible.
    EXPECT_LT(view->GetCellAtRowColumn(1, 0)->alphaGroup().alpha, 1);
    // The next case builds a grid of its own, so this one must not stay in the scene.
    DestroyImmediate(view->object());
  }
}

TEST_F(GridViewTest, RowsEnteringBelowWhileStepsArePendingTakeTheHeadsMode) {
  Build(30, 3, 10, 120);
  view->ReloadData(false, Mode::OnceByRow);
  // At 60 the viewport covers 60 to 180, which is rows 1 to 3. The scroll comes while the rows of
  // the reload are still queued.
  view->UpdateScrollY(60);
  Step();
  // Row 0 was built by the frame's step, then left the range.
  EXPECT_TRUE(view->visibleCells().empty());
  EXPECT_EQ(view->visibleRowRange(), (Halvard::Range{1, 3}));

  std::vector<size_t> cells;
  for (int frame = 0; frame < 3; ++frame) {
    Step();
    cells.push_back(view->visibleCells().size());
  }
  // The rows that came in by scrolling are queued like the others, one row of three cells a frame,
  // and not built all at once.
  EXPECT_THAT(cells, ElementsAre(3, 6, 9));

  // The viewport reaches from 110 to 230, so row 1 leaves and row 4 enters; three full rows make
  // nine cells.
  view->UpdateScrollY(110);
  Step();
  EXPECT_THAT(KeysOf(view->visiableRows()), ElementsAre(2, 3, 4));
  EXPECT_EQ(view->visibleCells().size(), 9u);
}

TEST_F(GridViewTest, AQueuedRowThatCameBackWithItsCellsIsNotBuiltTwice) {
  Build(30, 3, 10, 120);
  // With a wait of a second between queue steps, the frames of 0.01 seconds leave requests pending
  // while row 0 goes out of range and comes back.
  view->cellLoadDeltaTime = 1;
  view->ReloadData(false, Mode::OnceByRow);
  view->UpdateScrollY(60);
  Step(0.01f);
  view->UpdateScrollY(0);
  Step(0.01f);
  ASSERT_EQ(CellsInRow(0), 3);

  // The request for row 0 reaches the head of the queue now.
  Step(1);

  // Building the row a second time would put six cells below it; three, and three instances in
  // all, show that the late request was dropped.
  EXPECT_EQ(CellsInRow(0), 3);
  EXPECT_EQ(source->_numInstancesCreated, 3);
}

TEST_F(GridViewTest, ScriptsChooseTheLoadMode) {
  Build(6, 3, 2, 300);
  // The script gets the view itself, so what it does through this global is seen by the C++
  // checks.
  SetGlobal("grid", Ptr<GridView>(view));
  EXPECT_EQ(RunLua(R"(
    local Modes = Brask.xFrame.UIControl.GridView.AsyncLoadMode
    grid:ReloadData(false, Modes.OnceByCell)
    return Modes.None, Modes.OnceByRow, Modes.OnceByCell, grid:IsLoading(), grid.isEmpty)"),
            "0 1 2 true false");
  Step();
  // One frame in cell mode builds the first cell, so its neighbour is still nil. The width is a
  // float and Lua prints it as 80.0.
  EXPECT_EQ(RunLua("return grid:GetCellAtRowColumn(0, 0).width, grid:GetCellAtRowColumn(0, 1) == nil"), "80.0 true");
  EXPECT_EQ(RunLua("return Brask.xFrame.UIControl.UISwapMoveScrollView.MoveType.BySpeed"), "1");
}

TEST_F(GridViewTest, CountsThatAreNotNumbersFailTheReload) {
  Build(6, 3, 2, 300);
  RunLua("Rows = 'many'");
  // A count that cannot be read stops the reload with an error, and the value is named in the log.
  EXPECT_THROW(view->ReloadData(), DataError);
  EXPECT_THAT(TakeLog(LogLevel::Error), ElementsAre("\"many\" is not a number"));

  // A string that holds a number is accepted, and a missing column count falls back to the default
  // of 2. Two rows of two show cells 0 to 3, although the script offers six.
  RunLua("Rows = '2' Columns = nil");
  source->defaultColumnNum = 2;
  view->ReloadData();
  EXPECT_EQ(view->columnCount(), 2);
  EXPECT_THAT(KeysOf(view->visibleCells()), ElementsAre(0, 1, 2, 3));
}

TEST_F(GridViewTest, AScriptThatReloadsWhileACellIsFilledLeavesTheNewQueueWhole) {
  Build(6, 3, 2, 300);
  SetGlobal("grid", Ptr<GridView>(view));
  view->ReloadData(false, Mode::OnceByCell);
  // The first cell that is filled starts the loading over.
  RunLua(R"(
    Reload = true
    Shown = {}
    grid.onRowVisibilityChanged:AddListener(function(row, visible) Shown[#Shown + 1] = row .. tostring(visible) end)
    local fill = grid.dataSource.luaComponent.LuaModule.GetCellInGridView
    grid.dataSource.luaComponent.LuaModule.GetCellInGridView = function(self, index, cell)
      fill(self, index, cell)
      if Reload then
        Reload = false
        grid:ReloadData(false, Brask.xFrame.UIControl.GridView.AsyncLoadMode.OnceByCell)
      end
    end)");
  // Ten frames are more than the one interrupted step and the six cells of the new queue need.
  StepFrames(10);

  EXPECT_EQ(view->visibleCells().size(), 6u);
  EXPECT_FALSE(view->IsLoading());
  // Steps left over from the old queue would add cells to a row twice, so three in each row shows
  // that they are gone.
  for (int32_t row = 0; row < 2; ++row) EXPECT_EQ(CellsInRow(row), 3) << row;
  // The reload takes both rows away and each comes back once. Row 1 is reported as hidden without
  // a "true" before it, because the first loading did not get that far with the listener attached.
  EXPECT_EQ(RunLua("return table.concat(Shown, ' ')"), "0true 0false 1false 0true 1true");
}

// With no rows, moves and scrolls have to leave everything at zero. Asking for the position of a
// row is different: it throws, since there is no row to answer for.
TEST_F(GridViewTest, AnEmptyGridIgnoresMovesUntilRowsAreAppended) {
  Build(0, 3, 0, 120);
  view->ReloadData();
  view->MoveToTop();
  view->MoveToBottom(Mode::OnceByRow);
  view->MoveToRow(0);
  view->RecalculateVisibleRowsFromScratch(Mode::None);
  view->SetScrollY(100);
  view->UpdateScrollY(100);
  Step();
  EXPECT_TRUE(view->isEmpty);
  EXPECT_FLOAT_EQ(view->content().rect().height, 0);
  EXPECT_FLOAT_EQ(view->scrollY(), 0);
  EXPECT_TRUE(view->visiableRows().empty());
  EXPECT_FALSE(view->GetCellAtRowColumn(0, 0));
  EXPECT_THROW(view->GetScrollYForRow(0, true), IndexError);
  // No height was asked for and no cell was filled, so the script is left alone while the grid is
  // empty.
  EXPECT_EQ(TakeCalls(), "");

  // Appended rows measure the columns too, and show from the next scroll.
  RunLua("Cells = 5 Rows = 2");
  // Two rows of 50 make the content 100 high. No reload runs here, so this call has to work out
  // the columns that were not measured while the grid was empty.
  view->ExtendRowCount(2);
  EXPECT_FALSE(view->isEmpty);
  EXPECT_FLOAT_EQ(view->content().rect().height, 100);
  view->SetScrollY(10);
  Step();
  // Five cells in three columns: row 0 is full and row 1 has two, the last at column 1.
  EXPECT_THAT(KeysOf(view->visibleCells()), ElementsAre(0, 1, 2, 3, 4));
  EXPECT_FLOAT_EQ(view->GetCellAtRowColumn(1, 1)->width(), 80);
}

}  // namespace
}  // namespace Brask
