/*
 * Keeps cells only for the rows in view and lets two placeholders fill the height of the others.
 * ReloadData asks the data source for the row count and every height, sizes the content and builds
 * the visible rows. Scrolling then only records the offset and raises a flag; OnLateUpdate
 * compares the old range of rows with the new one, pools the cells that left and loads those that
 * entered. Rows loaded asynchronously wait in a queue that OnUpdate works through, at most one a
 * frame.
 */
#include "client/ui/list/table_view.h"

#include <algorithm>
#include <cmath>

#include "core/base/error.h"
#include "core/base/format.h"
#include "platform/system/clock.h"
#include "platform/system/log.h"

namespace Brask::Halvard {

using namespace Engine;
using RangeExtensions::Contains;
using RangeExtensions::Last;

namespace {

// Below the content, with a rectangle and a size element of which only the preferred height counts.
SizeElement& MakePlaceholder(const char* name, UiTransform& content) {
  return UiTransform::Create(name, &content, Vec2(0)).object().AddComponent<SizeElement>();
}

}  // namespace

void TableView::OnCreate() {
  m_contentRectYChange = false;
  m_scrollY = 0;
  isEmpty = true;
  m_scroller = object().GetComponent<ScrollContainer>();
  if (!m_scroller || !m_scroller->content) throw StateError("A table view needs a scroll container with a content");
  SceneObject& holder = content().object();
  m_rowLayout = holder.GetComponent<VerticalLayout>();
  if (!m_rowLayout) {
    m_rowLayout = holder.AddComponent<VerticalLayout>([](VerticalLayout& layout) {
      layout.controlChildWidth = false;
      layout.expandChildWidth = false;
      layout.expandChildHeight = false;
    });
  }
  // Set on a layout that was already there too, because the placeholders work through their
  // preferred heights.
  m_rowLayout->controlChildHeight = true;
  m_topContentPlaceHolder = MakePlaceholder("TopContentPlaceHolder", content());
  m_bottomContentPlaceholder = MakePlaceholder("BottomContentPlaceHolder", content());
}

void TableView::OnEnable() {
  if (!m_scroller) return;
  m_scrollListener = m_scroller->valueChanged.Add(*this, [this](Vec2 position) {
    // The normalized position is 1 at the top and 0 at the bottom: 0.25 with 800 to scroll is an
    // offset of 600.
    m_scrollY = (1 - position.y) * scrollableHeight();
    m_requiresRefresh = true;
  });
}

void TableView::OnDisable() {
  if (m_scroller) m_scroller->valueChanged.Remove(m_scrollListener);
}

void TableView::OnUpdate() {
  if (m_requiresReload) ReloadData();
  LoadNextQueuedRow();
}

void TableView::OnLateUpdate() {
  if (m_requiresRefresh) RefreshVisibleRows();
}

Ptr<ITableViewDataSource> TableView::dataSource() const { return m_dataSourceOwner ? m_dataSource.value : nullptr; }

void TableView::SetDataSource(Ptr<ITableViewDataSource> source) {
  // The owner handle decides whether dataSource() returns the pointer, so a source that is not an
  // Object counts as none. Setting a source also cancels a pending reload; the caller has to start
  // one.
  m_dataSourceOwner = Handle<Object>(dynamic_cast<Object*>(source.get()));
  m_dataSource = source.get();
  m_requiresReload = false;
}

ITableViewDataSource& TableView::source() const {
  if (!dataSource()) throw StateError("The table view has no data source");
  return *m_dataSource.value;
}

float TableView::viewportHeight() const {
  return m_scroller && m_scroller->viewport ? std::abs(m_scroller->viewport->rect().size().y) : 0;
}

float TableView::scrollableHeight() const { return std::max(contentHeight() - viewportHeight(), 0.0f); }

void TableView::FetchRowHeight(int32_t row) {
  m_rowHeights.SetElementSize(row, source().GetHeightForRowInTableView(*this, row), spacing());
}

void TableView::ApplyContentHeight() {
  if (!m_contentRectYChange) return;
  m_contentRectYChange = false;
  content().sizeDelta.y = m_rowHeights.total() + paddingTop() + paddingBottom();
}

Range TableView::ComputeVisibleRows() { return m_rowHeights.Visible(m_scrollY, paddingTop(), viewportHeight()); }

void TableView::SetNormalizedFromScroll(float scroll) {
  const float scrollable = scrollableHeight();
  // The inverse of the scroll listener's sum; content that fits the view counts as being at the
  // top, which also avoids a division by zero.
  m_scroller->SetNormalizedPosition(kVertical, scrollable > 0 ? 1 - scroll / scrollable : 1);
}

void TableView::UpdateScrollY(float value) {
  if (isEmpty) return;
  m_scrollY = std::min(value, scrollableHeight());
  SetNormalizedFromScroll(m_scrollY);
}

void TableView::SetScrollY(float value) {
  if (isEmpty || m_rowHeights.empty()) return;
  // The limit is the last row's top edge, whereas UpdateScrollY stops at scrollableHeight and does
  // not ask for a refresh.
  m_scrollY = std::clamp(value, 0.0f, GetScrollYForRow(m_rowHeights.count() - 1, true));
  m_requiresRefresh = true;
  SetNormalizedFromScroll(m_scrollY);
}

// With rows of 50, no spacing and a top padding of 5, row 2 has its bottom edge at 155 and its top
// edge at 105.
float TableView::GetScrollYForRow(int32_t row, bool above) {
  if (!Contains({0, m_rowHeights.count()}, row))
    throw IndexError(Format("Row {0} is not in a table view of {1} rows", row, m_rowHeights.count()));
  const float bottom = m_rowHeights.SumThrough(row) + paddingTop();
  return above ? bottom - m_rowHeights.size(row) : bottom;
}

Ptr<TableViewCell> TableView::GetCellAtRow(int32_t row) const {
  const auto found = m_visibleCells.find(row);
  return found == m_visibleCells.end() ? nullptr : found->second.get();
}

bool TableView::AddRow(int32_t row, bool atEnd) {
  TableViewCell& cell = source().LoadCellForRowInTableView(*this, row);
  const float actual = source().RefreshCellView(cell, row);
  const bool reported = actual != 0;
  // Stored sizes include the gap above a row, which row 0 does not have: three rows of 50 with
  // spacing 10 are kept as 50, 60 and 60. The caller applies the changed content height.
  if (reported && m_rowHeights.Set(row, row >= 1 ? actual + spacing() : actual)) m_contentRectYChange = true;
  cell.SetHeight(m_rowHeights.ElementSize(row, spacing()));
  m_visibleCells[row] = cell;
  // The cell is already a child of the content here. A fourth row makes 6 children with the
  // placeholders, so the cell takes index 4 and the bottom placeholder stays last at 5.
  cell.transform().SetSiblingIndex(atEnd ? content().childCount() - 2 : 1);
  onCellVisibilityChanged.Invoke(row, true);
  return reported;
}

// Moves the start of the range only when the first row goes, so rows must be hidden from either
// end and, at the top, in ascending order. A row still queued has no cell, but listeners are told
// all the same.
void TableView::HideRow(int32_t row) {
  if (row == m_visibleRowRange.from) m_visibleRowRange.from = row + 1;
  --m_visibleRowRange.count;
  if (const auto found = m_visibleCells.find(row); found != m_visibleCells.end()) {
    const Handle<TableViewCell> cell = found->second;
    m_visibleCells.erase(found);
    if (cell) m_reusableCells.Store(*cell);
  }
  onCellVisibilityChanged.Invoke(row, false);
}

void TableView::ClearAllRows() {
  // Both bounds are taken beforehand, because HideRow changes the range.
  const int32_t first = m_visibleRowRange.from;
  const int32_t last = Last(m_visibleRowRange);
  for (int32_t row = first; row <= last; ++row) HideRow(row);
  m_visibleRowRange = Range{};
}

void TableView::SetInitialVisibleRows(bool asyncLoad) {
  const Range shown = ComputeVisibleRows();
  for (int32_t row = shown.from; row <= Last(shown); ++row) {
    if (asyncLoad) {
      m_LoadingCellRequests.push_back({row, cellLoadDeltaTime});
    } else {
      AddRow(row, true);
    }
  }
  ApplyContentHeight();
  m_visibleRowRange = shown;
  UpdatePaddingElements();
}

void TableView::RecalculateVisibleRowsFromScratch(bool asyncLoad) {
  // An empty view has no row 0 to start from.
  if (m_rowHeights.empty()) return;
  m_LoadingCellRequests.clear();
  ClearAllRows();
  SetInitialVisibleRows(asyncLoad);
}

void TableView::RefreshVisibleRows() {
  m_requiresRefresh = false;
  if (isEmpty || m_rowHeights.empty()) return;
  const Range shown = ComputeVisibleRows();
  const Range old = m_visibleRowRange;
  // Also true for an empty old range, whose last row is -1, so the first refresh builds from
  // scratch.
  if (Last(old) < shown.from || Last(shown) < old.from) {
    RecalculateVisibleRowsFromScratch(false);
    return;
  }
  for (int32_t row = old.from; row < shown.from; ++row) HideRow(row);
  for (int32_t row = Last(shown) + 1; row <= Last(old); ++row) HideRow(row);

  bool reportedAbove = false;
  // Runs upwards through the list, since each cell goes in directly below the top placeholder.
  for (int32_t row = m_visibleRowRange.from - 1; row >= shown.from; --row) reportedAbove |= AddRow(row, false);
  // While rows are queued, new ones at the bottom must queue too: a loaded cell goes to the end,
  // so row 9 added at once would sit above a waiting row 8.
  const bool queueBusy = !m_LoadingCellRequests.empty();
  for (int32_t row = Last(old) + 1; row <= Last(shown); ++row) {
    if (queueBusy) {
      m_LoadingCellRequests.push_back({row, cellLoadDeltaTime});
    } else {
      AddRow(row, true);
    }
  }

  const float heightBefore = contentHeight();
  ApplyContentHeight();
  const float grown = contentHeight() - heightBefore;
  // The rows on screen keep their place when rows above them turned out taller or shorter.
  if (reportedAbove && grown != 0) content().anchoredPosition.y += grown;
  m_visibleRowRange = shown;
  UpdatePaddingElements();
}

void TableView::UpdatePaddingElements() {
  const float above = m_rowHeights.SumBefore(m_visibleRowRange.from);
  m_topContentPlaceHolder->preferredHeight = above;
  m_topContentPlaceHolder->object().SetActive(above > 0);
  // The layout puts one more gap before the placeholder, hence the last spacing. Ten rows of 50
  // with spacing 10 and no padding total 590; with 3 to 5 in view, 170 lies above and 590 - 350 -
  // 10 = 230 below. At the last row the result is -10 and the placeholder is switched off.
  const float below =
      contentHeight() - m_rowHeights.SumThrough(Last(m_visibleRowRange)) - paddingTop() - paddingBottom() - spacing();
  m_bottomContentPlaceholder->preferredHeight = below;
  m_bottomContentPlaceholder->object().SetActive(below > 0);
}

void TableView::LoadNextQueuedRow() {
  if (m_LoadingCellRequests.empty()) return;
  UIControl::AsyncLoadTableCellRequest& head = m_LoadingCellRequests.front();
  // Only the head of the queue counts down, so the delays add up from row to row.
  head.delta -= Time().deltaTime();
  if (head.delta > 0) return;
  const int32_t row = head.row;
  m_LoadingCellRequests.pop_front();
  // The row may have scrolled out or gained a cell while it waited.
  if (!Contains(m_visibleRowRange, row) || m_visibleCells.contains(row)) return;
  AddRow(row, true);
  if (cellFadeInDuration > 0) m_visibleCells[row]->PlayFadeInAnimation(cellFadeInDuration);
}

void TableView::ReloadData(bool isBottom, bool asyncLoad) {
  // OnCreate sets the layout only once the scroll container is found, so this check covers
  // m_scroller as well.
  if (!m_rowLayout) {
    LogError("Vertical Layout Group is null");
    return;
  }
  m_scroller->StopMovement();
  m_requiresReload = false;
  m_requiresRefresh = false;
  const int32_t rows = source().GetNumberOfRowsForTableView(*this);
  m_rowHeights.Reset(rows);
  isEmpty = rows <= 0;
  ClearAllRows();
  if (m_rowHeights.empty()) {
    content().sizeDelta.y = 0;
    m_scrollY = 0;
    m_topContentPlaceHolder->preferredHeight = 0;
    m_bottomContentPlaceholder->preferredHeight = 0;
    return;
  }
  for (int32_t row = 0; row < rows; ++row) FetchRowHeight(row);
  m_contentRectYChange = true;
  ApplyContentHeight();
  const float scrollable = scrollableHeight();
  UpdateScrollY(isBottom ? scrollable : 0);
  RecalculateVisibleRowsFromScratch(asyncLoad);
  // Filling the cells may have changed their heights and so moved the bottom.
  if (isBottom && scrollableHeight() != scrollable) UpdateScrollY(scrollableHeight());
}

void TableView::ExtendRowCount(int32_t additionCount) {
  if (additionCount <= 0) return;
  isEmpty = false;
  const int32_t first = m_rowHeights.count();
  m_rowHeights.Grow(additionCount);
  for (int32_t row = first; row < m_rowHeights.count(); ++row) FetchRowHeight(row);
  m_contentRectYChange = true;
  ApplyContentHeight();
}

// Asks the source for every height again, which replaces those the cells reported.
void TableView::RefreshVisibleRowHeight() {
  if (m_rowHeights.empty()) return;
  for (int32_t row = 0; row < m_rowHeights.count(); ++row) FetchRowHeight(row);
  m_rowHeights.ForgetSums();
  m_contentRectYChange = true;
  ApplyContentHeight();
  RefreshVisibleRows();
  for (const auto& [row, cell] : std::map(m_visibleCells)) {
    if (cell) cell->SetHeight(m_rowHeights.ElementSize(row, spacing()));
  }
}

void TableView::MoveToTop(bool asyncLoad) {
  if (m_rowHeights.empty()) return;
  m_scrollY = 0;
  RecalculateVisibleRowsFromScratch(asyncLoad);
  UpdateScrollY(0);
}

void TableView::MoveToBottom(bool asyncLoad) {
  if (m_rowHeights.empty()) return;
  m_scrollY = scrollableHeight();
  RecalculateVisibleRowsFromScratch(asyncLoad);
  UpdateScrollY(scrollableHeight());
}

void TableView::MoveToRow(int32_t row, bool above, bool reloadAll, bool asyncLoad) {
  if (m_rowHeights.empty()) return;
  // Rows near the end cannot reach the top of the view: with content 1000 and a view of 300, a row
  // at 900 gives 700. A row out of range throws before anything changes.
  m_scrollY = std::min(GetScrollYForRow(row, above), scrollableHeight());
  if (reloadAll) {
    RecalculateVisibleRowsFromScratch(asyncLoad);
  } else {
    RefreshVisibleRows();
  }
  UpdateScrollY(m_scrollY);
}

void TableView::RefreshVisibleCells() {
  // Walks a copy, as the source may change the visible cells; the heights it returns are not used
  // here.
  for (const auto& [row, cell] : std::map(m_visibleCells)) {
    if (cell) source().RefreshCellView(*cell, row);
  }
}

}  // namespace Brask::Halvard
