/*
 * Registers the table views, the grid, the swap scroll views, the page views and their helper
 * classes with the Lua binder, under the exact strings by which scripts find them. PublishUiLists
 * is the way in and calls one function per family. The class templates register what several
 * classes have in common and return the class binder, so that the caller can chain on what is
 * particular to one class. Lambdas replace plain member pointers where arguments may be left out,
 * a reference must become a pointer, or a container is copied.
 */
#include "client/ui/list/list_classes.h"

#include <optional>

#include "client/lua/binder.h"
#include "client/ui/list/lua/lua_grid_view_data_source.h"
#include "client/ui/list/lua/lua_h_table_view_data_source.h"
#include "client/ui/list/lua/lua_table_view_data_source.h"
#include "client/ui/list/swap_scroll_view.h"
#include "client/ui/page/page_view.h"
#include "client/ui/page/scroll_handler.h"
#include "core/base/error.h"
#include "core/base/format.h"

namespace Brask {
namespace {

using Engine::Component;
using Halvard::TableView;
using Halvard::TableViewCell;
using UIControl::GridView;
using UIControl::GridViewCell;
using UIControl::HTableView;
using UIControl::HTableViewCell;
using UIControl::UISwapMoveScrollView;
using UIControl::UISwapScrollView;
using Flag = std::optional<bool>;
using Mode = std::optional<GridView::AsyncLoadMode>;

// The data source is read and written as the component that it is; a component of another kind is refused.
template <class View, class Source>
Lua::ClassBinder<View>& PublishDataSource(Lua::ClassBinder<View>& view) {
  // The list hands out its source by interface, which need not be a component. The dynamic_cast
  // crosses from the interface to the Component side of the same object. A list without a source,
  // or with one that is no component, reads as null.
  return view.Property(
      "dataSource", [](const View& list) { return Ptr<Component>(dynamic_cast<Component*>(list.dataSource().get())); },
      [](View& list, Ptr<Component> component) {
        // This is the same cross cast in the other direction: a LuaGridViewDataSource, being both
        // a Component and an IGridViewDataSource, yields its interface, while an unrelated
        // component yields null.
        const auto source = dynamic_cast<Source*>(component.get());
        // A null component passes this test, so a script can detach the source. A component
        // without the interface raises the error before the list is touched, and the old source
        // stays in place.
        if (component && !source) throw DataError(Format("A {0} is no data source of this list", component->name()));
        list.SetDataSource(source);
      });
}

// Cell has to offer the members of ListCell. They are registered again for each cell class with
// Component as the base, so ListCell itself is not published, and a member added to it must be
// listed here before scripts can use it.
template <class Cell>
Lua::ClassBinder<Cell> PublishCell(Lua::Binder& binder, const std::string& path) {
  // The field "_identifier" may be empty, while "reuseIdentifier" falls back to the class name, so
  // the latter is the one to give to GetReusableCell. Reading "alphaGroup" is not passive: it adds
  // the component to a cell that has none.
  return binder.Class<Cell, Component>(path)
      .Field("_identifier", &Cell::_identifier)
      .Property("reuseIdentifier", &Cell::reuseIdentifier)
      .Property("alphaGroup", [](Cell& cell) { return &cell.alphaGroup(); })
      .Method("PlayFadeInAnimation", &Cell::PlayFadeInAnimation)
      .Method("PlayFadeOutAnimation", &Cell::PlayFadeOutAnimation)
      .Method("ResetAlpha", &Cell::ResetAlpha);
}

// What the two table views share, under the names of the vertical one.
template <class View>
Lua::ClassBinder<View> PublishLineList(Lua::Binder& binder, const std::string& path) {
  // The visible cells are copied into a fresh CellMap, so a script can walk the result while the
  // view loads or drops cells, and changes to the copy do not reach the view. The content is
  // returned by address because the view gives a reference. Every member named here must exist in
  // View under the same name, or the template does not compile.
  return binder.Class<View, Component>(path)
      .Field("cellLoadDeltaTime", &View::cellLoadDeltaTime)
      .Field("cellFadeInDuration", &View::cellFadeInDuration)
      .Event("onCellVisibilityChanged", &View::onCellVisibilityChanged)
      .Field("isEmpty", &View::isEmpty)
      .Property("visibleCells", [](const View& view) { return typename View::CellMap(view.visibleCells()); })
      .Property("content", [](const View& view) { return &view.content(); })
      .Property("visibleRowRange", &View::visibleRowRange)
      .Method("IsLoading", &View::IsLoading)
      .Method("RefreshVisibleCells", &View::RefreshVisibleCells)
      .Method("GetReusableCell", &View::GetReusableCell);
}

// Both axes follow one pattern: the cell class, the view, its data source property, then the Lua
// data source component. The vertical classes are spread over the prefixes "Halvard" and "xFrame",
// while the horizontal ones are all under "xFrame.UIControl". Scripts depend on these strings, so
// they stay even if a C++ namespace changes.
void PublishTables(Lua::Binder& binder) {
  binder.Class<Halvard::Range>("Halvard.Range")
      .Field("from", &Halvard::Range::from)
      .Field("count", &Halvard::Range::count);
  // Writing the height goes through SetHeight and not straight into a field, so the cell can react
  // to the change.
  PublishCell<TableViewCell>(binder, "Halvard.TableViewCell")
      .Property("height", &TableViewCell::height, &TableViewCell::SetHeight);
  // The binder is kept in a variable because PublishDataSource takes it by non-const reference,
  // which cannot bind to the temporary returned here.
  auto tableView = PublishLineList<TableView>(binder, "Halvard.TableView");
  // A member function pointer carries no default arguments. Methods with optional parameters
  // therefore need a lambda that supplies the defaults, and a default changed in the view's own
  // declaration does not change what scripts get.
  tableView
      .Method("ReloadData",
              [](TableView& view, Flag isBottom, Flag asyncLoad) {
                // With both flags empty this is ReloadData(false, false); with only the first one
                // set to true it is ReloadData(true, false).
                view.ReloadData(isBottom.value_or(false), asyncLoad.value_or(false));
              })
      .Method("ExtendRowCount", &TableView::ExtendRowCount)
      .Method("RefreshVisibleRowHeight", &TableView::RefreshVisibleRowHeight)
      .Method("MoveToTop", [](TableView& view, Flag asyncLoad) { view.MoveToTop(asyncLoad.value_or(false)); })
      .Method("MoveToBottom", [](TableView& view, Flag asyncLoad) { view.MoveToBottom(asyncLoad.value_or(false)); })
      .Method("MoveToRow",
              [](TableView& view, int32_t row, Flag above, Flag reloadAll, Flag asyncLoad) {
                // Here "above" defaults to true and the other flags to false, so a script's
                // MoveToRow(5) becomes MoveToRow(5, true, false, false). The row is passed on
                // unchanged, whereas the Lua data source hands its table row + 1; a script that
                // uses both must convert between them.
                view.MoveToRow(row, above.value_or(true), reloadAll.value_or(false), asyncLoad.value_or(false));
              })
      .Method("GetScrollYForRow", &TableView::GetScrollYForRow)
      .Method("UpdateScrollY", &TableView::UpdateScrollY)
      .Property("scrollY", &TableView::scrollY, &TableView::SetScrollY)
      .Method("IsInBottom", &TableView::IsInBottom)
      .Method("RefreshVisibleRows", &TableView::RefreshVisibleRows)
      .Method("RecalculateVisibleRowsFromScratch", &TableView::RecalculateVisibleRowsFromScratch)
      .Method("GetCellAtRow", &TableView::GetCellAtRow)
      .Property("scrollableHeight", &TableView::scrollableHeight)
      .Property("viewportHeight", &TableView::viewportHeight);
  // The interface is given as the source type, not the Lua class, so a component written in C++
  // can be assigned as well.
  PublishDataSource<TableView, Halvard::ITableViewDataSource>(tableView);
  // These field names start with an underscore and the first is "_luaBehaviour"; the horizontal
  // and grid sources use "luaComponent" and plain names. A script that sets up several kinds of
  // list has to tell them apart.
  binder.Class<LuaTableViewDataSource, Component>("xFrame.LuaTableViewDataSource")
      .Field("_luaBehaviour", &LuaTableViewDataSource::_luaBehaviour)
      .Field("_tableView", &LuaTableViewDataSource::_tableView)
      .Field("_cellTemplate", &LuaTableViewDataSource::_cellTemplate)
      .Field("_cellInitActive", &LuaTableViewDataSource::_cellInitActive);

  PublishCell<HTableViewCell>(binder, "xFrame.UIControl.HTableViewCell")
      .Property("width", &HTableViewCell::width, &HTableViewCell::SetWidth);
  auto hTableView = PublishLineList<HTableView>(binder, "xFrame.UIControl.HTableView");
  // This is not a full mirror of the vertical view: there is no counterpart to
  // RefreshVisibleRowHeight, IsInBottom or viewportHeight, and NotifyCellDimensionsChanged is
  // published for this view alone. Renaming rows to columns is thus not always enough to move a
  // script over.
  hTableView
      .Method("ReloadData", [](HTableView& view, Flag isRight,
                               Flag asyncLoad) { view.ReloadData(isRight.value_or(false), asyncLoad.value_or(false)); })
      .Method("ExtendColumnCount", &HTableView::ExtendColumnCount)
      .Method("MoveToLeft", [](HTableView& view, Flag asyncLoad) { view.MoveToLeft(asyncLoad.value_or(false)); })
      .Method("MoveToRight", [](HTableView& view, Flag asyncLoad) { view.MoveToRight(asyncLoad.value_or(false)); })
      .Method("MoveToColumn",
              [](HTableView& view, int32_t column, Flag above, Flag reloadAll, Flag asyncLoad) {
                // Only an empty flag takes its default, so an explicit false survives:
                // MoveToColumn(3, false) passes false for "above", not true.
                view.MoveToColumn(column, above.value_or(true), reloadAll.value_or(false), asyncLoad.value_or(false));
              })
      .Method("GetScrollXForColumn", &HTableView::GetScrollXForColumn)
      .Method("UpdateScrollX", &HTableView::UpdateScrollX)
      .Property("scrollX", &HTableView::scrollX, &HTableView::SetScrollX)
      .Method("RefreshVisibleColumns", &HTableView::RefreshVisibleColumns)
      .Method("RecalculateVisibleColumnsFromScratch", &HTableView::RecalculateVisibleColumnsFromScratch)
      .Method("GetCellAtColumn", &HTableView::GetCellAtColumn)
      .Method("NotifyCellDimensionsChanged", &HTableView::NotifyCellDimensionsChanged)
      .Property("scrollableWidth", &HTableView::scrollableWidth);
  PublishDataSource<HTableView, UIControl::IHTableViewDataSource>(hTableView);
  binder.Class<LuaHTableViewDataSource, Component>("xFrame.UIControl.LuaHTableViewDataSource")
      .Field("luaComponent", &LuaHTableViewDataSource::luaComponent)
      .Field("tableView", &LuaHTableViewDataSource::tableView)
      .Field("cellTemplate", &LuaHTableViewDataSource::cellTemplate)
      .Field("cellInitActive", &LuaHTableViewDataSource::cellInitActive);
}

// The grid is registered on its own, not through PublishLineList, because it reports visibility by
// row and takes a loading mode where the table views take a flag.
void PublishGrid(Lua::Binder& binder) {
  PublishCell<GridViewCell>(binder, "xFrame.UIControl.GridViewCell")
      .Property("height", &GridViewCell::height, &GridViewCell::SetHeight)
      .Property("width", &GridViewCell::width, &GridViewCell::SetWidth);
  auto grid = binder.Class<GridView, Component>("xFrame.UIControl.GridView");
  // The property "visiableRows" is spelled this way in the class and for the scripts, which must
  // use it as it stands. It returns a copy of the row map, so a walk over it is not disturbed when
  // the grid changes its rows.
  grid.Event("onRowVisibilityChanged", &GridView::onRowVisibilityChanged)
      .Field("cellFadeInDuration", &GridView::cellFadeInDuration)
      .Field("cellLoadDeltaTime", &GridView::cellLoadDeltaTime)
      .Field("isEmpty", &GridView::isEmpty)
      .Method("ReloadData",
              [](GridView& view, Flag isBottom, Mode mode) {
                // An omitted mode means None, so ReloadData(true) becomes ReloadData(true, None).
                view.ReloadData(isBottom.value_or(false), mode.value_or(GridView::AsyncLoadMode::None));
              })
      .Method("ExtendRowCount", &GridView::ExtendRowCount)
      .Method("MoveToTop",
              [](GridView& view, Mode mode) { view.MoveToTop(mode.value_or(GridView::AsyncLoadMode::None)); })
      .Method("MoveToBottom",
              [](GridView& view, Mode mode) { view.MoveToBottom(mode.value_or(GridView::AsyncLoadMode::None)); })
      .Method("MoveToRow", [](GridView& view, int32_t row, Flag above) { view.MoveToRow(row, above.value_or(true)); })
      .Method("GetScrollYForRow", &GridView::GetScrollYForRow)
      .Method("UpdateScrollY", &GridView::UpdateScrollY)
      .Property("scrollY", &GridView::scrollY, &GridView::SetScrollY)
      .Method("IsLoading", &GridView::IsLoading)
      .Method("RefreshVisibleCells", &GridView::RefreshVisibleCells)
      .Method("RecalculateVisibleRowsFromScratch", &GridView::RecalculateVisibleRowsFromScratch)
      .Method("GetCellAtRowColumn", &GridView::GetCellAtRowColumn)
      .Method("GetReusableCell", &GridView::GetReusableCell)
      .Property("content", [](const GridView& view) { return &view.content(); })
      .Property("visiableRows", [](const GridView& view) { return GridView::RowMap(view.visiableRows()); })
      .Property("visibleRowRange", &GridView::visibleRowRange)
      .Property("viewportHeight", &GridView::viewportHeight)
      .Property("scrollableHeight", &GridView::scrollableHeight);
  PublishDataSource<GridView, UIControl::IGridViewDataSource>(grid);
  // Scripts can name only the modes listed here, so a new enumerator needs an entry of its own.
  binder.Enum<GridView::AsyncLoadMode>("xFrame.UIControl.GridView.AsyncLoadMode",
                                       {{"None", GridView::AsyncLoadMode::None},
                                        {"OnceByRow", GridView::AsyncLoadMode::OnceByRow},
                                        {"OnceByCell", GridView::AsyncLoadMode::OnceByCell}});
  // The column count in "defaultColumnNum" is used when the table answers nil for
  // GetNumberOfColumns. The spacing is a whole number that is turned into a float when the grid
  // asks for it.
  binder.Class<LuaGridViewDataSource, Component>("xFrame.UIControl.LuaGridViewDataSource")
      .Field("luaComponent", &LuaGridViewDataSource::luaComponent)
      .Field("gridView", &LuaGridViewDataSource::gridView)
      .Field("cellTemplate", &LuaGridViewDataSource::cellTemplate)
      .Field("cellInitActive", &LuaGridViewDataSource::cellInitActive)
      .Field("defaultColumnNum", &LuaGridViewDataSource::defaultColumnNum)
      .Field("horizontalSpacing", &LuaGridViewDataSource::horizontalSpacing);
}

void PublishSwapViews(Lua::Binder& binder) {
  // Like Halvard.Range, this is registered without Component as a base, since it is a plain record
  // and not attached to a scene object.
  binder.Class<UIControl::Item>("xFrame.UIControl.Item")
      .Field("itemRect", &UIControl::Item::itemRect)
      .Field("realIndex", &UIControl::Item::realIndex);
  // The property "isMoving" has a getter only, so scripts cannot set it. The lambda for
  // GetChildrenList has a deduced return type, which drops any reference, so a list given by
  // reference would reach the script as a copy.
  binder.Class<UISwapScrollView, Component>("xFrame.UIControl.UISwapScrollView")
      .Field("luaComponent", &UISwapScrollView::luaComponent)
      .Field("maxRanks", &UISwapScrollView::maxRanks)
      .Field("rowSpacing", &UISwapScrollView::rowSpacing)
      .Field("columnSpacing", &UISwapScrollView::columnSpacing)
      .Field("maxCount", &UISwapScrollView::maxCount)
      .Field("childCount", &UISwapScrollView::childCount)
      .Field("item", &UISwapScrollView::item)
      .Field("firstItemPos", &UISwapScrollView::firstItemPos)
      .Field("lastRealIndex", &UISwapScrollView::lastRealIndex)
      .Property("isMoving", &UISwapScrollView::isMoving)
      .Method("ReloadData", &UISwapScrollView::ReloadData)
      .Method("MoveToIndex", &UISwapScrollView::MoveToIndex)
      .Method("DeleteItem", &UISwapScrollView::DeleteItem)
      .Method("UpdateItems", &UISwapScrollView::UpdateItems)
      .Method("GetChildrenList", [](const UISwapScrollView& view) { return view.GetChildrenList(); })
      .Method("ClearChildrenList", &UISwapScrollView::ClearChildrenList)
      .Method("GetChildByRealIndex", &UISwapScrollView::GetChildByRealIndex)
      .Method("CreateTestItem", &UISwapScrollView::CreateTestItem);
  // With UISwapScrollView named as the base, only the additions are listed; whatever both classes
  // share belongs in the registration above.
  binder.Class<UISwapMoveScrollView, UISwapScrollView>("xFrame.UIControl.UISwapMoveScrollView")
      .Field("moveType", &UISwapMoveScrollView::moveType)
      .Field("moveSpeed", &UISwapMoveScrollView::moveSpeed)
      .Field("autoMoveSpacingByInterval", &UISwapMoveScrollView::autoMoveSpacingByInterval)
      .Field("moveInterval", &UISwapMoveScrollView::moveInterval)
      .Field("moveDirection", &UISwapMoveScrollView::moveDirection)
      .Method("OnBeginDrag", &UISwapMoveScrollView::OnBeginDrag)
      .Method("OnEndDrag", &UISwapMoveScrollView::OnEndDrag);
  binder.Enum<UISwapMoveScrollView::MoveType>(
      "xFrame.UIControl.UISwapMoveScrollView.MoveType",
      {{"BySpacing", UISwapMoveScrollView::MoveType::BySpacing}, {"BySpeed", UISwapMoveScrollView::MoveType::BySpeed}});
  // These names are in lower case, unlike those of MoveType, and Lua compares names case by case.
  binder.Enum<UISwapMoveScrollView::MoveDirection>("xFrame.UIControl.UISwapMoveScrollView.MoveDirection",
                                                   {{"forward", UISwapMoveScrollView::MoveDirection::forward},
                                                    {"backward", UISwapMoveScrollView::MoveDirection::backward}});
}

void PublishPages(Lua::Binder& binder) {
  // This class and ScrollHandler are published without a prefix, unlike the other classes here.
  binder.Class<PageView, Component>("PageView")
      .Field("turnThreshold", &PageView::turnThreshold)
      .Field("turnTime", &PageView::turnTime)
      .Field("turnRate", &PageView::turnRate)
      .Field("isRateFlexible", &PageView::isRateFlexible)
      .Event("changeEvent", &PageView::changeEvent)
      .Method("AddPage", &PageView::AddPage)
      .Method("InsertPage", &PageView::InsertPage)
      .Method("RemovePage", &PageView::RemovePage)
      .Method("RemoveAllPages", &PageView::RemoveAllPages)
      .Method("GetPage", &PageView::GetPage)
      .Method("GetPagesCount", &PageView::GetPagesCount)
      .Method("GetCurrentPageIndex", &PageView::GetCurrentPageIndex)
      .Method("SetCurrentPageIndex", &PageView::SetCurrentPageIndex)
      .Method("ScrollToPage", &PageView::ScrollToPage)
      .Method("OnBeginDrag", &PageView::OnBeginDrag)
      .Method("OnEndDrag", &PageView::OnEndDrag);
  binder.Class<ScrollHandler, Component>("ScrollHandler")
      .Event("_beginEvent", &ScrollHandler::_beginEvent)
      .Event("_endEvent", &ScrollHandler::_endEvent)
      .Event("_dragEvent", &ScrollHandler::_dragEvent);
}

}  // namespace

// The functions called here are local to this source, so a new family of lists reaches the scripts
// only once it has a call in this list.
void PublishUiLists(Lua::Binder& binder) {
  PublishTables(binder);
  PublishGrid(binder);
  PublishSwapViews(binder);
  PublishPages(binder);
}

}  // namespace Brask
