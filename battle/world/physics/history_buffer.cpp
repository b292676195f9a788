/*
 * Keeps the latest records in a ring that overwrites its oldest; Initialize must give it a slot
 * before Store.
 */
#include "battle/world/physics/history_buffer.h"

#include <algorithm>

#include "core/base/error.h"

namespace Brask {

void HistoryBuffer::Initialize(int32_t capacity) {
  data.resize(std::max(capacity, 0));
  Reset();
}

void HistoryBuffer::Store(const HistoryRecord& value) {
  At(data, start) = value;
  count = std::min(count + 1, Capacity());
  IncrementStart();
}

bool HistoryBuffer::TryGet(int32_t numBehind, HistoryRecord& value) const {
  if (numBehind < 0) throw ArgumentError("numBehind");
  if (count == 0) return false;
  const int32_t age = std::min(numBehind, count - 1);
  // With 4 slots, start 1 and age 2, this reads slot (1 + 4 - 1 - 2) % 4 = 2.
  value = data[(start + Capacity() - 1 - age) % Capacity()];
  return age == numBehind;
}

}  // namespace Brask
