// The virtualised grid: a vertical list of row objects, each a horizontal strip of cells. Only the rows in the viewport
// exist; rows and cells are both pooled.
#pragma once

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "client/ui/list/list_cell.h"
#include "client/ui/list/virtual_list.h"

namespace Brask::UIControl {

class GridView;

class GridViewCell : public ListCell {
 public:
  float height() const { return _height; }
  void SetHeight(float height) { ApplySize(Engine::kVertical, height, _height); }
  float width() const { return _width; }
  void SetWidth(float width) { ApplySize(Engine::kHorizontal, width, _width); }

 private:
  float _height = 0;
  float _width = 0;
};

// Rows, columns and cell indices count from 0; a cell's index is row × column count + column.
class IGridViewDataSource {
 public:
  virtual int32_t GetTotalNumberOfCellsForGridView(GridView& gridView) = 0;
  virtual int32_t GetNumberOfColumnsForGridView(GridView& gridView) = 0;
  virtual int32_t GetNumberOfRowsForGridView(GridView& gridView) = 0;
  // The gap between the cells of a row.
  virtual float GetHorizontalSpacingForGridView(GridView& gridView) = 0;
  virtual float GetHeightForRowInGridView(GridView& gridView, int32_t row) = 0;
  virtual float GetWidthForColumnInGridView(GridView& gridView, int32_t column) = 0;
  // Active, and not yet placed in a row.
  virtual GridViewCell& LoadCellInGridView(GridView& gridView, int32_t cellIndex) = 0;
  virtual void RefreshCellView(GridViewCell& cell, int32_t cellIndex) = 0;

 protected:
  ~IGridViewDataSource() = default;
};

// On the object of a scroll container whose content is not stretched vertically. Scroll offsets are content units
// below the content's top.
class GridView : public VirtualList {
 public:
  enum class AsyncLoadMode { None = 0, OnceByRow = 1, OnceByCell = 2 };

  struct AsyncLoadRequest {
    AsyncLoadMode mode = AsyncLoadMode::None;
    int32_t row = 0;
    int32_t count = 0;  // In OnceByCell mode, the column of the next cell to build.
    float delta = 0;    // Seconds still to wait at the head of the queue.
  };

  using RowVisibilityChangeEvent = Engine::Event<int32_t, bool>;
  using CellMap = std::map<int32_t, Engine::Handle<GridViewCell>>;
  using RowMap = std::map<int32_t, Engine::Handle<Engine::SizeElement>>;

  GridView() : VirtualList(Engine::kVertical) {}

  void ReloadData(bool isBottom = false, AsyncLoadMode loadMode = AsyncLoadMode::None);
  void ExtendRowCount(int32_t additionCount);
  void MoveToTop(AsyncLoadMode loadMode = AsyncLoadMode::None);
  void MoveToBottom(AsyncLoadMode loadMode = AsyncLoadMode::None);
  // Sets the offset alone; the rows follow at the next refresh.
  void MoveToRow(int32_t row, bool above = true);
  float GetScrollYForRow(int32_t row, bool above) { return ScrollForLine(row, above); }
  void UpdateScrollY(float value) { UpdateScroll(value); }
  float scrollY() const { return scroll(); }
  // Schedules a refresh only for an offset that differs.
  void SetScrollY(float value) { SetScroll(value, true); }
  bool IsLoading() const { return !m_asyncLoadRequests.empty(); }
  void RefreshVisibleCells();
  void RefreshVisibleRows();
  void RecalculateVisibleRowsFromScratch(AsyncLoadMode loadMode);
  Ptr<GridViewCell> GetCellAtRowColumn(int32_t row, int32_t column) const;
  Ptr<GridViewCell> GetReusableCell(const std::string& reuseIdentifier) {
    return m_reusableCells.Take(reuseIdentifier);
  }

  const CellMap& visibleCells() const { return m_visibleCells; }
  const RowMap& visiableRows() const { return m_visiableRows; }
  Halvard::Range visibleRowRange() const { return m_visibleRange; }
  float viewportHeight() const { return viewportLength(); }
  float scrollableHeight() const { return scrollableLength(); }
  int32_t columnCount() const { return static_cast<int32_t>(m_columnWidths.size()); }
  Ptr<IGridViewDataSource> dataSource() const { return m_dataSource.get(); }
  void SetDataSource(Ptr<IGridViewDataSource> source) {
    m_dataSource.Set(source);
    m_requiresReload = false;
  }

  RowVisibilityChangeEvent onRowVisibilityChanged;
  float cellFadeInDuration = 0.3f;  // Seconds; 0 or less fades nothing.
  float cellLoadDeltaTime = 0;      // Seconds.
  // Reloads at the next update.
  bool m_requiresReload = false;

 protected:
  void OnCreate() override;
  void OnUpdate() override;
  void OnLateUpdate() override;

 private:
  IGridViewDataSource& source() const { return m_dataSource.Required(); }
  float RowElementHeight(int32_t row) const { return m_lines.ElementSize(row, spacing()); }
  void FetchRowHeight(int32_t row);
  Engine::SizeElement& MakeRowObject();
  void AddRow(int32_t row, bool atEnd);
  void AddRowCells(int32_t row);
  Ptr<GridViewCell> AddCell(int32_t row, int32_t column);
  void AddRowWithCells(int32_t row, bool atEnd);
  void ReleaseLine(int32_t row) override;
  void StoreRowForReuse(int32_t row);
  void SetInitialVisibleRows(AsyncLoadMode loadMode);
  void FadeIn(GridViewCell& cell) const;
  void LoadNextStep();

  Engine::Transient<DataSourceSlot<IGridViewDataSource>> m_dataSource;
  Engine::Transient<int32_t> m_totalCellNum;
  Engine::Transient<std::vector<float>> m_columnWidths;
  Engine::Transient<CellMap> m_visibleCells;
  Engine::Transient<RowMap> m_visiableRows;
  Engine::Transient<CellPool<GridViewCell>> m_reusableCells;
  Engine::Transient<std::deque<Engine::Handle<Engine::SizeElement>>> m_reusableRows;
  Engine::Transient<std::deque<AsyncLoadRequest>> m_asyncLoadRequests;
  // Counts the times the queue was emptied and filled anew.
  Engine::Transient<int32_t> m_queueRebuilds;
};

}  // namespace Brask::UIControl
