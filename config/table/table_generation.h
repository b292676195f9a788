// The rows of one load of a table. Only the table machinery includes this.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "config/table/table.h"
#include "core/table/tab_bin_file.h"

namespace Brask {

// The keys under which a row is filed. Its texts point into the row.
struct RowKeys {
  operator TableKeys() const { return {keys.data(), count}; }
  void Append(TableKey key) { keys.at(count++) = key; }

  std::array<TableKey, 3> keys;
  size_t count = 0;
};

// Compares as many keys as both sides have, so leading keys match every row of their group.
struct RowKeysLess {
  using is_transparent = void;

  bool operator()(TableKeys a, TableKeys b) const {
    for (size_t i = 0, count = std::min(a.size(), b.size()); i < count; ++i) {
      if (const auto order = a[i] <=> b[i]; order != 0) return order < 0;
    }
    return false;
  }
};

// Owns rows at stable addresses, their index and the views built over them.
class TableGeneration {
 public:
  using Index = std::map<RowKeys, ItemData, RowKeysLess>;

  // Files the row and takes it over, unless its keys are taken. Gives the item that has the keys now.
  ItemData& Add(const RowKeys& keys, OwnedRow& row, int32_t line, bool complete);

  Index index;
  size_t groupCount = 0;  // Distinct first keys.

  std::optional<TabBinFile> file;             // Kept while rows may still be read from it.
  std::optional<Index::iterator> asynCursor;  // Absent until AsynReadBin starts.

  std::shared_ptr<void> view;
  std::vector<std::shared_ptr<void>> outdatedViews;

 private:
  std::vector<OwnedRow> rows_;
};

}  // namespace Brask
