// A row type as plain data, so that readers, the writer and the script binding serve every table with the same code.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/table/columns.h"

namespace Brask {

struct RowLayout;

// One member of a row or of an array element.
struct RowMember {
  std::string name;
  size_t offset = 0;
  CellType type = CellType::Int;             // Of the member or its slots; unused where `element` is set.
  size_t length = 0;                         // The declared length of an array; 0 for a single cell.
  size_t stride = 0;                         // Bytes from one slot to the next.
  std::shared_ptr<const RowLayout> element;  // Set for an array of elements.
};

// One column of a table file and the place of its value in a row.
struct RowColumn {
  std::string title;
  CellType type = CellType::Int;
  size_t offset = 0;
};

// The members of a row in declaration order and its columns in file order.
struct RowLayout {
  // `list` is what DeclareColumns gave for the object at `sample`.
  RowLayout(const void* sample, const ColumnList& list);

  template <class Row>
  static RowLayout Of(const Row& sample) {
    ColumnList list;
    sample.DeclareColumns(list);
    return RowLayout(&sample, list);
  }

  std::vector<RowMember> members;
  std::vector<RowColumn> columns;
};

// The value at an offset that a layout gives; T is the type that the layout names for it.
template <CellValue T>
T& CellAt(void* row, size_t offset) {
  return *reinterpret_cast<T*>(static_cast<std::byte*>(row) + offset);
}

template <CellValue T>
const T& CellAt(const void* row, size_t offset) {
  return *reinterpret_cast<const T*>(static_cast<const std::byte*>(row) + offset);
}

// Calls `visit` with the value of a column, as its own type.
template <class Row, class Visitor>
decltype(auto) VisitCell(Row* row, const RowColumn& column, Visitor&& visit) {
  switch (column.type) {
    case CellType::Int: return visit(CellAt<int32_t>(row, column.offset));
    case CellType::UInt: return visit(CellAt<uint32_t>(row, column.offset));
    case CellType::Long: return visit(CellAt<int64_t>(row, column.offset));
    case CellType::Text: break;
  }
  return visit(CellAt<std::string>(row, column.offset));
}

}  // namespace Brask
