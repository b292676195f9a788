// Every table of the game by name.
#pragma once

#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "config/table/table.h"
#include "core/base/checked.h"

namespace Brask {

// Owns the process-wide managers. Each folder of tables lists its own in its `*_tables.cpp`.
class TableCatalogue {
 public:
  // A further set of empty managers, for a user on another thread than the battle's.
  TableCatalogue();
  static TableCatalogue& Instance();

  // Folder by folder, each in the order of its list.
  std::span<const std::unique_ptr<Table>> Tables() const { return tables_; }
  // By the name of the row type; null for any other name.
  Ptr<Table> Find(std::string_view name) const;

 private:
  template <class Manager>
  void Add() {
    Adopt(new Manager);
  }
  void Adopt(Table* table);

  void AddBattleTables();
  void AddHeroTables();
  void AddEquipTables();
  void AddWorldTables();
  void AddActivityTables();
  void AddEconomyTables();

  std::vector<std::unique_ptr<Table>> tables_;
};

// Empties every table and puts the battle's table registry back to its first state.
void ResetTables();

}  // namespace Brask
