#include "client/ui/list/table_view.h"

#include "client/ui/list/lua_table_view_data_source.h"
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
    GetCellInTableView = function(self, row, cell)
      Calls[#Calls + 1] = 'fill' .. row
      return Actual and Actual[row]
    end,
  })";

class TableViewTest : public ListScene {
 protected:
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
  }

  // The row's top edge below the top of the content, as laid out.
  float TopOf(int32_t row) const { return -view->GetCellAtRow(row)->uiTransform().offsetMax().y; }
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
  EXPECT_EQ(view->visibleRowRange(), (Range{0, 6}));
  EXPECT_EQ(TakeCalls(), "fill1 fill2 fill3 fill4 fill5 fill6");

  view->UpdateScrollY(6000);
  Step();

  EXPECT_THAT(KeysOf(view->visibleCells()), ElementsAre(100, 101, 102, 103, 104, 105));
  EXPECT_FLOAT_EQ(Placeholder(0).preferredHeight, 5990);
  EXPECT_FLOAT_EQ(TopOf(100), 6000);
  EXPECT_FLOAT_EQ(TopOf(105), 6300);
  EXPECT_FLOAT_EQ(view->GetCellAtRow(101)->height(), 50);
  EXPECT_EQ(source->_numInstancesCreated, 6);
  EXPECT_EQ(TakeCalls(), "fill101 fill102 fill103 fill104 fill105 fill106");
}

}  // namespace
}  // namespace Brask
