// Makes a Lua table the data source of a horizontal table view.
#pragma once

#include "client/framework/script/lua_components.h"
#include "client/ui/list/h_table_view.h"

namespace Brask {

// The table answers "GetNumberOfColumns", "GetWidthForColumn", "GetCellTemplateForTableView" and
// "GetCellInTableView", each with columns counted from 1.
class LuaHTableViewDataSource : public Engine::Component, public UIControl::IHTableViewDataSource {
 public:
  int32_t GetNumberOfColumnsForTableView(UIControl::HTableView& tableView) override;
  float GetWidthForColumnInTableView(UIControl::HTableView& tableView, int32_t column) override;
  UIControl::HTableViewCell& LoadCellForColumnInTableView(UIControl::HTableView& tableView, int32_t column) override;
  void RefreshCellView(UIControl::HTableViewCell& cell, int32_t column) override;

  Engine::Handle<LuaSceneComponent> luaComponent;
  Engine::Handle<UIControl::HTableView> tableView;
  Engine::Handle<UIControl::HTableViewCell> cellTemplate;  // When none, the table names one for each column.
  bool cellInitActive = true;
  int32_t _numInstancesCreated = 0;

 protected:
  void OnCreate() override;
};

}  // namespace Brask
