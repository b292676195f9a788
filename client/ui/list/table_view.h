// The virtualised vertical list: only the rows in the viewport have cells, and two placeholders stand for the rest.
#pragma once

#include "client/ui/list/line_list_view.h"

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

// On the object of a scroll container whose content has a vertical layout and is not stretched vertically. Scroll
// offsets are content units below the content's top. A row out of range is an IndexError.
class TableView : public LineListView {
 public:
  TableView() : LineListView(Engine::kVertical, 0.05f) {}

  // Ends at the top, or at the bottom.
  void ReloadData(bool isBottom = false, bool asyncLoad = false) { ReloadLines(isBottom, asyncLoad); }
  // The new rows show from the next refresh.
  void ExtendRowCount(int32_t additionCount) { ExtendLineCount(additionCount); }
  void RefreshVisibleRowHeight() { RemeasureLines(); }
  void MoveToTop(bool asyncLoad = false) { MoveToStart(asyncLoad); }
  void MoveToBottom(bool asyncLoad = false) { MoveToEnd(asyncLoad); }
  // Puts the row's top edge, or with `above` false its bottom edge, at the top of the viewport.
  void MoveToRow(int32_t row, bool above = true, bool reloadAll = false, bool asyncLoad = false) {
    MoveToLine(row, above, reloadAll, asyncLoad);
  }
  float GetScrollYForRow(int32_t row, bool above) { return ScrollForLine(row, above); }
  void UpdateScrollY(float value) { UpdateScroll(value); }
  float scrollY() const { return scroll(); }
  void SetScrollY(float value) { SetScroll(value, false); }
  bool IsInBottom() const { return scroll() >= scrollableLength() - 2; }
  void RefreshVisibleRows() { RefreshVisibleLines(); }
  void RecalculateVisibleRowsFromScratch(bool asyncLoad) { RecalculateVisibleLinesFromScratch(asyncLoad); }
  Ptr<TableViewCell> GetCellAtRow(int32_t row) const { return dynamic_cast<TableViewCell*>(CellAt(row).get()); }
  // For data sources: a pooled cell, activated.
  Ptr<TableViewCell> GetReusableCell(const std::string& reuseIdentifier) {
    return dynamic_cast<TableViewCell*>(TakeReusableCell(reuseIdentifier).get());
  }

  float scrollableHeight() const { return scrollableLength(); }
  float viewportHeight() const { return viewportLength(); }
  Ptr<ITableViewDataSource> dataSource() const { return m_dataSource.get(); }
  void SetDataSource(Ptr<ITableViewDataSource> source) {
    m_dataSource.Set(source);
    m_requiresReload = false;
  }

 protected:
  int32_t CountLines() override { return m_dataSource.Required().GetNumberOfRowsForTableView(*this); }
  float MeasureLine(int32_t row) override { return m_dataSource.Required().GetHeightForRowInTableView(*this, row); }
  ListCell& LoadCell(int32_t row) override { return m_dataSource.Required().LoadCellForRowInTableView(*this, row); }
  float FillCell(ListCell& cell, int32_t row) override {
    return m_dataSource.Required().RefreshCellView(static_cast<TableViewCell&>(cell), row);
  }
  void SizeCell(ListCell& cell, float height) override { static_cast<TableViewCell&>(cell).SetHeight(height); }

 private:
  Engine::Transient<DataSourceSlot<ITableViewDataSource>> m_dataSource;
};

}  // namespace Brask::Halvard
