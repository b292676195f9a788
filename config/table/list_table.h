// Tables that keep their rows in file order.
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string_view>
#include <vector>

#include "config/table/table.h"
#include "core/base/checked.h"

namespace Brask {

// Loading for plain and grouped lists. Rows may repeat and are always read in full.
class ListTableBase : public Table {
 public:
  bool Init(std::string_view fileName, std::string_view fileContent) override;
  bool InitBin(std::string_view fileName, std::span<const uint8_t> fileContent) override;
  // A plain list skips a row of no bytes; a grouped list ends the load there.
  bool InitBinByIL(std::string_view fileName, std::span<const uint8_t> fileContent) override;

 protected:
  using Table::Table;

  template <class Row>
  static std::vector<Ptr<const Row>> RowsBelow(const RowNode& node) {
    std::vector<Ptr<const Row>> rows;
    for (const RowNode& child : node.children) rows.push_back(static_cast<const Row*>(child.item->Item));
    return rows;
  }

 private:
  bool ReadRows(TabBinFile& file);
  void Append(OwnedRow row, int32_t line);
};

// A table without keys:
//   using BattleParamDescMgr = ListTable<BattleParamDesc>;
template <class RowT>
class ListTable : public ListTableBase {
 public:
  using Row = RowT;
  using RowList = std::vector<Ptr<const Row>>;

  ListTable() : ListTableBase(Row::kTableName, TableShape::List, &RowTypeOf<Row>) {}

  static ListTable& Instance() { return TableInstance<ListTable>(); }

  const RowList& ItemTable() {
    RowList& view = CachedView<RowList>();
    if (view.empty()) view = RowsBelow<Row>(AllRows());
    return view;
  }

  // Raises an error naming the table when it is empty.
  const Row& FirstRow() {
    const RowList& rows = ItemTable();
    const TableKey first[] = {TableKey(int64_t{0})};
    if (rows.empty()) ThrowMissingRow(first);
    return *rows.front();
  }
};

// A table with any number of rows under one key:
//   using MainlandEnergyDescMgr = GroupedListTable<MainlandEnergyDesc, &MainlandEnergyDesc::id>;
template <class RowT, int32_t RowT::*Key>
class GroupedListTable : public ListTableBase {
 public:
  using Row = RowT;
  using RowList = std::vector<Ptr<const Row>>;
  using RowMap = std::map<int32_t, RowList>;

  GroupedListTable() : ListTableBase(Row::kTableName, TableShape::GroupedList, &RowTypeOf<Row, Key>) {}

  static GroupedListTable& Instance() { return TableInstance<GroupedListTable>(); }

  const RowMap& ItemTable() {
    RowMap& view = CachedView<RowMap>();
    if (!view.empty()) return view;
    const RowNode all = AllRows();
    for (const RowNode& group : all.children) view.emplace(group.key.number, RowsBelow<Row>(group));
    return view;
  }

  // Null when no row has the key.
  Ptr<const RowList> GetGroup(int32_t key) {
    const RowMap& groups = ItemTable();
    const auto group = groups.find(key);
    return group == groups.end() ? nullptr : &group->second;
  }
};

}  // namespace Brask
