/*
 * Shows a long grid with objects only for the rows in view, while two placeholders stand in for
 * the rest. ReloadData asks the source for counts, heights and widths and rebuilds the visible
 * rows; scrolling later shifts that range in the late update, returning rows and cells to pools
 * and taking them out again. Rows can also be queued, and OnUpdate then builds them a row or a
 * cell at a time. Cells are keyed by row times column count plus column, so the counts must not
 * change while old rows still stand.
 */
#include "client/ui/list/grid_view.h"

#include <algorithm>

#include "core/base/checked.h"
#include "core/base/format.h"
#include "platform/system/clock.h"
#include "platform/system/log.h"

namespace Brask::UIControl {

using namespace Engine;
namespace Ranges = Halvard::RangeExtensions;

void GridView::OnCreate() {
  isEmpty = true;
  FindScroller();
  m_layout = object().GetComponentInChildren<VerticalLayout>(Inactive::Include);
  if (!m_layout) m_layout = &content().object().AddComponent<VerticalLayout>();
  m_layout->expandChildHeight = false;
  m_layout->expandChildWidth = false;
  m_layout->controlChildWidth = true;
  m_layout->controlChildHeight = true;
  MakePlaceholders("TopContentPlaceHolder", "BottomContentPlaceHolder");
}

void GridView::OnUpdate() {
  if (m_requiresReload) ReloadData(false, AsyncLoadMode::None);
  LoadNextStep();
}

void GridView::OnLateUpdate() {
  if (m_requiresRefresh) RefreshVisibleRows();
}

Ptr<GridViewCell> GridView::GetCellAtRowColumn(int32_t row, int32_t column) const {
  const auto found = m_visibleCells.find(row * columnCount() + column);
  return found == m_visibleCells.end() ? nullptr : found->second.get();
}

void GridView::FetchRowHeight(int32_t row) {
  m_lines.SetElementSize(row, source().GetHeightForRowInGridView(*this, row), spacing());
}

// Builds an empty row strip. Its layout leaves cell widths alone because AddCell sets them from
// the column widths. Width and spacing are set only here, so a row taken from the pool keeps those
// it was made with.
SizeElement& GridView::MakeRowObject() {
  SceneObject& row = UiTransform::Create("RowElement", nullptr, Vec2(0)).object();
  row.AddComponent<HorizontalLayout>([this](HorizontalLayout& layout) {
    layout.expandChildHeight = false;
    layout.expandChildWidth = false;
    layout.controlChildWidth = false;
    layout.controlChildHeight = true;
    layout.spacing = source().GetHorizontalSpacingForGridView(*this);
  });
  auto& element = row.AddComponent<SizeElement>();
  element.preferredWidth = content().rect().width;
  return element;
}

void GridView::AddRow(int32_t row, bool atEnd) {
  Ptr<SizeElement> element;
  // Pooled handles may point to rows destroyed in the meantime; those are dropped until a live one
  // turns up.
  while (!element && !m_reusableRows.empty()) {
    element = m_reusableRows.front().get();
    m_reusableRows.pop_front();
  }
  if (element) {
    element->object().SetActive(true);
  } else {
    element = &MakeRowObject();
  }
  element->transform().SetParent(&content(), false);
  element->object().SetName(Format("RowElement{0}", row));
  element->preferredHeight = RowElementHeight(row);
  m_visiableRows[row] = *element;
  // The new row is already counted as a child. With two placeholders and three rows there are five
  // children, so index 3 puts it just before the bottom placeholder; index 1 is just after the top
  // one.
  element->transform().SetSiblingIndex(atEnd ? content().childCount() - 2 : 1);
  onRowVisibilityChanged.Invoke(row, true);
}

void GridView::AddRowCells(int32_t row) {
  for (int32_t column = 0; column < columnCount(); ++column) AddCell(row, column);
}

Ptr<GridViewCell> GridView::AddCell(int32_t row, int32_t column) {
  const int32_t index = row * columnCount() + column;
  // The last row may be partly filled: with 10 cells in 4 columns, row 2 has the indices 8 and 9
  // and its other two columns give none.
  if (index >= m_totalCellNum) return nullptr;
  // A row that is built again keeps the cells it has.
  if (const auto existing = m_visibleCells.find(index); existing != m_visibleCells.end() && existing->second)
    return existing->second.get();
  GridViewCell& cell = source().LoadCellInGridView(*this, index);
  Transform& strip = m_visiableRows.at(row)->transform();
  cell.transform().SetParent(&strip, false);
  source().RefreshCellView(cell, index);
  cell.SetHeight(RowElementHeight(row));
  // A pooled cell may already lie below this very row, so it is moved to the end explicitly to
  // keep the cells in column order.
  cell.transform().SetSiblingIndex(strip.childCount() - 1);
  cell.SetWidth(At(m_columnWidths, column));
  m_visibleCells[index] = cell;
  return &cell;
}

void GridView::AddRowWithCells(int32_t row, bool atEnd) {
  AddRow(row, atEnd);
  AddRowCells(row);
}

// A row still waiting in the queue has no strip to store, yet listeners are told that it is gone.
void GridView::ReleaseLine(int32_t row) {
  if (m_visiableRows.contains(row)) StoreRowForReuse(row);
  onRowVisibilityChanged.Invoke(row, false);
}

void GridView::StoreRowForReuse(int32_t row) {
  const int32_t columns = columnCount();
  const int32_t last = std::min(columns * (row + 1) - 1, m_totalCellNum - 1);
  for (int32_t index = row * columns; index <= last; ++index) {
    const auto found = m_visibleCells.find(index);
    if (found == m_visibleCells.end()) continue;
    // Copied, because erasing the map entry destroys the handle it holds.
    const Handle<GridViewCell> cell = found->second;
    m_visibleCells.erase(found);
    // Pooled cells stay below their old row until they are used again.
    if (cell) m_reusableCells.Store(*cell);
  }
  const Handle<SizeElement> element = m_visiableRows.at(row);
  m_visiableRows.erase(row);
  if (!element) return;
  m_reusableRows.push_front(element);
  // Hiding the strip also hides the pooled cells left below it.
  element->object().SetActive(false);
}

void GridView::SetInitialVisibleRows(AsyncLoadMode loadMode) {
  const Halvard::Range shown = VisibleLines();
  for (int32_t row = shown.from; row <= Ranges::Last(shown); ++row) {
    if (loadMode == AsyncLoadMode::OnceByRow || loadMode == AsyncLoadMode::OnceByCell) {
      m_asyncLoadRequests.push_back({loadMode, row, 0, cellLoadDeltaTime});
    } else {
      AddRowWithCells(row, true);
    }
  }
  // The range covers queued rows too, although they are not built yet; LoadNextStep checks against
  // it whether a row is still wanted.
  m_visibleRange = shown;
  UpdatePaddingElements(shown);
}

void GridView::RecalculateVisibleRowsFromScratch(AsyncLoadMode loadMode) {
  // An empty grid has no row 0 to start from.
  if (m_lines.empty()) return;
  m_asyncLoadRequests.clear();
  // Tells a LoadNextStep in progress that the queue it was working on has been replaced.
  m_queueRebuilds = m_queueRebuilds + 1;
  ClearAllLines();
  SetInitialVisibleRows(loadMode);
}

void GridView::RefreshVisibleRows() {
  // Cleared first, so that a refresh asked for during this one is kept for the next late update.
  m_requiresRefresh = false;
  if (isEmpty || m_lines.empty()) return;
  const Halvard::Range shown = VisibleLines();
  // Read once: rows queued by this refresh do not count.
  const bool queueBusy = !m_asyncLoadRequests.empty();
  const AsyncLoadMode headMode = queueBusy ? m_asyncLoadRequests.front().mode : AsyncLoadMode::None;
  const auto addAfter = [&](int32_t row) {
    // New rows must line up behind those still queued. If rows 5 and 6 wait and row 7 were built
    // now, they would later be added at the end, below it.
    if (queueBusy) {
      m_asyncLoadRequests.push_back({headMode, row, 0, cellLoadDeltaTime});
    } else {
      AddRowWithCells(row, true);
    }
  };
  if (!ShiftVisibleLines(
          shown, [this](int32_t row) { AddRowWithCells(row, false); }, addAfter)) {
    RecalculateVisibleRowsFromScratch(AsyncLoadMode::None);
    return;
  }
  m_visibleRange = shown;
  UpdatePaddingElements(shown);
}

void GridView::FadeIn(GridViewCell& cell) const {
  if (cellFadeInDuration > 0) cell.PlayFadeInAnimation(cellFadeInDuration);
}

void GridView::LoadNextStep() {
  if (m_asyncLoadRequests.empty()) return;
  AsyncLoadRequest& head = m_asyncLoadRequests.front();
  // Only the head counts down, so the waits add up along the queue. A wait of 0.05 with frames of
  // 0.02 leaves 0.03, then 0.01, and the step runs in the third frame.
  head.delta -= Time().deltaTime();
  if (head.delta > 0) return;
  // Copied: adding rows and cells runs scripts, which may rebuild the grid and its queue.
  const AsyncLoadRequest step = head;
  const int32_t rebuilds = m_queueRebuilds;
  const auto rowStands = [&] { return m_queueRebuilds == rebuilds && m_visiableRows.contains(step.row); };
  // The row was scrolled out of view while it waited.
  if (!Ranges::Contains(m_visibleRange, step.row)) {
    m_asyncLoadRequests.pop_front();
    return;
  }
  // A row request is finished in one step and leaves the queue before any script runs; a cell
  // request stays at the head until its last column.
  if (step.mode == AsyncLoadMode::OnceByRow) m_asyncLoadRequests.pop_front();
  if (!m_visiableRows.contains(step.row)) AddRow(step.row, true);
  if (step.mode == AsyncLoadMode::OnceByRow) {
    if (!rowStands()) return;
    AddRowCells(step.row);
    for (int32_t column = 0; column < columnCount(); ++column) {
      if (const auto cell = GetCellAtRowColumn(step.row, column)) FadeIn(*cell);
    }
    return;
  }
  const Ptr<GridViewCell> cell = rowStands() ? AddCell(step.row, step.count) : nullptr;
  // Once rebuilt, the head of the queue is another request.
  if (m_queueRebuilds != rebuilds) return;
  if (cell) FadeIn(*cell);
  // The same request moves on to the next column with a fresh wait. The last column, or a cell
  // beyond the total, ends the row.
  if (cell && step.count + 1 < columnCount()) {
    AsyncLoadRequest& same = m_asyncLoadRequests.front();
    same.count = step.count + 1;
    same.delta = cellLoadDeltaTime;
  } else {
    m_asyncLoadRequests.pop_front();
  }
}

void GridView::ReloadData(bool isBottom, AsyncLoadMode loadMode) {
  if (!m_layout) {
    LogError("Vertical Layout Group is null");
    return;
  }
  m_scroller->StopMovement();
  // Must come before the counts are read again: storing a row works out its cells from the old
  // total and column count.
  ClearAllLines();
  m_totalCellNum = source().GetTotalNumberOfCellsForGridView(*this);
  const int32_t rows = source().GetNumberOfRowsForGridView(*this);
  m_lines.Reset(rows);
  m_columnWidths.assign(static_cast<size_t>(std::max(source().GetNumberOfColumnsForGridView(*this), 0)), 0.0f);
  isEmpty = m_lines.empty();
  if (m_lines.empty()) {
    m_scroll = 0;
    SetContentLength(0);
    ZeroPlaceholders();
    return;
  }
  for (int32_t row = 0; row < rows; ++row) FetchRowHeight(row);
  for (int32_t column = 0; column < columnCount(); ++column)
    m_columnWidths[column] = source().GetWidthForColumnInGridView(*this, column);
  m_requiresReload = false;
  m_requiresRefresh = false;
  m_contentChange = true;
  ApplyContentLength();
  // The content length is applied first because the bottom position comes from the scrollable
  // length, and the rows are built last, for the position set here.
  UpdateScroll(isBottom ? scrollableLength() : 0);
  RecalculateVisibleRowsFromScratch(loadMode);
}

// Adds rows at the end without rebuilding those on screen. The source must already count the new
// cells, since the total is read from it, while the number of rows comes from the caller. Only new
// rows are measured: 10 rows extended by 5 fetch the heights of rows 10 to 14.
void GridView::ExtendRowCount(int32_t additionCount) {
  if (additionCount <= 0) return;
  m_totalCellNum = source().GetTotalNumberOfCellsForGridView(*this);
  const int32_t first = m_lines.count();
  m_lines.Grow(additionCount);
  for (int32_t row = first; row < m_lines.count(); ++row) FetchRowHeight(row);
  // A grid that was reloaded without rows never measured its columns.
  if (isEmpty) {
    for (int32_t column = 0; column < columnCount(); ++column)
      m_columnWidths[column] = source().GetWidthForColumnInGridView(*this, column);
    isEmpty = false;
  }
  m_contentChange = true;
  ApplyContentLength();
}

void GridView::MoveToTop(AsyncLoadMode loadMode) {
  MoveToEdge(false, [&] { RecalculateVisibleRowsFromScratch(loadMode); });
}

void GridView::MoveToBottom(AsyncLoadMode loadMode) {
  MoveToEdge(true, [&] { RecalculateVisibleRowsFromScratch(loadMode); });
}

void GridView::MoveToRow(int32_t row, bool above) {
  if (m_lines.empty()) return;
  // Capped at the scrollable length: a row that would need 900 where only 700 can be scrolled
  // stops at 700.
  m_scroll = std::min(ScrollForLine(row, above), scrollableLength());
  UpdateScroll(m_scroll);
}

void GridView::RefreshVisibleCells() {
  // Loops over a copy, because the source's refresh may itself add or release cells.
  for (const auto& [index, cell] : CellMap(m_visibleCells)) {
    if (cell) source().RefreshCellView(*cell, index);
  }
}

}  // namespace Brask::UIControl
