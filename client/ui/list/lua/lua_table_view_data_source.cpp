/*
 * Supplies a vertical table view with its row count, heights and cells from a Lua table. OnCreate
 * attaches the source to the view, which then asks row by row; the table sees row 0 as 1.
 */
#include "client/ui/list/lua/lua_table_view_data_source.h"

#include "client/ui/list/lua/lua_source.h"
#include "platform/system/log.h"

namespace Brask {

using Halvard::TableView;
using Halvard::TableViewCell;

void LuaTableViewDataSource::OnCreate() {
  if (_tableView) _tableView->SetDataSource(this);
}

int32_t LuaTableViewDataSource::GetNumberOfRowsForTableView(TableView&) {
  try {
    return LuaSource::CountOr(LuaSource::Ask(_luaBehaviour.get(), "GetNumberOfRows"), 0);
  } catch (const DataError& error) {
    Engine::LogError(error.what());
    // The error ends here, so an unreadable count shows as an empty table.
    return 0;
  }
}

float LuaTableViewDataSource::GetHeightForRowInTableView(TableView&, int32_t row) {
  const float height = LuaSource::SizeOr(LuaSource::Ask(_luaBehaviour.get(), "GetHeightForRow", row + 1), 0);
  if (height > 0) return height;
  // Measuring happens without a cell at hand, so a template named per row is not consulted.
  if (!_cellTemplate) throw StateError("A row without a height of its own needs the fixed cell template");
  return _cellTemplate->uiTransform().rect().height;
}

TableViewCell& LuaTableViewDataSource::LoadCellForRowInTableView(TableView& tableView, int32_t row) {
  const auto cellTemplate =
      LuaSource::TemplateFor(_cellTemplate, _luaBehaviour.get(), "GetCellTemplateForTableView", row + 1);
  return LuaSource::MakeCell(tableView, cellTemplate, &tableView.content(), _cellInitActive, _numInstancesCreated);
}

float LuaTableViewDataSource::RefreshCellView(TableViewCell& cell, int32_t row) {
  const Lua::Value height = LuaSource::Fill(_luaBehaviour.get(), "GetCellInTableView", row + 1, cell.object());
  // The filling function may return the row's height, and nil becomes 0. A result that is not a
  // number raises a DataError here, since SizeOr is not used.
  return height ? static_cast<float>(LuaSource::ToDouble(height)) : 0;
}

}  // namespace Brask
