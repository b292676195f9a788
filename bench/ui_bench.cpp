// One frame of a list that scrolls on: 100 lines against 100,000. Only the lines in view have cells, so the two should
// cost about the same. The vertical list runs once with a data source of our own and once with a Lua table, the grid
// and the horizontal list with Lua tables; "cells" counts the cells ever made.
#include <benchmark/benchmark.h>

#include "client/framework/script/lua_manager.h"
#include "client/ui/list/grid_view.h"
#include "client/ui/list/h_table_view.h"
#include "client/ui/list/lua/lua_grid_view_data_source.h"
#include "client/ui/list/lua/lua_h_table_view_data_source.h"
#include "client/ui/list/lua/lua_table_view_data_source.h"
#include "core/base/format.h"
#include "platform/scene/runtime.h"
#include "platform/ui/canvas.h"

namespace Brask {
namespace {

using namespace Engine;
using Halvard::TableView;
using Halvard::TableViewCell;
using UIControl::GridView;
using UIControl::GridViewCell;
using UIControl::HTableView;
using UIControl::HTableViewCell;

constexpr float kLineSize = 50;  // Of every row or column.
constexpr float kViewSize = 300;
constexpr float kStepPerFrame = 37;  // Content units: a line enters or leaves in most frames.
constexpr float kSweep = 4000;       // How far the list scrolls before it turns back.
constexpr int32_t kGridColumns = 4;

class Rows : public Component, public Halvard::ITableViewDataSource {
 public:
  int32_t GetNumberOfRowsForTableView(TableView&) override { return rows; }
  float GetHeightForRowInTableView(TableView&, int32_t) override { return kLineSize; }
  TableViewCell& LoadCellForRowInTableView(TableView& view, int32_t) override {
    if (const Ptr<TableViewCell> pooled = view.GetReusableCell(cellTemplate->reuseIdentifier())) return *pooled;
    ++made;
    return CloneObjectOf(*cellTemplate, &view.content());
  }
  float RefreshCellView(TableViewCell&, int32_t) override { return 0; }

  int32_t rows = 0;
  Handle<TableViewCell> cellTemplate;
  int32_t made = 0;
};

// The Lua tables answer with fixed sizes and note the last line they filled.
constexpr const char* kLuaRows = R"(
  return {
    GetNumberOfRows = function(self) return Lines end,
    GetHeightForRow = function(self, row) return 50 end,
    GetCellInTableView = function(self, row, cell) self.filled = row end,
  })";
constexpr const char* kLuaColumns = R"(
  return {
    GetNumberOfColumns = function(self) return Lines end,
    GetWidthForColumn = function(self, column) return 50 end,
    GetCellInTableView = function(self, column, cell) self.filled = column end,
  })";
constexpr const char* kLuaGrid = R"(
  return {
    GetTotalNumberOfCells = function(self) return Lines * 4 end,
    GetNumberOfColumns = function(self) return 4 end,
    GetNumberOfRows = function(self) return Lines end,
    GetHeightForRow = function(self, row) return 50 end,
    GetWidthForColumn = function(self, column) return 50 end,
    GetCellInGridView = function(self, index, cell) self.filled = index end,
  })";

// A scroll container on a canvas, with the Lua runtime beside it.
class Scene {
 public:
  explicit Scene(Axis axis) {
    SceneObject::Create("lua").AddComponent<LuaManager>();
    Canvas& canvas = SceneObject::Create("canvas").AddComponent<Canvas>();
    UiTransform& frame = UiTransform::Create("list", &canvas.transform(), {kViewSize, kViewSize});
    scroller = &frame.object().AddComponent<ScrollContainer>();
    scroller->viewport = frame;
    scroller->horizontal = axis == kHorizontal;
    scroller->vertical = axis == kVertical;
    UiTransform& content = UiTransform::Create("content", &frame, {0, 0});
    content.anchorMin = axis == kVertical ? Vec2(0, 1) : Vec2(0, 0);
    content.anchorMax = axis == kVertical ? Vec2(1, 1) : Vec2(0, 1);
    content.pivot = axis == kVertical ? Vec2(0.5f, 1) : Vec2(0, 0.5f);
    scroller->content = content;
  }

  template <class Cell>
  Cell& Template() const {
    SceneObject& object = SceneObject::CreateTemplate("cell");
    object.AddComponent<UiTransform>().sizeDelta = {kLineSize, kLineSize};
    auto& cell = object.AddComponent<Cell>();
    cell._identifier = "cell";
    return cell;
  }

  // Bound to the table that the code returns, with the global Lines set.
  LuaSceneComponent& Script(const char* code, int64_t lines) const {
    LuaManager& lua = *LuaManager::Instance();
    lua.DoString(Format("Lines = {0}", lines));
    auto& script = scroller->object().AddComponent<LuaSceneComponent>();
    script.LuaModule = lua.DoString(code).at(0);
    return script;
  }

  // Sweeps to and fro from half way down, so that the long list scrolls where nothing was summed yet.
  template <class View>
  void Scroll(benchmark::State& state, View& view, float scrollable,
              const std::function<void(View&, float)>& scrollTo) {
    const float start = std::max(scrollable / 2 - kSweep / 2, 0.0f);
    float offset = start;
    float direction = 1;
    for (auto _ : state) {
      offset += direction * kStepPerFrame;
      if (offset > start + kSweep || offset < start) direction = -direction;
      scrollTo(view, offset);
      engine.Step(1.0f / 60);
    }
    state.counters["shown"] = static_cast<double>(view.visibleCells().size());
  }

  Runtime engine;
  ScrollContainer* scroller = nullptr;
};

void TableFrame(benchmark::State& state) {
  Scene scene(kVertical);
  auto& view = scene.scroller->object().AddComponent<TableView>();
  auto& rows = scene.scroller->object().AddComponent<Rows>();
  rows.rows = static_cast<int32_t>(state.range(0));
  rows.cellTemplate = scene.Template<TableViewCell>();
  view.SetDataSource(&rows);
  view.ReloadData();
  scene.Scroll<TableView>(state, view, view.scrollableHeight(), &TableView::UpdateScrollY);
  state.counters["cells"] = static_cast<double>(rows.made);
}

// The list and its Lua data source on a scene of that axis; `bind` points the source at the script, the view and the
// cell template.
template <class View, class Source, class Cell>
void LuaFrame(benchmark::State& state, Axis axis, const char* code,
              const std::function<void(Source&, LuaSceneComponent&, View&, Cell&)>& bind,
              float (View::*scrollable)() const, void (View::*scrollTo)(float)) {
  Scene scene(axis);
  auto& view = scene.scroller->object().AddComponent<View>();
  auto& script = scene.Script(code, state.range(0));
  auto& source = scene.scroller->object().AddComponent<Source>(
      [&](Source& data) { bind(data, script, view, scene.Template<Cell>()); });
  view.ReloadData();
  scene.Scroll<View>(state, view, (view.*scrollable)(), scrollTo);
  state.counters["cells"] = source._numInstancesCreated;
}

void LuaTableFrame(benchmark::State& state) {
  LuaFrame<TableView, LuaTableViewDataSource, TableViewCell>(
      state, kVertical, kLuaRows,
      [](auto& data, auto& script, auto& view, auto& cell) {
        data._luaBehaviour = script;
        data._tableView = view;
        data._cellTemplate = cell;
      },
      &TableView::scrollableHeight, &TableView::UpdateScrollY);
}

void LuaGridFrame(benchmark::State& state) {
  LuaFrame<GridView, LuaGridViewDataSource, GridViewCell>(
      state, kVertical, kLuaGrid,
      [](auto& data, auto& script, auto& view, auto& cell) {
        data.luaComponent = script;
        data.gridView = view;
        data.cellTemplate = cell;
      },
      &GridView::scrollableHeight, &GridView::UpdateScrollY);
}

void LuaColumnsFrame(benchmark::State& state) {
  LuaFrame<HTableView, LuaHTableViewDataSource, HTableViewCell>(
      state, kHorizontal, kLuaColumns,
      [](auto& data, auto& script, auto& view, auto& cell) {
        data.luaComponent = script;
        data.tableView = view;
        data.cellTemplate = cell;
      },
      &HTableView::scrollableWidth, &HTableView::UpdateScrollX);
}

BENCHMARK(TableFrame)->Arg(100)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(LuaTableFrame)->Arg(100)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(LuaGridFrame)->Arg(100)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(LuaColumnsFrame)->Arg(100)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace Brask
