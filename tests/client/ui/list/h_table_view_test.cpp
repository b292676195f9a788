/*
 * Drives a horizontal table through a Lua data source and checks which columns get cells, where
 * those lie and how far the content scrolls. Build wires scroller, view, script and data source
 * together but loads nothing, so a test calls ReloadData first, and Step before it reads what the
 * layout placed. The script notes its fills in the global Calls, which TakeCalls reads and
 * empties. Columns count from 0 in C++ and from 1 in Lua.
 */
#include "client/ui/list/h_table_view.h"

#include "client/ui/list/lua/lua_h_table_view_data_source.h"
#include "core/base/format.h"
#include "tests/client/ui/list/list_scene.h"

namespace Brask {
namespace {

using namespace Engine;
using testing::ElementsAre;
using UIControl::HTableView;
using UIControl::HTableViewCell;

// Columns of the template's width, or of Widths[column] where that is set.
constexpr const char* kColumns = R"(
  return {
    GetNumberOfColumns = function(self) return Count end,
    GetWidthForColumn = function(self, column) return Widths[column] end,
    GetCellInTableView = function(self, column, cell) Calls[#Calls + 1] = 'fill' .. column end,
  })";

class HTableViewTest : public ListScene {
 protected:
  void Build(int32_t count) {
    // The doubled braces come out as an empty table, so each width lookup gives nil and the
    // template's 100 applies.
    RunLua(Format("Count = {0} Widths = {{}}", count));
    ScrollContainer& scroller = MakeScroller({250, 80}, kHorizontal);
    view = &scroller.object().AddComponent<HTableView>();
    auto& script = AttachScript(scroller.object(), kColumns);
    scroller.object().AddComponent<LuaHTableViewDataSource>([&](LuaHTableViewDataSource& data) {
      data.luaComponent = script;
      data.tableView = *view;
      data.cellTemplate = MakeTemplate<HTableViewCell>({100, 80});
    });
  }

  HTableView* view = nullptr;
};

TEST_F(HTableViewTest, OneColumnMoreThanShownIsBuiltAndDragsScroll) {
  Build(5);
  view->ReloadData();
  Step();
  EXPECT_FLOAT_EQ(view->content().rect().width, 500);
  EXPECT_THAT(KeysOf(view->visibleCells()), ElementsAre(0, 1, 2, 3));
  EXPECT_EQ(TakeCalls(), "fill1 fill2 fill3 fill4");
  EXPECT_FLOAT_EQ(view->GetCellAtColumn(3)->uiTransform().offsetMin().x, 300);

  Drag(kMiddle, kMiddle - Vec2(120, 0));
  Step();

  EXPECT_NEAR(view->scrollX(), 120, 1e-3);
  EXPECT_THAT(KeysOf(view->visibleCells()), ElementsAre(1, 2, 3, 4));
  // Child 0 stands in for column 0, which lost its cell, and keeps the other columns from sliding
  // left.
  EXPECT_FLOAT_EQ(view->content().Child(0).object().GetComponent<SizeElement>()->preferredWidth, 100);
}

TEST_F(HTableViewTest, AnEmptyReloadLeavesNothingToScroll) {
  Build(0);
  view->ReloadData();
  view->UpdateScrollX(50);
  view->MoveToRight();
  view->MoveToColumn(0);
  Step();
  EXPECT_TRUE(view->isEmpty);
  EXPECT_FLOAT_EQ(view->content().rect().width, 0);
  EXPECT_FLOAT_EQ(view->scrollX(), 0);
  EXPECT_TRUE(view->visibleCells().empty());
  EXPECT_EQ(TakeCalls(), "");
}

TEST_F(HTableViewTest, AChangedColumnWidthMovesTheColumnsAfterIt) {
  Build(8);
  view->ReloadData();
  RunLua("Widths[2] = 160 Widths[7] = 40");
  view->NotifyCellDimensionsChanged(1);
  view->NotifyCellDimensionsChanged(6);
  // Widths[2] is column 1 and grows by 60; Widths[7] is column 6 and shrinks by 60.
  EXPECT_FLOAT_EQ(view->content().rect().width, 800 + 60 - 60);
  EXPECT_FLOAT_EQ(view->GetCellAtColumn(1)->width(), 160);
  // Column 6 has no cell, so just its recorded width changes.
  EXPECT_FALSE(view->GetCellAtColumn(6));
  Step();

  // Column 2 starts at 260 now, and the range reaches to 250 + 100.
  EXPECT_THAT(KeysOf(view->visibleCells()), ElementsAre(0, 1, 2));
  EXPECT_FLOAT_EQ(view->GetCellAtColumn(2)->uiTransform().offsetMin().x, 260);
  // Column 7 begins at 100 + 160 + 4 * 100 + 40 = 700.
  EXPECT_FLOAT_EQ(view->GetScrollXForColumn(7, true), 700);
  EXPECT_THROW(view->GetScrollXForColumn(8, true), IndexError);
}

}  // namespace
}  // namespace Brask
