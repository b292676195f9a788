/*
 * Builds the list of tables folder by folder, finds them by name and empties them together. The
 * catalogue owns each manager from Adopt on, and the shared one is built on the first call of
 * Instance.
 */
#include "config/catalogue.h"

#include "config/game_config_mgr.h"
#include "config/table/keyed_table.h"
#include "core/base/error.h"
#include "core/base/format.h"

namespace Brask {

TableCatalogue& TableCatalogue::Instance() {
  static TableCatalogue catalogue;
  return catalogue;
}

TableCatalogue::TableCatalogue() {
  AddBattleTables();

  // Only the hero and equipment tables complete pending rows for ItemTable.
  const size_t firstHeroTable = tables_.size();
  AddHeroTables();
  AddEquipTables();
  // Has to run before the world tables are added, as the subspan reaches to the end of the list:
  // with 40 battle tables it starts at index 40.
  for (const auto& table : Tables().subspan(firstHeroTable)) {
    if (auto* keyed = dynamic_cast<KeyedTableBase*>(table.get())) keyed->SetItemTableReadsPending(true);
  }

  AddWorldTables();
  AddActivityTables();
  AddEconomyTables();
}

void TableCatalogue::Adopt(Table* table) { tables_.push_back(std::unique_ptr<Table>(table)); }

Ptr<Table> TableCatalogue::Find(std::string_view name) const {
  for (const auto& table : tables_) {
    if (table->Name() == name) return table.get();
  }
  return nullptr;
}

Table& TableNamed(std::string_view name) {
  const Ptr<Table> table = TableCatalogue::Instance().Find(name);
  if (!table) throw ArgumentError(Format("There is no table {0}", name));
  return *table;
}

void ResetTables() {
  // Tables are emptied in place, so pointers from Find stay valid.
  for (const auto& table : TableCatalogue::Instance().Tables()) table->Reset();
  GameConfigMgr::Reset();
}

}  // namespace Brask
