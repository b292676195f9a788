// One frame of a table view that scrolls on: a list of 100 rows against one of 100,000. Only the rows in view have
// cells, so the two should cost about the same; "cells" counts the cells ever made.
#include <benchmark/benchmark.h>

#include "client/ui/list/table_view.h"
#include "platform/scene/runtime.h"
#include "platform/ui/canvas.h"

namespace Brask {
namespace {

using namespace Engine;
using Halvard::TableView;
using Halvard::TableViewCell;

constexpr float kRowHeight = 50;
constexpr float kViewportHeight = 300;
constexpr float kStepPerFrame = 37;  // Content units: a row enters or leaves in most frames.
constexpr float kSweep = 4000;       // How far the list scrolls before it turns back.

class Rows : public Component, public Halvard::ITableViewDataSource {
 public:
  int32_t GetNumberOfRowsForTableView(TableView&) override { return rows; }
  float GetHeightForRowInTableView(TableView&, int32_t) override { return kRowHeight; }
  TableViewCell& LoadCellForRowInTableView(TableView& view, int32_t) override {
    if (const Ptr<TableViewCell> pooled = view.GetReusableCell("row")) return *pooled;
    ++made;
    return CloneObjectOf(*cellTemplate, &view.content());
  }
  float RefreshCellView(TableViewCell&, int32_t) override { return 0; }

  int32_t rows = 0;
  Handle<TableViewCell> cellTemplate;
  int32_t made = 0;
};

void ScrollFrame(benchmark::State& state) {
  Runtime engine;
  Canvas& canvas = SceneObject::Create("canvas").AddComponent<Canvas>();
  UiTransform& frame = UiTransform::Create("list", &canvas.transform(), {200, kViewportHeight});
  auto& scroller = frame.object().AddComponent<ScrollContainer>();
  scroller.viewport = frame;
  UiTransform& content = UiTransform::Create("content", &frame, {0, 0});
  content.anchorMin = {0, 1};
  content.anchorMax = {1, 1};
  content.pivot = {0.5f, 1};
  scroller.content = content;
  auto& view = frame.object().AddComponent<TableView>();

  SceneObject& cellObject = SceneObject::CreateTemplate("cell");
  cellObject.AddComponent<UiTransform>().sizeDelta = {200, kRowHeight};
  auto& cell = cellObject.AddComponent<TableViewCell>();
  cell._identifier = "row";
  auto& rows = frame.object().AddComponent<Rows>();
  rows.rows = static_cast<int32_t>(state.range(0));
  rows.cellTemplate = cell;
  view.SetDataSource(&rows);
  view.ReloadData();

  // Half way down, so that the long list scrolls where nothing was summed yet.
  const float start = std::max(view.scrollableHeight() / 2 - kSweep / 2, 0.0f);
  float offset = start;
  float direction = 1;
  for (auto _ : state) {
    offset += direction * kStepPerFrame;
    if (offset > start + kSweep || offset < start) direction = -direction;
    view.UpdateScrollY(offset);
    engine.Step(1.0f / 60);
  }
  state.counters["cells"] = static_cast<double>(rows.made);
  state.counters["shown"] = static_cast<double>(view.visibleCells().size());
}

BENCHMARK(ScrollFrame)->Arg(100)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace Brask
