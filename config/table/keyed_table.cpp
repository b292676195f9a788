/*
 * Loads keyed tables and reads their rows at once or on demand. Load indexes each row in the
 * current generation; with m_readKeyOnly set it reads no further than the last key column and
 * leaves the row pending. Complete fills such a row from its line when a lookup or AsynReadBin
 * reaches it, which needs the file to stay open in the generation.
 */
#include "config/table/keyed_table.h"

#include <algorithm>

#include "config/table/table_generation.h"
#include "core/log/trace_log.h"
#include "core/table/row_reader.h"
#include "core/table/tab_bin_file.h"

namespace Brask {
namespace {

// Up to the last key column, since other columns may stand between the keys.
std::span<const RowColumn> KeyColumnsOf(const RowType& type) {
  // HeroMilitarySysContinueDesc has its keys in columns 0 and 2, so the first 3 columns are read,
  // mappingHeroID among them.
  const size_t last = *std::max_element(type.keyColumns.begin(), type.keyColumns.end());
  return std::span(type.layout.columns).first(last + 1);
}

}  // namespace

bool KeyedTableBase::InitBin(std::string_view fileName, std::span<const uint8_t> fileContent) {
  if (!Load(fileName, fileContent, Loader::Positional)) return false;
  // Full rows need the file no more; pending rows are still completed from it.
  if (!m_readKeyOnly) Rows().file.reset();
  return true;
}

bool KeyedTableBase::InitBinByIL(std::string_view fileName, std::span<const uint8_t> fileContent) {
  // Three keys are refused before Load clears anything, so rows from an earlier load stay.
  return Type().keyColumns.size() < 3 && Load(fileName, fileContent, Loader::Bound);
}

bool KeyedTableBase::Load(std::string_view fileName, std::span<const uint8_t> fileContent, Loader loader) {
  // Clear replaces the generation, so Rows() must be taken after it. The earlier rows are gone
  // even if this load then fails.
  Clear();
  TableGeneration& rows = Rows();
  TabBinFile& file = rows.file.emplace(fileName, fileContent);
  // Lines of length 0 skip the column check, so that the loop reports each row as empty instead.
  const bool reportsEmptyRows = loader == Loader::Bound && file.LineLength() == 0;
  if (!reportsEmptyRows && !CheckColumns(file)) {
    rows.file.reset();
    return false;
  }

  const RowBinder binder(file, m_readKeyOnly ? KeyColumnsOf(Type()) : std::span(Type().layout.columns));
  while (file.Next()) {
    OwnedRow row = NewRow();
    if (!binder.ReadItemInIL(row.get())) {
      ReportEmptyRow(file);
      continue;
    }
    const RowKeys keys = KeysOf(row.get());
    rows.Add(keys, row, file.CurrentLine(), !m_readKeyOnly);
    // Add empties `row` when it takes it; a row still held here has a repeated key.
    if (!row) continue;
    ReportDuplicate(keys, file.CurrentLine(), loader);
    if (!HasOneKey()) return false;
  }
  return true;
}

void KeyedTableBase::ReportDuplicate(TableKeys keys, int32_t line, Loader loader) {
  ++m_ErrorCount;
  const std::string name = ManagerName();
  if (keys.size() == 3) {
    // The line is argument 3 and the third key argument 4, hence the order of the placeholders.
    TraceLog::Error("Failed to init TabManager:{0}, multi key1:{1}, key2: {2},key3:{4} , line: {3}", name, keys[0],
                    keys[1], line, keys[2]);
  } else if (keys.size() == 2) {
    TraceLog::Error("Failed to init TabManager:{0}, multi key1:{1}, key2: {2}, line: {3}", name, keys[0], keys[1],
                    line);
  } else if (loader == Loader::Bound) {
    TraceLog::Error("Failed to init TabManager:{0}, multi key:{1}, line: {2}", name, keys[0], line);
  } else {
    TraceLog::Error("Failed to InitBin TabManager:{0}, multi key:{1}, line: {2}", name, keys[0], line);
  }
}

bool KeyedTableBase::Complete(ItemData& item) {
  if (item.ReadAlready) return true;
  std::optional<TabBinFile>& file = Rows().file;
  if (!file) {
    TraceLog::Error(HasOneKey() ? "Cfg1KeyMgrTemplate.GetConfig Failed fs null TabManager:{0}, read line error,"
                                : "Cfg1KeyMgrTemplate.GetConfig Failed fs null TabManager:{0}, read line error",
                    ManagerName());
    return false;
  }
  file->SetCurrentLine(item.Line);
  item.ReadAlready = true;  // Before the read, so that a row which raises is not tried again.
  // Reads into the same object, so pointers handed out while the row was pending see the full
  // values.
  RowBinder(*file, Type().layout.columns).ReadItemBin(item.Item);
  return true;
}

const void* KeyedTableBase::FindRow(TableKeys keys) {
  TableGeneration::Index& index = Rows().index;
  const auto entry = index.find(keys);
  // The index also matches on leading keys alone, so the count rules out a row found by only part
  // of its keys.
  if (entry == index.end() || entry->first.count != keys.size()) return nullptr;
  return Complete(entry->second) ? entry->second.Item : nullptr;
}

RowNode KeyedTableBase::AllRows() { return HasOneKey() && !itemTableReadsPending_ ? Nodes({}) : Group({}); }

size_t KeyedTableBase::GroupCount() const { return Rows().groupCount; }

int32_t KeyedTableBase::AsynReadBin(int32_t maxTimes) {
  TableGeneration& rows = Rows();
  if (m_allRead || !rows.file) return 0;
  if (!rows.asynCursor) rows.asynCursor = rows.index.begin();

  int32_t count = 0;
  // With two pending rows and maxTimes 2, a one-key table reads both, closes the file and returns
  // 2. With more keys the first call returns 2 early, and the next finds nothing pending, closes
  // the file and returns 0.
  for (auto& cursor = *rows.asynCursor; cursor != rows.index.end(); ++cursor) {
    if (count >= maxTimes) return count;
    if (cursor->second.ReadAlready) continue;
    Complete(cursor->second);
    ++count;
    // With several keys the cursor stays, so a budget that ends on the last row leaves completion to the next call.
    if (count == maxTimes && !HasOneKey()) return count;
  }
  m_allRead = true;
  rows.file.reset();
  return count;
}

}  // namespace Brask
