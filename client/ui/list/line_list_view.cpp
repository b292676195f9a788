/*
 * Runs a scrolling list that has cells only for the lines near its viewport. ReloadLines counts
 * and measures the lines through the subclass, sets the scroll and builds the first cells; after
 * that, OnUpdate handles pending reloads and the queue, and OnLateUpdate refreshes the visible
 * range. m_visibleCells changes only in AddLine and ReleaseLine, which also raise the visibility
 * event. m_visibleRange may include lines that are still queued, so a line inside it need not have
 * a cell yet.
 */
#include "client/ui/list/line_list_view.h"

#include <algorithm>

#include "platform/system/clock.h"
#include "platform/system/log.h"

namespace Brask {

using namespace Engine;
using Halvard::Range;
namespace Ranges = Halvard::RangeExtensions;

void LineListView::OnCreate() {
  m_contentChange = false;
  m_scroll = 0;
  isEmpty = true;
  FindScroller();
  SceneObject& holder = content().object();
  const bool vertical = axis() == kVertical;
  m_layout = vertical ? Ptr<LayoutContainer>(holder.GetComponent<VerticalLayout>())
                      : Ptr<LayoutContainer>(holder.GetComponent<HorizontalLayout>());
  // A layout already on the content keeps its other settings; only child size control along the
  // list's axis is forced on afterwards.
  if (!m_layout) {
    const auto configure = [vertical](LayoutContainer& layout) {
      (vertical ? layout.controlChildWidth : layout.controlChildHeight) = false;
      layout.expandChildWidth = false;
      layout.expandChildHeight = false;
    };
    m_layout = vertical ? Ptr<LayoutContainer>(&holder.AddComponent<VerticalLayout>(configure))
                        : Ptr<LayoutContainer>(&holder.AddComponent<HorizontalLayout>(configure));
  }
  (vertical ? m_layout->controlChildHeight : m_layout->controlChildWidth) = true;
  if (vertical) {
    MakePlaceholders("TopContentPlaceHolder", "BottomContentPlaceHolder");
  } else {
    MakePlaceholders("LeftContentPlaceHolder", "RightContentPlaceHolder");
  }
}

void LineListView::OnUpdate() {
  if (m_requiresReload) ReloadLines(false, false);
  LoadNextQueuedLine();
}

void LineListView::OnLateUpdate() {
  if (m_requiresRefresh) RefreshVisibleLines();
}

Ptr<ListCell> LineListView::CellAt(int32_t line) const {
  const auto found = m_visibleCells.find(line);
  return found == m_visibleCells.end() ? nullptr : found->second.get();
}

void LineListView::ResizeCell(int32_t line) {
  if (const Ptr<ListCell> cell = CellAt(line)) SizeCell(*cell, m_lines.ElementSize(line, spacing()));
}

bool LineListView::AddLine(int32_t line, bool atEnd) {
  ListCell& cell = LoadCell(line);
  const float actual = FillCell(cell, line);
  const bool reported = actual != 0;
  if (reported && m_lines.SetElementSize(line, actual, spacing())) m_contentChange = true;
  SizeCell(cell, m_lines.ElementSize(line, spacing()));
  m_visibleCells[line] = cell;
  // The placeholders stay first and last among the children. With two of them and three cells, the
  // new one included, childCount is 5 and the end position is 3, just before the last placeholder.
  cell.transform().SetSiblingIndex(atEnd ? content().childCount() - 2 : 1);
  onCellVisibilityChanged.Invoke(line, true);
  return reported;
}

// The event is raised even for a line without a cell, such as one still waiting in the queue.
void LineListView::ReleaseLine(int32_t line) {
  if (const auto found = m_visibleCells.find(line); found != m_visibleCells.end()) {
    const Handle<ListCell> cell = found->second;
    m_visibleCells.erase(found);
    if (cell) m_reusableCells.Store(*cell);
  }
  onCellVisibilityChanged.Invoke(line, false);
}

void LineListView::SetInitialVisibleLines(bool asyncLoad) {
  const Range shown = VisibleLines();
  for (int32_t line = shown.from; line <= Ranges::Last(shown); ++line) {
    if (asyncLoad) {
      m_LoadingCellRequests.push_back({line, cellLoadDeltaTime});
    } else {
      AddLine(line, true);
    }
  }
  ApplyContentLength();
  // Set in async mode too, before the cells exist: LoadNextQueuedLine drops requests that lie
  // outside this range.
  m_visibleRange = shown;
  UpdatePaddingElements(shown);
}

void LineListView::RecalculateVisibleLinesFromScratch(bool asyncLoad) {
  // An empty list has no line 0 to start from.
  if (m_lines.empty()) return;
  m_LoadingCellRequests.clear();
  ClearAllLines();
  SetInitialVisibleLines(asyncLoad);
}

void LineListView::RefreshVisibleLines() {
  // Cleared first, so a refresh requested while lines are being added is kept for the next late
  // update.
  m_requiresRefresh = false;
  if (isEmpty || m_lines.empty()) return;
  const Range shown = VisibleLines();
  bool reportedBefore = false;
  // Read once: lines queued by this refresh do not count.
  const bool queueBusy = !m_LoadingCellRequests.empty();
  // Built at once even while the queue is busy, because the queue can only append cells at the
  // end.
  const auto addBefore = [&](int32_t line) { reportedBefore |= AddLine(line, false); };
  const auto addAfter = [&](int32_t line) {
    if (queueBusy) {
      m_LoadingCellRequests.push_back({line, cellLoadDeltaTime});
    } else {
      AddLine(line, true);
    }
  };
  // On false the range is rebuilt without the queue. The rebuild sets the range and placeholders
  // itself, so nothing is left to do here.
  if (!ShiftVisibleLines(shown, addBefore, addAfter)) {
    RecalculateVisibleLinesFromScratch(false);
    return;
  }

  // If a row above was planned at 50 and reports 70, with no other change, the content grows by 20
  // and moves by 20.
  const float lengthBefore = contentLength();
  ApplyContentLength();
  const float grown = contentLength() - lengthBefore;
  // The rows on screen keep their place when rows above them turned out taller or shorter.
  if (reportedBefore && grown != 0 && axis() == kVertical) content().anchoredPosition.y += grown;
  m_visibleRange = shown;
  UpdatePaddingElements(shown);
}

// Builds at most one line a call, and only the head's delay runs down. With a delay of 0.1, three
// queued lines take at least 0.3 seconds; with 0, one is built per update.
void LineListView::LoadNextQueuedLine() {
  if (m_LoadingCellRequests.empty()) return;
  UIControl::AsyncLoadTableCellRequest& head = m_LoadingCellRequests.front();
  head.delta -= Time().deltaTime();
  if (head.delta > 0) return;
  const int32_t line = head.row;
  m_LoadingCellRequests.pop_front();
  // The line may have left the range, or gained a cell, since it was queued.
  if (!Ranges::Contains(m_visibleRange, line) || m_visibleCells.contains(line)) return;
  AddLine(line, true);
  // The visibility event may have sent the row away again.
  const Ptr<ListCell> cell = CellAt(line);
  if (cell && cellFadeInDuration > 0) cell->PlayFadeInAnimation(cellFadeInDuration);
}

void LineListView::ReloadLines(bool atEnd, bool asyncLoad) {
  const bool vertical = axis() == kVertical;
  if (!m_layout) {
    LogError(vertical ? "Vertical Layout Group is null" : "Horizontal Layout Group is null");
    return;
  }
  m_scroller->StopMovement();
  // The horizontal list keeps both flags when it finds no columns; the vertical one clears them before it asks.
  if (vertical) m_requiresReload = m_requiresRefresh = false;
  const int32_t count = CountLines();
  m_lines.Reset(count);
  isEmpty = m_lines.empty();
  ClearAllLines();
  if (m_lines.empty()) {
    SetContentLength(0);
    m_scroll = 0;
    ZeroPlaceholders();
    return;
  }
  if (!vertical) m_requiresReload = m_requiresRefresh = false;
  for (int32_t line = 0; line < count; ++line) FetchLineSize(line);
  m_contentChange = true;
  ApplyContentLength();
  const float scrollable = scrollableLength();
  // The scroll must be in place before the rebuild, which picks its lines by it.
  UpdateScroll(atEnd ? scrollable : 0);
  RecalculateVisibleLinesFromScratch(asyncLoad);
  // Cells built at the end may report other sizes. If the scrollable length goes from 900 to 930,
  // the list moves on to 930.
  if (atEnd && scrollableLength() != scrollable) UpdateScroll(scrollableLength());
}

void LineListView::ExtendLineCount(int32_t additionCount) {
  if (additionCount <= 0) return;
  // Lets RefreshVisibleLines past its empty check when the last reload found no lines.
  isEmpty = false;
  const int32_t first = m_lines.count();
  m_lines.Grow(additionCount);
  for (int32_t line = first; line < m_lines.count(); ++line) FetchLineSize(line);
  m_contentChange = true;
  ApplyContentLength();
}

void LineListView::RemeasureLines() {
  if (m_lines.empty()) return;
  for (int32_t line = 0; line < m_lines.count(); ++line) FetchLineSize(line);
  m_lines.ForgetSums();
  m_contentChange = true;
  ApplyContentLength();
  RefreshVisibleLines();
  // Cells that stayed visible were not sized again by the refresh. The loop runs over a copy, so
  // changes to m_visibleCells meanwhile cannot invalidate it.
  for (const auto& [line, cell] : CellMap(m_visibleCells)) ResizeCell(line);
}

void LineListView::MoveToStart(bool asyncLoad) {
  MoveToEdge(false, [&] { RecalculateVisibleLinesFromScratch(asyncLoad); });
}

void LineListView::MoveToEnd(bool asyncLoad) {
  MoveToEdge(true, [&] { RecalculateVisibleLinesFromScratch(asyncLoad); });
}

void LineListView::MoveToLine(int32_t line, bool above, bool reloadAll, bool asyncLoad) {
  if (m_lines.empty()) return;
  // Lines near the end cannot reach the requested edge: a target of 950 with 900 scrollable
  // becomes 900.
  m_scroll = std::min(ScrollForLine(line, above), scrollableLength());
  if (reloadAll) {
    RecalculateVisibleLinesFromScratch(asyncLoad);
  } else {
    RefreshVisibleLines();
  }
  UpdateScroll(m_scroll);
}

void LineListView::RefreshVisibleCells() {
  for (const auto& [line, cell] : CellMap(m_visibleCells)) {
    // The returned size is ignored, so refilling leaves the line sizes and content length as they
    // are.
    if (cell) FillCell(*cell, line);
  }
}

}  // namespace Brask
