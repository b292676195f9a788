/*
 * Answers a grid view's questions by calling named functions of a Lua table and turning the
 * results into counts, sizes and cells. OnCreate attaches the source to its grid, and from then on
 * the grid makes the calls. Fixed fields and the cell template fill in for what the table leaves
 * out.
 */
#include "client/ui/list/lua/lua_grid_view_data_source.h"

#include "client/ui/list/lua/lua_source.h"
#include "platform/system/log.h"

namespace Brask {

using UIControl::GridView;
using UIControl::GridViewCell;

void LuaGridViewDataSource::OnCreate() {
  if (gridView) gridView->SetDataSource(this);
}

int32_t LuaGridViewDataSource::Count(std::string_view function, int32_t fallback) const {
  try {
    return LuaSource::CountOr(LuaSource::Ask(luaComponent.get(), function), fallback);
  } catch (const DataError& error) {
    Engine::LogError(error.what());
    // A nil answer yields the fallback, but an unreadable one is logged and passed on, so the grid
    // receives no count at all.
    throw;
  }
}

int32_t LuaGridViewDataSource::GetTotalNumberOfCellsForGridView(GridView&) { return Count("GetTotalNumberOfCells", 0); }

int32_t LuaGridViewDataSource::GetNumberOfColumnsForGridView(GridView&) {
  return Count("GetNumberOfColumns", defaultColumnNum);
}

int32_t LuaGridViewDataSource::GetNumberOfRowsForGridView(GridView&) { return Count("GetNumberOfRows", 0); }

Engine::UiTransform& LuaGridViewDataSource::TemplateRect() const {
  // A template that the table names per cell cannot help here, because only a row or column is
  // known.
  if (!cellTemplate) throw StateError("A row or column without a size of its own needs the fixed cell template");
  return cellTemplate->uiTransform();
}

float LuaGridViewDataSource::GetHeightForRowInGridView(GridView&, int32_t row) {
  const float height = LuaSource::SizeOr(LuaSource::Ask(luaComponent.get(), "GetHeightForRow", row), 0);
  // Missing, unreadable, zero and negative heights all arrive as 0 and take the template's height.
  return height > 0 ? height : TemplateRect().rect().height;
}

float LuaGridViewDataSource::GetWidthForColumnInGridView(GridView&, int32_t column) {
  const float width = LuaSource::SizeOr(LuaSource::Ask(luaComponent.get(), "GetWidthForColumn", column), 0);
  return width > 0 ? width : TemplateRect().rect().width;
}

GridViewCell& LuaGridViewDataSource::LoadCellInGridView(GridView& view, int32_t cellIndex) {
  const auto cell =
      LuaSource::TemplateFor(cellTemplate, luaComponent.get(), "GetCellTemplateForGridView", cellIndex + 1);
  // No parent is given, unlike in the table views, which pass their content.
  return LuaSource::MakeCell(view, cell, nullptr, cellInitActive, _numInstancesCreated);
}

void LuaGridViewDataSource::RefreshCellView(GridViewCell& cell, int32_t cellIndex) {
  LuaSource::Fill(luaComponent.get(), "GetCellInGridView", cellIndex + 1, cell.object());
}

}  // namespace Brask
