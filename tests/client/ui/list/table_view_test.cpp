/*
 * Checks a vertical table that makes cells just for the rows in view and lets placeholders take
 * the room of the rest. ReloadData or a scroll picks the visible range from the planned row
 * heights and has the script fill the cells, whose answer may replace a planned height. Cells that
 * leave the range go to a pool and serve later rows. Rows count from 0 in C++ but from 1 in the
 * script.
 */
#include "client/ui/list/table_view.h"

#include <functional>

#include "client/ui/list/lua/lua_table_view_data_source.h"
#include "core/base/format.h"
#include "tests/client/ui/list/list_scene.h"

namespace Brask {
namespace {

using namespace Engine;
using Halvard::Range;
using Halvard::TableView;
using Halvard::TableViewCell;
using testing::ElementsAre;

// Rows of the height in Height, or of the template's when it is nil; a filled row may answer with Actual[row].
constexpr const char* kRows = R"(
  return {
    GetNumberOfRows = function(self) return Count end,
    GetHeightForRow = function(self, row) return Height end,
    GetCellTemplateForTableView = function(self, row) return Template end,
    GetCellInTableView = function(self, row, cell)
      Calls[#Calls + 1] = 'fill' .. row
      return Actual and Actual[row]
    end,
  })";

class TableViewTest : public ListScene {
 protected:
  // A height of 0 is not positive, so rows fall back to the template's 40. Clearing Actual keeps
  // the heights answered for one table out of the next.
  void Build(int32_t count, float height, float spacing, float viewportHeight = 300) {
    RunLua(Format("Count = {0} Height = {1} Actual = nil", count, height));
    ScrollContainer& scroller = MakeScroller({200, viewportHeight}, kVertical);
    scroller.content->object().AddComponent<VerticalLayout>().spacing = spacing;
    view = &scroller.object().AddComponent<TableView>();
    auto& script = AttachScript(scroller.object(), kRows);
    source = &scroller.object().AddComponent<LuaTableViewDataSource>([&](LuaTableViewDataSource& data) {
      data._luaBehaviour = script;
      data._tableView = *view;
      data._cellTemplate = MakeTemplate<TableViewCell>({200, 40});
    });
    SetGlobal("view", Ptr<TableView>(view));
  }

  // The row's top edge below the top of the content, as laid out.
  float TopOf(int32_t row) const { return -view->GetCellAtRow(row)->uiTransform().offsetMax().y; }
  // Child 0 takes the room of the rows above the shown ones. Index 1 is used while the content
  // holds no cells, when the other placeholder is the second child.
  SizeElement& Placeholder(int32_t index) const {
    return *view->content().Child(index).object().GetComponent<SizeElement>();
  }

  TableView* view = nullptr;
  LuaTableViewDataSource* source = nullptr;
};

TEST_F(TableViewTest, OnlyTheRowsInViewHaveCells) {
  Build(1000, 50, 10);
  view->ReloadData();
  Step();
  EXPECT_FLOAT_EQ(view->content().rect().height, 59990);
  // Range holds the first row and a count. Row 5 begins at 300, just where the viewport ends, and
  // is still shown, because row 4 ends at 290, before that edge.
  EXPECT_EQ(view->visibleRowRange(), (Range{0, 6}));
  EXPECT_EQ(TakeCalls(), "fill1 fill2 fill3 fill4 fill5 fill6");
  EXPECT_EQ(view->GetCellAtRow(0)->object().name(), "VisiableCellInstance_1");

  view->UpdateScrollY(6000);
  Step();

  EXPECT_THAT(KeysOf(view->visibleCells()), ElementsAre(100, 101, 102, 103, 104, 105));
  // Rows 0 to 99 end at 5990, and the layout's gap of 10 after the placeholder brings row 100 to
  // 6000.
  EXPECT_FLOAT_EQ(Placeholder(0).preferredHeight, 5990);
  EXPECT_FLOAT_EQ(TopOf(100), 6000);
  EXPECT_FLOAT_EQ(TopOf(105), 6300);
  EXPECT_FLOAT_EQ(view->GetCellAtRow(101)->height(), 50);
  EXPECT_EQ(source->_numInstancesCreated, 6);
  EXPECT_EQ(TakeCalls(), "fill101 fill102 fill103 fill104 fill105 fill106");
}

TEST_F(TableViewTest, AHundredThousandRowsMakeOnlyTheCellsInView) {
  // Row i ends at 50 + 60 i: the viewport from 3,000,100 to 3,000,400 meets rows 50001 to 50006.
  Build(100000, 50, 10);
  view->ReloadData();
  view->UpdateScrollY(3000000);
  Step();
  // The scroll before showed rows 50000 to 50005, so this one swaps a single row, whose cell has
  // to come from the pool.
  view->UpdateScrollY(3000100);
  Step();

  EXPECT_FLOAT_EQ(view->content().rect().height, 50 + 60 * 99999);
  EXPECT_EQ(view->visibleRowRange(), (Range{50001, 6}));
  EXPECT_FLOAT_EQ(Placeholder(0).preferredHeight, 50 + 60 * 50000);
  // The two placeholders and six cells, which went round through the pool.
  EXPECT_EQ(view->content().childCount(), 2 + 6);
  EXPECT_EQ(source->_numInstancesCreated, 6);
}

TEST_F(TableViewTest, AnEmptyViewIgnoresMovesUntilRowsAreAppended) {
  Build(0, 50, 10);
  view->ReloadData();
  view->MoveToTop();
  view->MoveToBottom(true);
  view->MoveToRow(0);
  view->RefreshVisibleRowHeight();
  view->SetScrollY(100);
  view->UpdateScrollY(100);
  Step();
  EXPECT_TRUE(view->isEmpty);
  EXPECT_FLOAT_EQ(view->content().rect().height, 0);
  EXPECT_FLOAT_EQ(Placeholder(0).preferredHeight, 0);
  EXPECT_FLOAT_EQ(Placeholder(1).preferredHeight, 0);
  EXPECT_FALSE(view->GetCellAtRow(0));
  EXPECT_EQ(TakeCalls(), "");

  RunLua("Count = 3");
  // The new rows lengthen the content at once, 3 * 50 + 2 * 10 = 170, but have their cells after
  // the next scroll and frame.
  view->ExtendRowCount(3);
  EXPECT_FALSE(view->isEmpty);
  EXPECT_FLOAT_EQ(view->content().rect().height, 170);
  EXPECT_TRUE(view->visibleCells().empty());
  view->SetScrollY(0);
  Step();
  EXPECT_THAT(KeysOf(view->visibleCells()), ElementsAre(0, 1, 2));
}

TEST_F(TableViewTest, ARowEnteringAtTheTopWithItsOwnHeightLeavesTheScreenStill) {
  // Row 9 enters at the top as the view scrolls up from 600 to 500; it is planned at 50.
  const struct {
    int actual;
    float contentHeight;
    float contentY;
  } cases[] = {{80, 1030, 530}, {50, 1000, 500}};
  for (const auto& [actual, contentHeight, contentY] : cases) {
    Build(20, 50, 0);
    view->ReloadData();
    view->UpdateScrollY(600);
    Step();
    ASSERT_EQ(view->visibleRowRange(), (Range{11, 7}));

    RunLua(Format("Actual = {{}} Actual[10] = {0}", actual));
    view->UpdateScrollY(500);
    Step();

    EXPECT_EQ(view->visibleRowRange(), (Range{9, 7}));
    EXPECT_FLOAT_EQ(view->GetCellAtRow(9)->height(), static_cast<float>(actual));
    EXPECT_FLOAT_EQ(view->content().rect().height, contentHeight);
    // Row 9 answers with 80, 30 more than planned. Moving the content by the same 30 keeps row
    // 10's top at the viewport's top; without it the shown rows would jump down. With 50 nothing
    // shifts.
    EXPECT_FLOAT_EQ(view->content().anchoredPosition.y, contentY);
    EXPECT_FLOAT_EQ(TopOf(10), contentY);
    Step();
    EXPECT_NEAR(view->scrollY(), contentY, 1e-3);
    DestroyImmediate(view->object());
  }
}

TEST_F(TableViewTest, MovesPutARowEdgeOrAnEndAtTheTopOfTheViewport) {
  // Row i ends at 50 + 60 i; the content is 1190 high and scrolls 890.
  Build(20, 50, 10);
  view->ReloadData();
  // MoveToRow's second argument picks the row's edge; left out, it works like true. True stops
  // where the row before ends: 50 + 60 * 4 = 290 for row 5. False stops at the row's own end, 50 +
  // 60 * 5 = 350. Row 19 would give 1130, which is cut to 1190 - 300 = 890.
  const struct {
    const char* move;
    std::function<void()> call;
    float scrollY;
    Range shown;
  } cases[] = {
      {"row 5 above", [&] { view->MoveToRow(5); }, 290, {4, 6}},
      {"row 5 below", [&] { view->MoveToRow(5, false, true); }, 350, {5, 6}},
      {"top", [&] { view->MoveToTop(); }, 0, {0, 6}},
      {"row 19, no further than the end", [&] { view->MoveToRow(19, true, false); }, 890, {14, 6}},
      {"top again", [&] { view->MoveToTop(true); }, 0, {0, 6}},
      {"bottom", [&] { view->MoveToBottom(); }, 890, {14, 6}},
  };
  for (const auto& [move, call, scrollY, shown] : cases) {
    call();
    // A row that ends where the viewport begins is shown too.
    EXPECT_EQ(view->scrollY(), scrollY) << move;
    EXPECT_EQ(view->visibleRowRange(), shown) << move;
    Step();
    EXPECT_NEAR(view->scrollY(), scrollY, 1e-3) << move;
  }

  // Rows 14 to 19 fill at 70 in place of 50: the bottom is found again after they are built.
  RunLua("Actual = {} for row = 15, 20 do Actual[row] = 70 end");
  // Going to the top first takes rows 14 to 19 out of view, so that the script fills them again
  // with the new heights.
  view->MoveToTop();
  view->MoveToBottom();
  EXPECT_FLOAT_EQ(view->scrollableHeight(), 890 + 6 * 20);
  EXPECT_FLOAT_EQ(view->scrollY(), 890 + 6 * 20);
}

TEST_F(TableViewTest, RemeasuredRowsResizeTheShownCellsAndTheRange) {
  Build(20, 50, 10);
  view->ReloadData();
  TakeCalls();
  RunLua("Height = 30");

  view->RefreshVisibleRowHeight();

  // Row i now ends at 30 + 40 i, so 300 falls in row 7.
  EXPECT_FLOAT_EQ(view->content().rect().height, 30 + 40 * 19);
  EXPECT_EQ(view->visibleRowRange(), (Range{0, 8}));
  EXPECT_FLOAT_EQ(view->GetCellAtRow(0)->height(), 30);
  EXPECT_FLOAT_EQ(view->GetCellAtRow(5)->height(), 30);
  // Rows 0 to 5 kept their cells and were just resized; the script fills the two that came in.
  EXPECT_EQ(TakeCalls(), "fill7 fill8");
  view->RefreshVisibleCells();
  EXPECT_EQ(TakeCalls(), "fill1 fill2 fill3 fill4 fill5 fill6 fill7 fill8");
}

TEST_F(TableViewTest, ACellWithoutAnIdentifierIsPooledUnderItsClassName) {
  Build(6, 50, 0);
  source->_cellTemplate->_identifier.clear();
  view->ReloadData();
  // Reloading with no rows sends the shown cells to the pool, where the identifier is their key.
  RunLua("Count = 0");
  view->ReloadData();

  EXPECT_FALSE(view->GetReusableCell("cell"));
  EXPECT_TRUE(view->GetReusableCell("TableViewCell"));
}

TEST_F(TableViewTest, AsynchronousRowsArriveOnePerIntervalAndFadeIn) {
  Build(10, 50, 0, 120);
  std::vector<std::string> events;
  view->onCellVisibilityChanged.Add(
      [&](int32_t row, bool visible) { events.push_back(Format("{0}{1}", row, visible)); });
  view->ReloadData(false, true);
  EXPECT_TRUE(view->IsLoading());

  std::vector<size_t> built;
  // Rows end at 50, 100 and 150, so a viewport of 120 queues three, and a step of 0.05 seconds
  // brings one of them.
  for (int frame = 0; frame < 3; ++frame) {
    Step(0.05f);
    built.push_back(view->visibleCells().size());
  }

  EXPECT_THAT(built, ElementsAre(1, 2, 3));
  EXPECT_FALSE(view->IsLoading());
  EXPECT_EQ(TakeCalls(), "fill1 fill2 fill3");
  EXPECT_THAT(events, ElementsAre("0True", "1True", "2True"));
  const float alpha = view->GetCellAtRow(2)->alphaGroup().alpha;
  EXPECT_GT(alpha, 0);
  EXPECT_LT(alpha, 1);
  StepFrames(30);
  EXPECT_FLOAT_EQ(view->GetCellAtRow(2)->alphaGroup().alpha, 1);
}

TEST_F(TableViewTest, AJumpPastTheShownRowsRebuildsAtOnceAndDropsTheQueue) {
  Build(100, 50, 0);
  std::vector<std::string> events;
  view->ReloadData(false, true);
  Step(0.05f);
  // Row 0 arrived before the listener was added, so its arrival is missing from the events.
  view->onCellVisibilityChanged.Add(
      [&](int32_t row, bool visible) { events.push_back(Format("{0}{1}", row, visible)); });

  view->UpdateScrollY(3010);
  Step(0.05f);

  EXPECT_FALSE(view->IsLoading());
  EXPECT_THAT(KeysOf(view->visibleCells()), ElementsAre(60, 61, 62, 63, 64, 65, 66));
  // The frame's update built row 1 before the refresh; the rows still queued leave the range too, each once.
  ASSERT_EQ(events.size(), 1u + 6u + 7u);
  EXPECT_THAT(std::vector(events.begin(), events.begin() + 8),
              ElementsAre("1True", "0False", "1False", "2False", "3False", "4False", "5False", "60True"));
  // The cells of rows 0 and 1 are used again, and five new ones make up the seven.
  EXPECT_EQ(source->_numInstancesCreated, 7);
}

TEST_F(TableViewTest, AReloadAtTheBottomStaysThereWhenCellsReportOtherHeights) {
  Build(20, 50, 10);
  RunLua("Actual = {} for row = 1, 20 do Actual[row] = 70 end");
  view->ReloadData(true);

  EXPECT_FLOAT_EQ(view->scrollY(), view->scrollableHeight());
  EXPECT_TRUE(view->IsInBottom());
  // Rows 14 to 19 were filled at 70 in place of 50.
  EXPECT_FLOAT_EQ(view->content().rect().height, 50 + 19 * 60 + 6 * 20);

  // Being 2 units short of the end still counts as the bottom; 3 do not.
  view->UpdateScrollY(view->scrollableHeight() - 2);
  EXPECT_TRUE(view->IsInBottom());
  view->UpdateScrollY(view->scrollableHeight() - 3);
  EXPECT_FALSE(view->IsInBottom());

  view->SetScrollY(1e6f);
  // An offset this large is held to where row 18 ends, 1310 - 80 = 1230, which is further than
  // scrollableHeight.
  EXPECT_FLOAT_EQ(view->scrollY(), view->GetScrollYForRow(19, true));
  EXPECT_FLOAT_EQ(view->GetScrollYForRow(19, false) - view->GetScrollYForRow(19, true), 80);
}

TEST_F(TableViewTest, ScriptsHearOfRowsOutOfRangeAndOfMissingTemplates) {
  Build(3, 0, 10);
  Ptr<TableViewCell> fixed = source->_cellTemplate.get();
  // Row 3 is one past the last, so the call raises an error that pcall catches. The other values
  // follow from the template's 40: row 2 ends at 3 * 40 + 2 * 10 = 140.
  EXPECT_EQ(RunLua(R"(
    view:ReloadData()
    local ok, message = pcall(view.GetScrollYForRow, view, 3, true)
    return view.visibleCells[2].height, view.visibleRowRange.count, view:GetScrollYForRow(2, false), ok,
           message:find('not in a list') ~= nil)"),
            "40.0 3 140.0 false true");

  source->_cellTemplate = nullptr;
  // The content's transform is no cell, so the script's answer counts as no template and the
  // reload raises an error. The pointer in fixed still refers to the real template, for the
  // recovery below.
  SetGlobal("Template", view->content());
  EXPECT_EQ(RunLua(R"(
    Height = 30
    local ok, message = pcall(view.ReloadData, view)
    return ok, message:find('without a cell template') ~= nil)"),
            "false true");
  SetGlobal("Template", fixed);
  RunLua("view:ReloadData(false, false)");
  EXPECT_THAT(KeysOf(view->visibleCells()), ElementsAre(0, 1, 2));
  EXPECT_FLOAT_EQ(view->content().rect().height, 30 + 40 + 40);
}

TEST_F(TableViewTest, AScriptThatJumpsAwayAsARowArrivesLeavesASoundView) {
  Build(100, 50, 0, 120);
  view->ReloadData(false, true);
  // The first row to arrive sends the view to row 50 and rebuilds it there.
  RunLua(R"(
    view.onCellVisibilityChanged:AddListener(function(row, visible)
      if row == 0 and visible then view:MoveToRow(50, true, true) end
    end))");
  // The jump runs inside the notice of row 0's arrival, while rows 1 and 2 are still queued. The
  // rebuild must drop that queue, or rows of the old range would arrive at the new place.
  Step(0.05f);
  StepFrames(2);

  // Row 49 ends where row 50 begins, so it is shown too.
  EXPECT_EQ(view->visibleRowRange(), (Range{49, 4}));
  EXPECT_THAT(KeysOf(view->visibleCells()), ElementsAre(49, 50, 51, 52));
  EXPECT_FALSE(view->IsLoading());
}

TEST_F(TableViewTest, ScriptsReadAndReplaceTheDataSource) {
  Build(3, 50, 0);
  // An object that is no data source is refused and the old one stays. Nil is accepted, and
  // reloading then fails until a source is set again.
  EXPECT_EQ(RunLua(R"(
    local source = view.dataSource
    local refused, message = pcall(function() view.dataSource = view.content end)
    local kept = view.dataSource == source
    view.dataSource = nil
    local reloaded = pcall(view.ReloadData, view)
    view.dataSource = source
    view:ReloadData()
    return refused, message:find('no data source of this list') ~= nil, kept, reloaded, view.visibleRowRange.count)"),
            "false true true false 3");
}

}  // namespace
}  // namespace Brask
