// Small list operations of the navigation code.
#pragma once

#include <cstdint>
#include <optional>
#include <type_traits>
#include <vector>

#include "core/base/checked.h"
#include "core/containers/list.h"

namespace Brask {
namespace SharedExtensions {

template <class T, class Range>
void AddRange(std::vector<T>& list, const Range& items) {
  list.insert(list.end(), items.begin(), items.end());
}

// Returns whether the item was added.
template <class T>
bool AddUnique(std::vector<T>& list, const std::type_identity_t<T>& item) {
  if (Contains(list, item)) return false;
  list.push_back(item);
  return true;
}

// Items that the action appends are not visited.
template <class T, class Action>
void Apply(const std::vector<T>& list, Action action) {
  const int32_t count = Count(list);
  for (int32_t i = 0; i < count; ++i) action(T(At(list, i)));
}

// Copies any container that has `count()` and an index.
template <class Indexable>
auto ToArray(const Indexable& list) {
  std::vector<std::remove_cvref_t<decltype(list[0])>> items;
  items.reserve(static_cast<size_t>(list.count()));
  for (int32_t i = 0; i < list.count(); ++i) items.push_back(list[i]);
  return items;
}

}  // namespace SharedExtensions

namespace CommonExtensions {

// The first item with the highest score; none unless some score is above the default (zero).
template <class T, class Scorer>
std::optional<T> MaxScored(const std::vector<T>& items, Scorer scorer) {
  std::optional<T> best;
  std::invoke_result_t<Scorer, const T&> bestScore{};
  for (const T& item : items) {
    if (const auto score = scorer(item); score > bestScore) {
      best = item;
      bestScore = score;
    }
  }
  return best;
}

}  // namespace CommonExtensions
}  // namespace Brask
