/*
 * Holds what keyed and list tables share: the row type, the index of rows and the tree of nodes
 * that views are built from. Rows, file and cached view live together in one TableGeneration,
 * which Clear replaces as a whole. Lookups take a list of leading keys, so an empty list means the
 * entire table and a full one a single row.
 */
#include "config/table/table.h"

#include <algorithm>
#include <type_traits>
#include <utility>

#include "config/table/table_generation.h"
#include "config/table/table_lease.h"
#include "core/base/checked.h"
#include "core/base/error.h"
#include "core/base/format.h"
#include "core/log/trace_log.h"
#include "core/table/row_reader.h"
#include "core/table/tab_bin_file.h"

namespace Brask {

RowType MakeRowType(const void* sample, const ColumnList& list, std::initializer_list<const void*> keys,
                    void* (*create)(), void (*destroy)(void*)) {
  RowType type{RowLayout(sample, list), {}, create, destroy};
  const std::vector<RowColumn>& columns = type.layout.columns;
  // Each key is the address of a member inside `sample`; the column at the same offset is the one
  // meant, and its position is stored.
  for (const void* key : keys) {
    const auto column = std::find_if(columns.begin(), columns.end(), [&](const RowColumn& candidate) {
      return static_cast<const std::byte*>(sample) + candidate.offset == key;
    });
    if (column == columns.end()) throw StateError("A key of a table is not among its columns");
    type.keyColumns.push_back(column - columns.begin());
  }
  return type;
}

Table::Table(std::string_view name, TableShape shape, Describe describe)
    : name_(name), shape_(shape), describe_(describe), generation_(std::make_shared<TableGeneration>()) {}

Table::~Table() = default;

std::string Table::ManagerName() const { return std::string(name_) + "Mgr"; }

std::string Table::FileName() const { return std::string(name_) + ".bin"; }

TableKey Table::GetKey(const void* row, size_t index) const {
  const RowType& type = Type();
  return VisitCell(row, type.layout.columns[At(type.keyColumns, index)],
                   [](const auto& cell) { return TableKey(cell); });
}

TableKey Table::NumberKey(size_t index, int64_t number) const {
  const RowType& type = Type();
  const bool isUnsigned = type.layout.columns[At(type.keyColumns, index)].type == CellType::UInt;
  // Narrows the number as the column's own cells are: -1 becomes 4294967295 for an unsigned column
  // and stays -1 for a signed one. Without this the key would not equal the stored one.
  return isUnsigned ? TableKey(static_cast<uint32_t>(number)) : TableKey(static_cast<int32_t>(number));
}

bool Table::HasRows(TableKeys keys) const { return generation_->index.contains(keys); }

RowNode Table::Group(TableKeys keys) {
  const auto [first, last] = generation_->index.equal_range(keys);
  // Nodes is const and reads nothing, so pending rows have to be completed before it runs.
  for (auto entry = first; entry != last; ++entry) Complete(entry->second);
  return Nodes(keys);
}

RowNode Table::AllRows() { return Group({}); }

RowNode Table::Nodes(TableKeys keys) const {
  RowNode root;
  const auto [first, last] = generation_->index.equal_range(keys);
  for (auto entry = first; entry != last; ++entry) {
    RowNode* node = &root;
    // Keys already given are left out of the tree. Rows (1,1), (1,2) and (2,1) give nodes 1 and 2
    // at the top for an empty list, but only the second keys 1 and 2 for the list (1). With all
    // keys given, the root itself holds the item.
    for (const TableKey& key : TableKeys(entry->first).subspan(keys.size())) {
      // The index is sorted, so equal keys are neighbours and comparing with the last child is
      // enough.
      if (node->children.empty() || node->children.back().key != key) node->children.push_back({key});
      node = &node->children.back();
    }
    node->item = &entry->second;
  }
  return root;
}

std::shared_ptr<const void> Table::Generation() const { return generation_; }

void* Table::PutRow(TableKeys keys) {
  const RowType& type = Type();
  OwnedRow row = NewRow();
  for (size_t i = 0; i < type.keyColumns.size(); ++i) {
    VisitCell(row.get(), type.layout.columns[type.keyColumns[i]], [&]<class T>(T& cell) {
      if constexpr (std::is_same_v<T, std::string>) {
        cell = At(keys, i).text;
      } else {
        cell = static_cast<T>(At(keys, i).number);
      }
    });
  }

  TableGeneration& rows = *generation_;
  // The cached view lacks the new row, so it is set aside; keeping it in the generation leaves
  // references to it valid.
  if (rows.view) rows.outdatedViews.push_back(std::move(rows.view));
  // The keys are read back from the cells, so they carry the column's type. The row counts as
  // read, and columns other than the keys keep their defaults.
  ItemData& item = rows.Add(KeysOf(row.get()), row, Count(rows.index), true);
  Complete(item);
  return item.Item;
}

void Table::Reset() {
  Clear();
  // Clear leaves this flag alone, because Load calls Clear and then still depends on it.
  m_readKeyOnly = false;
}

void Table::Clear() {
  m_ErrorCount = 0;
  m_allRead = false;
  // Closed before the generation is retired, since a lease may keep the old rows alive longer.
  generation_->file.reset();
  TableLease::Retire(std::exchange(generation_, std::make_shared<TableGeneration>()));
}

bool Table::CheckColumns(const TabBinFile& file) {
  const std::vector<RowColumn>& columns = Type().layout.columns;
  if (ColumnsFit(file, columns)) return true;
  TraceLog::Error("Failed to init TabManager:{0}, the {1} columns of {2} do not fit the {3} of its rows", ManagerName(),
                  file.ColCount(), file.FileName(), columns.size());
  ++m_ErrorCount;
  return false;
}

void Table::ReportEmptyRow(const TabBinFile& file) {
  TraceLog::Error("Failed to init TabManager:{0}, read line error, line: {1}", ManagerName(), file.CurrentLine());
  ++m_ErrorCount;
}

void Table::ThrowMissingRow(TableKeys keys) const {
  std::string text = Format("{0} has no row", name_);
  for (const TableKey& key : keys) text += Format(" {0}", key);
  throw IndexError(text);
}

OwnedRow Table::NewRow() const {
  const RowType& type = Type();
  // The owner carries the matching destroy function, so a row that no index takes is freed when
  // dropped.
  return {type.create(), type.destroy};
}

RowKeys Table::KeysOf(const void* row) const {
  RowKeys keys;
  for (size_t i = 0, count = Type().keyColumns.size(); i < count; ++i) keys.Append(GetKey(row, i));
  // The number runs over the entire table, not per group: keys 7, 9, 7 become (7,0), (9,1), (7,2).
  // This lets rows repeat and keeps file order within a group.
  if (shape_ != TableShape::Keyed) keys.Append(TableKey(Count(generation_->index)));
  return keys;
}

// The slot belongs to the generation, so a reload starts without a view.
std::shared_ptr<void>& Table::ViewSlot() { return generation_->view; }

}  // namespace Brask
