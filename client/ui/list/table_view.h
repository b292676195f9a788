// The virtualised vertical list: only the rows in the viewport have cells, and two placeholders stand for the rest.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>

#include "client/ui/list/line_sizes.h"
#include "client/ui/list/list_cell.h"
#include "platform/ui/scroll_container.h"

namespace Brask::UIControl {

// A row (or, in the horizontal list, a column) waiting to be built.
struct AsyncLoadTableCellRequest {
  int32_t row = 0;
  float delta = 0;  // Seconds still to wait once it is at the head of the queue.
};

}  // namespace Brask::UIControl

namespace Brask::Halvard {

class TableView;

class TableViewCell : public ListCell {
 public:
  float height() const { return _height; }
  void SetHeight(float height) { ApplySize(Engine::kVertical, height, _height); }

 private:
  float _height = 0;
};

// Row numbers count from 0.
class ITableViewDataSource {
 public:
  virtual int32_t GetNumberOfRowsForTableView(TableView& tableView) = 0;
  // Without the spacing.
  virtual float GetHeightForRowInTableView(TableView& tableView, int32_t row) = 0;
  // Active, below the view's content.
  virtual TableViewCell& LoadCellForRowInTableView(TableView& tableView, int32_t row) = 0;
  // The row's actual height, or 0 when the planned one stands.
  virtual float RefreshCellView(TableViewCell& cell, int32_t row) = 0;

 protected:
  ~ITableViewDataSource() = default;
};

// On the object of a scroll container whose content has a vertical layout. The content's height must be its size
// delta: it is not stretched vertically. Scroll offsets are content units below the content's top.
class TableView : public Engine::UiComponent {
 public:
  using CellVisibilityChangeEvent = Engine::Event<int32_t, bool>;

  void ReloadData(bool isBottom = false, bool asyncLoad = false);
  void ExtendRowCount(int32_t additionCount);
  void RefreshVisibleRowHeight();
  void MoveToTop(bool asyncLoad = false);
  void MoveToBottom(bool asyncLoad = false);
  void MoveToRow(int32_t row, bool above = true, bool reloadAll = false, bool asyncLoad = false);
  // The offset of the row's top edge, or with `above` false of its bottom edge.
  float GetScrollYForRow(int32_t row, bool above);
  void UpdateScrollY(float value);
  float scrollY() const { return m_scrollY; }
  void SetScrollY(float value);
  bool IsInBottom() const { return m_scrollY >= scrollableHeight() - 2; }
  bool IsLoading() const { return !m_LoadingCellRequests.empty(); }
  void RefreshVisibleCells();
  void RefreshVisibleRows();
  void RecalculateVisibleRowsFromScratch(bool asyncLoad);
  Ptr<TableViewCell> GetCellAtRow(int32_t row) const;
  // For data sources: a pooled cell, activated.
  Ptr<TableViewCell> GetReusableCell(const std::string& reuseIdentifier) {
    return m_reusableCells.Take(reuseIdentifier);
  }

  const std::map<int32_t, Engine::Handle<TableViewCell>>& visibleCells() const { return m_visibleCells; }
  Engine::UiTransform& content() const { return *m_scroller->content; }
  Range visibleRowRange() const { return m_visibleRowRange; }
  float scrollableHeight() const;
  float viewportHeight() const;
  Ptr<ITableViewDataSource> dataSource() const;
  // The source must be an engine object; it is dropped with it.
  void SetDataSource(Ptr<ITableViewDataSource> source);

  float cellLoadDeltaTime = 0.05f;  // Seconds.
  float cellFadeInDuration = 0.3f;  // Seconds; 0 or less fades nothing.
  CellVisibilityChangeEvent onCellVisibilityChanged;
  bool isEmpty = true;
  // Reloads at the next update.
  bool m_requiresReload = false;

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;
  void OnLateUpdate() override;

 private:
  ITableViewDataSource& source() const;
  float spacing() const { return m_rowLayout->spacing; }
  float paddingTop() const { return static_cast<float>(m_rowLayout->padding.top); }
  float paddingBottom() const { return static_cast<float>(m_rowLayout->padding.bottom); }
  float contentHeight() const { return content().rect().size().y; }
  void FetchRowHeight(int32_t row);
  void SetNormalizedFromScroll(float scroll);
  void ApplyContentHeight();
  Range ComputeVisibleRows();
  bool AddRow(int32_t row, bool atEnd);
  void HideRow(int32_t row);
  void ClearAllRows();
  void SetInitialVisibleRows(bool asyncLoad);
  void UpdatePaddingElements();
  void LoadNextQueuedRow();

  Engine::Handle<Engine::VerticalLayout> m_rowLayout;
  Engine::Handle<Engine::ScrollContainer> m_scroller;
  Engine::Handle<Engine::SizeElement> m_topContentPlaceHolder;
  Engine::Handle<Engine::SizeElement> m_bottomContentPlaceholder;
  Engine::Transient<LineSizes> m_rowHeights;
  Engine::Transient<std::map<int32_t, Engine::Handle<TableViewCell>>> m_visibleCells;
  Engine::Transient<Range> m_visibleRowRange;
  Engine::Transient<CellPool<TableViewCell>> m_reusableCells;
  Engine::Transient<std::deque<UIControl::AsyncLoadTableCellRequest>> m_LoadingCellRequests;
  Engine::Transient<Engine::Handle<Engine::Object>> m_dataSourceOwner;
  Engine::Transient<ITableViewDataSource*> m_dataSource;
  Engine::Transient<float> m_scrollY;
  Engine::Transient<bool> m_requiresRefresh;
  Engine::Transient<bool> m_contentRectYChange;
  Engine::Transient<Engine::ListenerId> m_scrollListener;
};

}  // namespace Brask::Halvard
