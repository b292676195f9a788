// The single-line virtualised list that the vertical and the horizontal table views are: one cell a line, pooled by
// reuse identifier, built at once or one per interval from a queue.
#pragma once

#include <deque>
#include <map>
#include <string>

#include "client/ui/list/list_cell.h"
#include "client/ui/list/virtual_list.h"

namespace Brask::UIControl {

// A line waiting to be built; in the horizontal view, `row` holds a column.
struct AsyncLoadTableCellRequest {
  int32_t row = 0;
  float delta = 0;  // Seconds still to wait once it is at the head of the queue.
};

}  // namespace Brask::UIControl

namespace Brask {

class LineListView : public VirtualList {
 public:
  using CellVisibilityChangeEvent = Engine::Event<int32_t, bool>;
  using CellMap = std::map<int32_t, Engine::Handle<ListCell>>;

  bool IsLoading() const { return !m_LoadingCellRequests.empty(); }
  void RefreshVisibleCells();
  const CellMap& visibleCells() const { return m_visibleCells; }
  Halvard::Range visibleRowRange() const { return m_visibleRange; }

  float cellLoadDeltaTime;          // Seconds.
  float cellFadeInDuration = 0.3f;  // Seconds; 0 or less fades nothing.
  CellVisibilityChangeEvent onCellVisibilityChanged;
  // Reloads at the next update.
  bool m_requiresReload = false;

 protected:
  LineListView(Engine::Axis axis, float loadDelta) : VirtualList(axis), cellLoadDeltaTime(loadDelta) {}

  // The data source's answers.
  virtual int32_t CountLines() = 0;
  virtual float MeasureLine(int32_t line) = 0;
  virtual ListCell& LoadCell(int32_t line) = 0;
  // The line's actual size, or 0 when the planned one stands.
  virtual float FillCell(ListCell& cell, int32_t line) = 0;
  virtual void SizeCell(ListCell& cell, float size) = 0;

  void OnCreate() override;
  void OnUpdate() override;
  void OnLateUpdate() override;

  void ReloadLines(bool atEnd, bool asyncLoad);
  void ExtendLineCount(int32_t additionCount);
  void RemeasureLines();
  void MoveToStart(bool asyncLoad);
  void MoveToEnd(bool asyncLoad);
  void MoveToLine(int32_t line, bool above, bool reloadAll, bool asyncLoad);
  void RefreshVisibleLines();
  void RecalculateVisibleLinesFromScratch(bool asyncLoad);
  Ptr<ListCell> CellAt(int32_t line) const;
  Ptr<ListCell> TakeReusableCell(const std::string& reuseIdentifier) { return m_reusableCells.Take(reuseIdentifier); }
  // The size of the line's cell from its line size.
  void ResizeCell(int32_t line);
  void FetchLineSize(int32_t line) { m_lines.SetElementSize(line, MeasureLine(line), spacing()); }

 private:
  bool AddLine(int32_t line, bool atEnd);
  void ReleaseLine(int32_t line) override;
  void SetInitialVisibleLines(bool asyncLoad);
  void LoadNextQueuedLine();

  Engine::Transient<CellMap> m_visibleCells;
  Engine::Transient<CellPool<ListCell>> m_reusableCells;
  Engine::Transient<std::deque<UIControl::AsyncLoadTableCellRequest>> m_LoadingCellRequests;
};

}  // namespace Brask
