// Tables whose rows are found by one, two or three key columns.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "config/table/table.h"
#include "core/base/checked.h"

namespace Brask {

// Loading and lookup for every keyed table. The number of keys decides the rules: with one, a repeated key is logged
// and the load goes on; with more, it ends the load and the rows before it stay.
class KeyedTableBase : public Table {
 public:
  bool InitBin(std::string_view fileName, std::span<const uint8_t> fileContent) override;
  // Not offered with three keys.
  bool InitBinByIL(std::string_view fileName, std::span<const uint8_t> fileContent) override;
  int32_t AsynReadBin(int32_t maxTimes) override;
  RowNode AllRows() override;

  // The row with exactly these keys, read in full, or null.
  const void* FindRow(TableKeys keys);

  // With one key, ItemTable lists pending rows as they are unless this is set.
  void SetItemTableReadsPending(bool reads) { itemTableReadsPending_ = reads; }

 protected:
  KeyedTableBase(std::string_view name, Describe describe) : Table(name, TableShape::Keyed, describe) {}

  bool Complete(ItemData& item) override;
  // The number of distinct first keys.
  size_t GroupCount() const;

 private:
  enum class Loader { Positional, Bound };

  bool Load(std::string_view fileName, std::span<const uint8_t> fileContent, Loader loader);
  void ReportDuplicate(TableKeys keys, int32_t line, Loader loader);
  bool HasOneKey() const { return Type().keyColumns.size() == 1; }

  bool itemTableReadsPending_ = false;
};

namespace TableDetail {

template <class Row, class Key>
Key KeyOf(Key Row::*);

// Texts are looked up without a copy.
template <class Key>
using KeyArg = std::conditional_t<std::is_same_v<Key, std::string>, std::string_view, Key>;

template <class Key, class Value>
using KeyMap = std::map<Key, Value, std::conditional_t<std::is_same_v<Key, std::string>, KeyTextLess, std::less<Key>>>;

template <class Key>
Key KeyValue(const TableKey& key) {
  if constexpr (std::is_same_v<Key, std::string>) {
    return Key(key.text);
  } else {
    return static_cast<Key>(key.number);
  }
}

// What lies below a node when these keys are still to come: a row, or a map by the first of them.
template <class Row, class... Keys>
struct Level {
  using Type = Ptr<const Row>;
  using Key = int32_t;
  using Next = Level;

  static Type From(const RowNode& node) { return static_cast<const Row*>(node.item->Item); }
};

template <class Row, class First, class... Rest>
struct Level<Row, First, Rest...> {
  using Key = First;
  using Next = Level<Row, Rest...>;
  using Type = KeyMap<Key, typename Next::Type>;

  static Type From(const RowNode& node) {
    Type map;
    AddMissing(node, map);
    return map;
  }

  static void AddMissing(const RowNode& node, Type& map) {
    for (const RowNode& child : node.children) {
      map.try_emplace(map.end(), KeyValue<Key>(child.key), Next::From(child));
    }
  }
};

}  // namespace TableDetail

// A table of `RowT` keyed by the given members:
//   using SpellDescMgr = KeyedTable<SpellDesc, &SpellDesc::id, &SpellDesc::level>;
// Rows and views stay valid until the table is loaded again, and beyond that while a TableLease exists.
template <class RowT, auto... Keys>
class KeyedTable : public KeyedTableBase {
  static constexpr size_t kKeyCount = sizeof...(Keys);
  static_assert(kKeyCount >= 1 && kKeyCount <= 3);

  using Level1 = TableDetail::Level<RowT, decltype(TableDetail::KeyOf(Keys))...>;
  using Level2 = typename Level1::Next;
  using Level3 = typename Level2::Next;
  using Key1 = TableDetail::KeyArg<typename Level1::Key>;
  using Key2 = TableDetail::KeyArg<typename Level2::Key>;
  using Key3 = TableDetail::KeyArg<typename Level3::Key>;

 public:
  using Row = RowT;
  // A std::map by the first key, of Ptr<const Row> or of such maps by the further keys.
  using RowMap = typename Level1::Type;
  using RowGroup = typename Level2::Type;

  KeyedTable() : KeyedTableBase(Row::kTableName, &RowTypeOf<Row, Keys...>) {}

  static KeyedTable& Instance() { return TableInstance<KeyedTable>(); }

  // Null when there is no such row.
  Ptr<const Row> GetConfig(TableDetail::KeyArg<decltype(TableDetail::KeyOf(Keys))>... keys) {
    const TableKey list[] = {TableKey(keys)...};
    return static_cast<const Row*>(FindRow(list));
  }

  // For rows that the rules cannot do without: raises an error naming table and key when there is none.
  const Row& Require(TableDetail::KeyArg<decltype(TableDetail::KeyOf(Keys))>... keys) {
    const TableKey list[] = {TableKey(keys)...};
    const void* row = FindRow(list);
    if (!row) ThrowMissingRow(list);
    return *static_cast<const Row*>(row);
  }

  const RowMap& ItemTable() {
    RowMap& view = CachedView<RowMap>();
    if (view.size() != GroupCount()) Level1::AddMissing(AllRows(), view);
    return view;
  }

  // The same map on every call; null when no row has this first key.
  Ptr<const RowGroup> GetGroup(Key1 key1) requires(kKeyCount >= 2) {
    RowMap& view = CachedView<RowMap>();
    if (const auto cached = view.find(key1); cached != view.end()) return &cached->second;
    const TableKey list[] = {TableKey(key1)};
    if (!HasRows(list)) return nullptr;
    return &view.emplace(key1, Level2::From(Group(list))).first->second;
  }

  // A new map on every call.
  Shared<typename Level3::Type> GetGroup(Key1 key1, Key2 key2) requires(kKeyCount == 3) {
    const TableKey list[] = {TableKey(key1), TableKey(key2)};
    if (!HasRows(list)) return nullptr;
    return MakeShared<typename Level3::Type>(Level3::From(Group(list)));
  }

  // The number of distinct second keys under a first key.
  int32_t GetCountKey1(Key1 key1) requires(kKeyCount >= 2) {
    const auto group = GetGroup(key1);
    return group ? Count(*group) : 0;
  }

  bool Has(Key1 key1, Key2 key2) const requires(kKeyCount >= 2) {
    const TableKey list[] = {TableKey(key1), TableKey(key2)};
    return HasRows(list);
  }

  bool Has(Key1 key1, Key2 key2, Key3 key3) const requires(kKeyCount == 3) {
    const TableKey list[] = {TableKey(key1), TableKey(key2), TableKey(key3)};
    return HasRows(list);
  }
};

}  // namespace Brask
