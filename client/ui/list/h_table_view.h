// The virtualised list laid out left to right: columns in place of rows.
#pragma once

#include "client/ui/list/line_list_view.h"

namespace Brask::UIControl {

class HTableView;

class HTableViewCell : public ListCell {
 public:
  float width() const { return _width; }
  void SetWidth(float width) { ApplySize(Engine::kHorizontal, width, _width); }

 private:
  float _width = 0;
};

// Column numbers count from 0.
class IHTableViewDataSource {
 public:
  virtual int32_t GetNumberOfColumnsForTableView(HTableView& tableView) = 0;
  // Without the spacing.
  virtual float GetWidthForColumnInTableView(HTableView& tableView, int32_t column) = 0;
  // Active, below the view's content.
  virtual HTableViewCell& LoadCellForColumnInTableView(HTableView& tableView, int32_t column) = 0;
  virtual void RefreshCellView(HTableViewCell& cell, int32_t column) = 0;

 protected:
  ~IHTableViewDataSource() = default;
};

// On the object of a scroll container whose content has a horizontal layout and is not stretched horizontally. The
// view's own rectangle is what it shows. Scroll offsets are content units from the content's left edge.
class HTableView : public LineListView {
 public:
  HTableView() : LineListView(Engine::kHorizontal, 0) {}

  // Ends at the left, or at the right edge.
  void ReloadData(bool isRight = false, bool asyncLoad = false) { ReloadLines(isRight, asyncLoad); }
  void ExtendColumnCount(int32_t additionCount) { ExtendLineCount(additionCount); }
  void MoveToLeft(bool asyncLoad = false) { MoveToStart(asyncLoad); }
  void MoveToRight(bool asyncLoad = false) { MoveToEnd(asyncLoad); }
  void MoveToColumn(int32_t column, bool above = true, bool reloadAll = false, bool asyncLoad = false) {
    MoveToLine(column, above, reloadAll, asyncLoad);
  }
  float GetScrollXForColumn(int32_t column, bool above) { return ScrollForLine(column, above); }
  void UpdateScrollX(float value) { UpdateScroll(value); }
  float scrollX() const { return scroll(); }
  void SetScrollX(float value) { SetScroll(value, false); }
  void RefreshVisibleColumns() { RefreshVisibleLines(); }
  void RecalculateVisibleColumnsFromScratch(bool asyncLoad) { RecalculateVisibleLinesFromScratch(asyncLoad); }
  Ptr<HTableViewCell> GetCellAtColumn(int32_t column) const {
    return dynamic_cast<HTableViewCell*>(CellAt(column).get());
  }
  Ptr<HTableViewCell> GetReusableCell(const std::string& reuseIdentifier) {
    return dynamic_cast<HTableViewCell*>(TakeReusableCell(reuseIdentifier).get());
  }
  // Measures one column again, after the scripts changed it.
  void NotifyCellDimensionsChanged(int32_t column);

  float scrollableWidth() const { return scrollableLength(); }
  Ptr<IHTableViewDataSource> dataSource() const { return m_dataSource.get(); }
  void SetDataSource(Ptr<IHTableViewDataSource> source) {
    m_dataSource.Set(source);
    m_requiresReload = false;
  }

 protected:
  int32_t CountLines() override { return m_dataSource.Required().GetNumberOfColumnsForTableView(*this); }
  float MeasureLine(int32_t column) override {
    return m_dataSource.Required().GetWidthForColumnInTableView(*this, column);
  }
  ListCell& LoadCell(int32_t column) override {
    return m_dataSource.Required().LoadCellForColumnInTableView(*this, column);
  }
  // Its data source reports no widths.
  float FillCell(ListCell& cell, int32_t column) override {
    m_dataSource.Required().RefreshCellView(static_cast<HTableViewCell&>(cell), column);
    return 0;
  }
  void SizeCell(ListCell& cell, float width) override { static_cast<HTableViewCell&>(cell).SetWidth(width); }

 private:
  Engine::Transient<DataSourceSlot<IHTableViewDataSource>> m_dataSource;
};

}  // namespace Brask::UIControl
