// The part of a table that does not depend on its row type.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "config/table/table_key.h"
#include "core/table/columns.h"
#include "core/table/config_manager.h"
#include "core/table/row_layout.h"

namespace Brask {

class TabBinFile;
class TableGeneration;
struct RowKeys;

enum class TableShape { Keyed, List, GroupedList };

// A row type with its key columns and the means to make and drop its rows.
struct RowType {
  RowLayout layout;
  std::vector<size_t> keyColumns;  // Indexes into the layout's columns, in key order.
  void* (*create)();
  void (*destroy)(void* row);
};

using OwnedRow = std::unique_ptr<void, void (*)(void*)>;

// One row as a table holds it.
struct ItemData {
  void* Item = nullptr;
  int32_t Line = 0;  // Its place among the file's data rows.
  bool ReadAlready = false;
};

// A row, or a group of rows in key order. Rows of list tables have their place in the file as their last key.
struct RowNode {
  TableKey key;
  const ItemData* item = nullptr;  // Null for a group.
  std::vector<RowNode> children;
};

// A table seen without its row type: what loaders, the writer and the script binding work with.
// A table is used by one thread at a time, since even lookups complete rows and fill caches.
class Table : public IConfigManager {
 public:
  ~Table() override;

  // The name of the row type, from which those of the manager and the file follow.
  std::string_view Name() const { return name_; }
  std::string ManagerName() const;
  std::string FileName() const;
  TableShape Shape() const { return shape_; }
  const RowType& Type() const { return describe_(); }

  // The key with this index, from 0, of a row of this table.
  TableKey GetKey(const void* row, size_t index) const;
  // A number cut to the 32 bits of the key with this index, so that a negative id finds an unsigned key.
  TableKey NumberKey(size_t index, int64_t number) const;

  // Whether any row begins with these keys. Reads nothing.
  bool HasRows(TableKeys keys) const;
  // The rows that begin with these keys, read in full; a node without children when there are none.
  RowNode Group(TableKeys keys);
  // Every row, as ItemTable shows it.
  virtual RowNode AllRows();

  // Owns the rows, nodes' items and views handed out since the last load. Whoever holds it may outlive a reload.
  std::shared_ptr<const void> Generation() const;

  // Adds a blank row under these keys, or finds the one that a keyed table has, for the caller to fill in.
  void* PutRow(TableKeys keys);
  // Back to the state before any load.
  void Reset();

 protected:
  using Describe = const RowType& (*)();

  Table(std::string_view name, TableShape shape, Describe describe);

  // Forgets the rows and the faults of the last load.
  void Clear();
  // Reads the rest of a row that a key-only load left pending.
  virtual bool Complete(ItemData& item) { return item.ReadAlready; }

  // Logs and counts a file that lacks columns or has cells of other widths. Titles are not compared.
  bool CheckColumns(const TabBinFile& file);
  // Logs and counts the current row of a file whose rows have no bytes.
  void ReportEmptyRow(const TabBinFile& file);
  [[noreturn]] void ThrowMissingRow(TableKeys keys) const;

  OwnedRow NewRow() const;
  // The keys under which the next row is filed.
  RowKeys KeysOf(const void* row) const;
  TableGeneration& Rows() const { return *generation_; }
  // As Group, but pending rows stay as they are.
  RowNode Nodes(TableKeys keys) const;

  // The typed view of this generation, created empty on first use.
  template <class View>
  View& CachedView() {
    std::shared_ptr<void>& view = ViewSlot();
    if (!view) view = std::make_shared<View>();
    return *static_cast<View*>(view.get());
  }

 private:
  std::shared_ptr<void>& ViewSlot();

  std::string_view name_;
  TableShape shape_;
  Describe describe_;
  std::shared_ptr<TableGeneration> generation_;
};

// The catalogue's table of this name; raises an error for any other name.
Table& TableNamed(std::string_view name);

RowType MakeRowType(const void* sample, const ColumnList& list, std::initializer_list<const void*> keys,
                    void* (*create)(), void (*destroy)(void*));

template <class Row, auto... Keys>
const RowType& RowTypeOf() {
  static const RowType type = [] {
    const Row sample{};
    ColumnList list;
    sample.DeclareColumns(list);
    return MakeRowType(
        &sample, list, {&(sample.*Keys)...}, []() -> void* { return new Row; },
        [](void* row) { delete static_cast<Row*>(row); });
  }();
  return type;
}

// The process-wide manager of this type.
template <class Manager>
Manager& TableInstance() {
  static Manager& instance = dynamic_cast<Manager&>(TableNamed(Manager::Row::kTableName));
  return instance;
}

// The leading slots of an array that a count column says are in use, whatever that column holds.
template <class T, size_t N>
std::span<const T> UsedSlots(const std::array<T, N>& slots, int32_t count) {
  const size_t wanted = count < 0 ? 0 : static_cast<size_t>(count);
  return {slots.data(), wanted < N ? wanted : N};
}

}  // namespace Brask
