/*
 * Supplies a horizontal table view with its column count, widths and cells from a Lua table.
 * OnCreate attaches the source to the view, which then calls back for each answer.
 */
#include "client/ui/list/lua/lua_h_table_view_data_source.h"

#include "client/ui/list/lua/lua_source.h"
#include "platform/system/log.h"

namespace Brask {

using UIControl::HTableView;
using UIControl::HTableViewCell;

void LuaHTableViewDataSource::OnCreate() {
  if (tableView) tableView->SetDataSource(this);
}

int32_t LuaHTableViewDataSource::GetNumberOfColumnsForTableView(HTableView&) {
  try {
    return LuaSource::CountOr(LuaSource::Ask(luaComponent.get(), "GetNumberOfColumns"), 0);
  } catch (const DataError& error) {
    Engine::LogError(error.what());
    // The caller gets no count after an unreadable answer, while nil simply means 0 columns.
    throw;
  }
}

float LuaHTableViewDataSource::GetWidthForColumnInTableView(HTableView&, int32_t column) {
  // For column 0 the table is asked about 1; an answer of 120 or "120" gives 120, and nil or 0
  // leads on to the template.
  const float width = LuaSource::SizeOr(LuaSource::Ask(luaComponent.get(), "GetWidthForColumn", column + 1), 0);
  if (width > 0) return width;
  if (!cellTemplate) throw StateError("A column without a width of its own needs the fixed cell template");
  return cellTemplate->uiTransform().rect().width;
}

HTableViewCell& LuaHTableViewDataSource::LoadCellForColumnInTableView(HTableView& view, int32_t column) {
  const auto cell = LuaSource::TemplateFor(cellTemplate, luaComponent.get(), "GetCellTemplateForTableView", column + 1);
  // The content becomes the parent of a new copy only; MakeCell does not move a pooled cell.
  return LuaSource::MakeCell(view, cell, &view.content(), cellInitActive, _numInstancesCreated);
}

void LuaHTableViewDataSource::RefreshCellView(HTableViewCell& cell, int32_t column) {
  LuaSource::Fill(luaComponent.get(), "GetCellInTableView", column + 1, cell.object());
}

}  // namespace Brask
