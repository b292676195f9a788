// List access that tolerates any index, and the battle's shuffle.
#pragma once

#include <iterator>
#include <utility>

#include "battle/host/state/battle_obj.h"

namespace Brask::ArrayUtils {

template <class List>
typename List::value_type GetValueOrDefault(const List& list, int32_t index, typename List::value_type fallback = {}) {
  return index >= 0 && index < Count(list) ? list[index] : fallback;
}

template <class List>
void SetArrIndexValue(List& list, int32_t index, typename List::value_type value) {
  if (index >= 0 && index < Count(list)) list[index] = std::move(value);
}

// One draw for each element from the last down to the second.
template <class List>
void Shuffle(List& list, BattleObj& battle) {
  for (int32_t count = Count(list); count > 1; --count) {
    const int32_t picked = battle.Random.Next(count);
    std::swap(list[count - 1], list[picked]);
  }
}

}  // namespace Brask::ArrayUtils
