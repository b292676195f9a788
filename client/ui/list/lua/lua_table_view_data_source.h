// Makes a Lua table the data source of a table view.
#pragma once

#include "client/framework/script/lua_components.h"
#include "client/ui/list/table_view.h"

namespace Brask {

// The table answers "GetNumberOfRows", "GetHeightForRow", "GetCellTemplateForTableView" and "GetCellInTableView",
// each with rows counted from 1.
class LuaTableViewDataSource : public Engine::Component, public Halvard::ITableViewDataSource {
 public:
  int32_t GetNumberOfRowsForTableView(Halvard::TableView& tableView) override;
  float GetHeightForRowInTableView(Halvard::TableView& tableView, int32_t row) override;
  Halvard::TableViewCell& LoadCellForRowInTableView(Halvard::TableView& tableView, int32_t row) override;
  float RefreshCellView(Halvard::TableViewCell& cell, int32_t row) override;

  Engine::Handle<LuaSceneComponent> _luaBehaviour;
  Engine::Handle<Halvard::TableView> _tableView;
  Engine::Handle<Halvard::TableViewCell> _cellTemplate;  // When none, the table names one for each row.
  bool _cellInitActive = true;
  int32_t _numInstancesCreated = 0;

 protected:
  void OnCreate() override;
};

}  // namespace Brask
