#include "client/ui/list/h_table_view.h"

namespace Brask::UIControl {

void HTableView::NotifyCellDimensionsChanged(int32_t column) {
  const float old = m_lines.size(column);
  FetchLineSize(column);
  ResizeCell(column);
  // The content grows by the difference at once; the columns follow at the next refresh.
  content().sizeDelta.x += m_lines.size(column) - old;
  m_requiresRefresh = true;
}

}  // namespace Brask::UIControl
