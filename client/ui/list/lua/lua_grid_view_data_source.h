// Makes a Lua table the data source of a grid view.
#pragma once

#include "client/framework/script/lua_components.h"
#include "client/ui/list/grid_view.h"

namespace Brask {

// The table answers "GetTotalNumberOfCells", "GetNumberOfColumns", "GetNumberOfRows", "GetHeightForRow" and
// "GetWidthForColumn" (rows and columns counted from 0), "GetCellTemplateForGridView" and "GetCellInGridView" (cells
// counted from 1).
class LuaGridViewDataSource : public Engine::Component, public UIControl::IGridViewDataSource {
 public:
  int32_t GetTotalNumberOfCellsForGridView(UIControl::GridView& gridView) override;
  int32_t GetNumberOfColumnsForGridView(UIControl::GridView& gridView) override;
  int32_t GetNumberOfRowsForGridView(UIControl::GridView& gridView) override;
  float GetHorizontalSpacingForGridView(UIControl::GridView& gridView) override {
    return static_cast<float>(horizontalSpacing);
  }
  float GetHeightForRowInGridView(UIControl::GridView& gridView, int32_t row) override;
  float GetWidthForColumnInGridView(UIControl::GridView& gridView, int32_t column) override;
  UIControl::GridViewCell& LoadCellInGridView(UIControl::GridView& gridView, int32_t cellIndex) override;
  void RefreshCellView(UIControl::GridViewCell& cell, int32_t cellIndex) override;

  Engine::Handle<LuaSceneComponent> luaComponent;
  Engine::Handle<UIControl::GridView> gridView;
  Engine::Handle<UIControl::GridViewCell> cellTemplate;  // When none, the table names one for each cell.
  bool cellInitActive = true;
  int32_t defaultColumnNum = 0;  // When the table gives no column count.
  int32_t horizontalSpacing = 0;
  int32_t _numInstancesCreated = 0;

 protected:
  void OnCreate() override;

 private:
  int32_t Count(std::string_view function, int32_t fallback) const;
  Engine::UiTransform& TemplateRect() const;
};

}  // namespace Brask
