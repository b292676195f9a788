// One binding for every table, driven by the column declarations. Whatever a script holds keeps its load of the table
// alive, so it stays readable after the next load.
#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/framework/publish/framework_classes.h"
#include "client/lua/binder.h"
#include "config/catalogue.h"
#include "config/table/keyed_table.h"
#include "platform/scene/runtime.h"

namespace Brask {
namespace {

using Lua::Get;
using Lua::Push;

// Some of the memory of a row.
struct RowPart {
  // Owns the memory of one load without naming its type. data points into that memory, so the two
  // have to be copied together.
  std::shared_ptr<const void> generation;
  const std::byte* data = nullptr;
  const ItemData* item = nullptr;  // Null for a row that is known to be complete.

  // The owner and the item go along with the new address, so a nested value keeps the load alive
  // and follows the same rule for unread texts as its row.
  RowPart Moved(size_t offset) const { return {generation, data + offset, item}; }
};

// A row, or an element of one of its arrays.
struct ScriptRow {
  RowPart part;
  const RowLayout* layout = nullptr;
  Ptr<const Table> table;  // None for an element.
};

struct ScriptArray {
  RowPart part;
  const RowMember* member = nullptr;
};

// Rows or further groups: by key, or by position from 0 where the table keeps the order of its file.
struct ScriptGroup {
  Ptr<const Table> table;
  std::shared_ptr<const void> generation;
  std::shared_ptr<const RowNode> node;
  size_t depth = 0;  // The number of keys above it.

  // A keyed level has a key column left to match. With two key columns, depths 0 and 1 are looked
  // up by key and depth 2 by position; a table without key columns is a list from the start.
  bool IsList() const { return depth == table->Type().keyColumns.size(); }
  int32_t size() const { return Count(node->children); }
};

struct ScriptTable {
  Table& table;
  ScriptGroup itemTable;  // Kept until the next load.
};

// The battle's own managers belong to the logic thread, so the scripts have a separate set.
struct ScriptTables {
  TableCatalogue catalogue;
  // Entries are handed out by address, which std::map keeps stable as more are added. The keys
  // borrow their text, so a name has to outlive this state.
  std::map<std::string_view, ScriptTable> byName;
};

// The first request for a name makes the entry and later ones return that same entry, along with
// its cached itemTable. The name has to be in the catalogue, since the result of Find is
// dereferenced at once.
Ptr<ScriptTable> ScriptTableNamed(std::string_view name) {
  ScriptTables& tables = Engine::State<ScriptTables>();
  return &tables.byName.try_emplace(name, ScriptTable{*tables.catalogue.Find(name)}).first->second;
}

void PushCell(lua_State* state, const RowPart& part, const RowMember& member) {
  if (member.element) return Push(state, ScriptRow{part, member.element.get()});
  VisitCell(part.data, RowColumn{.type = member.type}, [&]<class T>(const T& value) {
    if constexpr (std::is_same_v<T, std::string>) {
      // While the row is not fully read, an empty text may simply not be there yet, so a script
      // sees nil. The same cell gives "" once ReadAlready is set, and straight away for a row that
      // carries no item.
      if (value.empty() && part.item && !part.item->ReadAlready) return Push(state, nullptr);
    }
    Push(state, value);
  });
}

int IndexRow(lua_State* state) {
  const ScriptRow& row = Get<ScriptRow>(state, 1);
  const auto& members = row.layout->members;
  const auto member = std::ranges::find(members, Get<std::string_view>(state, 2), &RowMember::name);
  // Lua takes an __index call without results as nil, so an unknown member name reads as nil.
  if (member == members.end()) return 0;
  const RowPart part = row.part.Moved(member->offset);
  member->length > 0 ? Push(state, ScriptArray{part, &*member}) : PushCell(state, part, *member);
  return 1;
}

int IndexArray(lua_State* state) {
  const ScriptArray& array = Get<ScriptArray>(state, 1);
  const auto index = Get<int64_t>(state, 2);
  // The cast turns a negative index into a huge one, so a single comparison covers both ends: for
  // a length of 3, positions 0 to 2 pass while -1 and 3 are refused.
  if (static_cast<uint64_t>(index) >= array.member->length) ThrowIndex(index, array.member->length);
  PushCell(state, array.part.Moved(index * array.member->stride), *array.member);
  return 1;
}

void PushKey(lua_State* state, const TableKey& key) { key.isText ? Push(state, key.text) : Push(state, key.number); }

int PushKeyOfRow(lua_State* state, size_t index) {
  const ScriptRow& row = Get<ScriptRow>(state, 1);
  At(row.table->Type().keyColumns, static_cast<int64_t>(index));
  PushKey(state, row.table->GetKey(row.part.data, index));
  return 1;
}

bool IsTextKey(const Table& table, size_t keyIndex) {
  const RowType& type = table.Type();
  return type.layout.columns[At(type.keyColumns, static_cast<int64_t>(keyIndex))].type == CellType::Text;
}

TableKey KeyAt(lua_State* state, int stackIndex, const Table& table, size_t keyIndex) {
  if (IsTextKey(table, keyIndex)) return TableKey(Get<std::string_view>(state, stackIndex));
  return table.NumberKey(keyIndex, Get<int64_t>(state, stackIndex));
}

// The arguments after the manager.
std::vector<TableKey> KeysAt(lua_State* state, const Table& table) {
  std::vector<TableKey> keys;
  // Argument 2 is key 0, because the manager is argument 1. keys.size() is thus the column of the
  // key being read.
  for (int index = 2; index <= lua_gettop(state); ++index) keys.push_back(KeyAt(state, index, table, keys.size()));
  return keys;
}

// As KeysAt, for a search that ends at the first key without rows: a nil text after such a key is never looked at,
// so it finds nothing instead of being refused.
std::optional<std::vector<TableKey>> SearchedKeysAt(lua_State* state, const Table& table) {
  std::vector<TableKey> keys;
  for (int index = 2; index <= lua_gettop(state); ++index) {
    // Take the keys 5 and nil with a text column second. If no row has 5, the search ends there
    // with an empty result. If some row does, KeyAt is asked to read the nil as a text and refuses
    // it. A nil first key goes directly to KeyAt.
    const bool unread = lua_isnil(state, index) && !keys.empty() && IsTextKey(table, keys.size());
    if (unread && !table.HasRows(keys)) return std::nullopt;
    keys.push_back(KeyAt(state, index, table, keys.size()));
  }
  return keys;
}

ScriptRow RowOf(const Table& table, std::shared_ptr<const void> generation, const void* row, const ItemData* item) {
  return {{std::move(generation), static_cast<const std::byte*>(row), item}, &table.Type().layout, &table};
}

void PushChild(lua_State* state, const ScriptGroup& group, const RowNode& child) {
  if (child.item) return Push(state, RowOf(*group.table, group.generation, child.item->Item, child.item));
  // The shared pointer is built in its aliasing form: it points at the child but shares ownership
  // of the whole tree, so no nodes are copied and a subgroup can outlive the group it came from.
  Push(state, ScriptGroup{group.table, group.generation, {group.node, &child}, group.depth + 1});
}

// Takes the group and a key or position.
const RowNode* FindChild(lua_State* state) {
  const ScriptGroup& group = Get<ScriptGroup>(state, 1);
  const std::vector<RowNode>& children = group.node->children;
  if (group.IsList()) return &At(children, Get<int64_t>(state, 2));
  const TableKey key = KeyAt(state, 2, *group.table, group.depth);
  // The binary search relies on children being sorted by key. Among 10, 20 and 30, a search for 25
  // stops at 30, and the comparison that follows rejects it.
  const auto child = std::ranges::lower_bound(children, key, {}, &RowNode::key);
  return child != children.end() && child->key == key ? &*child : nullptr;
}

int IndexGroup(lua_State* state) {
  const RowNode* child = FindChild(state);
  child ? PushChild(state, Get<ScriptGroup>(state, 1), *child) : Push(state, nullptr);
  return 1;
}

int ContainsKey(lua_State* state) {
  Push(state, FindChild(state) != nullptr);
  return 1;
}

int TryGetValue(lua_State* state) { return ContainsKey(state) + IndexGroup(state); }

Lua::RawFunction Walk(const ScriptGroup& group) {
  // The closure owns a copy of the group, so the rows stay alive for the length of the loop even
  // if the table is loaded again meanwhile. Returning no values ends the loop.
  return [group, next = 0](lua_State* state) mutable {
    if (next == group.size()) return 0;
    const RowNode& child = group.node->children[next];
    group.IsList() ? Push(state, next) : PushKey(state, child.key);
    PushChild(state, group, child);
    ++next;
    return 2;
  };
}

ScriptGroup GroupOf(const Table& table, RowNode node, size_t depth) {
  return {&table, table.Generation(), std::make_shared<RowNode>(std::move(node)), depth};
}

ScriptGroup ItemTable(ScriptTable& self) {
  // The tree of all rows is built again when the table has a new generation, and reused until
  // then. Groups handed out earlier own their memory and are unaffected.
  if (self.itemTable.generation != self.table.Generation())
    self.itemTable = GroupOf(self.table, self.table.AllRows(), 0);
  return self.itemTable;
}

int GetConfig(lua_State* state) {
  auto* table = dynamic_cast<KeyedTableBase*>(&Get<ScriptTable>(state, 1).table);
  if (!table) throw ArgumentError("A list has no GetConfig");
  const auto keys = SearchedKeysAt(state, *table);
  if (keys && keys->size() != table->Type().keyColumns.size()) {
    throw ArgumentError(table->ManagerName() + " has more keys");
  }
  const void* row = keys ? table->FindRow(*keys) : nullptr;
  row ? Push(state, RowOf(*table, table->Generation(), row, nullptr)) : Push(state, nullptr);
  return 1;
}

std::optional<ScriptGroup> FindGroup(lua_State* state) {
  Table& table = Get<ScriptTable>(state, 1).table;
  const std::vector<TableKey> keys = KeysAt(state, table);
  // On a keyed table a full set of keys leads to one row, which is GetConfig's job. With two key
  // columns such a table takes one key here, while the other shapes take one or two.
  const bool namesOneRow = table.Shape() == TableShape::Keyed && keys.size() == table.Type().keyColumns.size();
  if (keys.empty() || namesOneRow) throw ArgumentError(table.ManagerName() + " has no such groups");
  if (!table.HasRows(keys)) return std::nullopt;
  // The depth equals the number of keys used up, so the group's next lookup uses the following key
  // column, or positions if none is left.
  return GroupOf(table, table.Group(keys), keys.size());
}

int GetGroup(lua_State* state) {
  Push(state, FindGroup(state));
  return 1;
}

// As the managers, only keyed tables of two or three keys count groups and test for keys.
void RequireSeveralKeys(const Table& table, std::string_view operation) {
  if (table.Shape() != TableShape::Keyed || table.Type().keyColumns.size() < 2) {
    throw ArgumentError(table.ManagerName() + " has no " + std::string(operation));
  }
}

int GetCountKey1(lua_State* state) {
  RequireSeveralKeys(Get<ScriptTable>(state, 1).table, "GetCountKey1");
  const auto group = FindGroup(state);
  // This counts direct children: with one key on a table of three, the distinct second keys and
  // not the rows below them. A group that is missing counts as 0.
  Push(state, group ? group->size() : 0);
  return 1;
}

int Has(lua_State* state) {
  const Table& table = Get<ScriptTable>(state, 1).table;
  RequireSeveralKeys(table, "Has");
  const auto keys = SearchedKeysAt(state, table);
  Push(state, keys && table.HasRows(*keys));
  return 1;
}

void PublishViews(Lua::Binder& binder) {
  // Equality compares addresses, since separate lookups push separate objects for the same row. A
  // row held from an earlier load does not equal its successor in a later one.
  binder.Class<ScriptRow>("Tables.Row")
      .Method("GetKey1", [](lua_State* state) { return PushKeyOfRow(state, 0); })
      .Method("GetKey2", [](lua_State* state) { return PushKeyOfRow(state, 1); })
      .Method("GetKey3", [](lua_State* state) { return PushKeyOfRow(state, 2); })
      .Method("__index", IndexRow)
      .Method("__eq", [](const ScriptRow& a, const ScriptRow& b) { return a.part.data == b.part.data; });
  const auto length = [](const ScriptArray& array) { return array.member->length; };
  binder.Class<ScriptArray>("Tables.Array")
      .Property("Length", length)
      .Method("__len", length)
      .Method("__index", IndexArray);
  binder.Class<ScriptGroup>("Tables.Group")
      .Property("Count", &ScriptGroup::size)
      .Method("ContainsKey", ContainsKey)
      .Method("TryGetValue", TryGetValue)
      .Method("__len", &ScriptGroup::size)
      .Method("__index", IndexGroup)
      .Method("__pairs", Walk);
}

void PublishManager(Lua::Binder& binder) {
  using Bytes = std::vector<uint8_t>;
  using Text = std::string_view;
  binder.Class<ScriptTable>("Tables.Manager")
      .Method("Init", [](ScriptTable& self, Text name, Text content) { return self.table.Init(name, content); })
      .Method("InitBin", [](ScriptTable& self, Text name, const Bytes& file) { return self.table.InitBin(name, file); })
      .Method("InitBinByIL",
              [](ScriptTable& self, Text name, const Bytes& file) { return self.table.InitBinByIL(name, file); })
      .Method("SetReadKeyOnlyInit", [](ScriptTable& self, bool keysOnly) { self.table.SetReadKeyOnlyInit(keysOnly); })
      .Method("IsReadKeyOnly", [](ScriptTable& self) { return self.table.IsReadKeyOnly(); })
      .Method("IsAllRead", [](ScriptTable& self) { return self.table.IsAllRead(); })
      .Method("GetErrorCount", [](ScriptTable& self) { return self.table.GetErrorCount(); })
      .Method("ReadComplete", [](ScriptTable& self) { self.table.ReadComplete(); })
      .Method("AsynReadBin", [](ScriptTable& self, int32_t maxTimes) { return self.table.AsynReadBin(maxTimes); })
      .Property("ItemTable", ItemTable)
      .Method("GetConfig", GetConfig)
      .Method("GetGroup", GetGroup)
      .Method("GetCountKey1", GetCountKey1)
      .Method("Has", Has);
}

}  // namespace

void PublishTables(Lua::Binder& binder) {
  PublishViews(binder);
  PublishManager(binder);
  for (const auto& table : TableCatalogue::Instance().Tables()) {
    // The lambda captures the name and not the table, because the catalogue walked here is the
    // shared instance. Looking the name up on use leads to the scripts' own set.
    binder.Statics(table->ManagerName()).StaticProperty("Instance", [name = table->Name()] {
      return ScriptTableNamed(name);
    });
  }
}

}  // namespace Brask
