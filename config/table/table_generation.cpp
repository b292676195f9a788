/*
 * Files rows in the sorted index, taking ownership only when the keys were free.
 */
#include "config/table/table_generation.h"

#include <iterator>
#include <utility>

namespace Brask {

ItemData& TableGeneration::Add(const RowKeys& keys, OwnedRow& row, int32_t line, bool complete) {
  // Files are mostly sorted, which makes the end the right hint.
  const auto entry = index.try_emplace(index.end(), keys, ItemData{row.get(), line, complete});
  // The hinted try_emplace returns no flag, so another pointer here means the keys were taken; the
  // row then stays with the caller.
  if (entry->second.Item != row.get()) return entry->second;
  rows_.push_back(std::move(row));

  // Groups are contiguous in the index, so the two neighbours suffice: (1,3) filed after (1,2)
  // adds no group.
  const auto inSameGroup = [&](Index::iterator other) { return other->first.keys[0] == keys.keys[0]; };
  const bool joinsGroup = (entry != index.begin() && inSameGroup(std::prev(entry))) ||
                          (std::next(entry) != index.end() && inSameGroup(std::next(entry)));
  if (!joinsGroup) ++groupCount;
  return entry->second;
}

}  // namespace Brask
