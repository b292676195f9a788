// The lists in which buff effects keep one record for each buff on its owner.
#pragma once

#include <vector>

#include "core/base/checked.h"
#include "core/containers/list.h"

namespace Brask::RecordList {

// The first record whose member `key` holds the value, or none.
template <class Record, class Key>
Shared<Record> Find(const std::vector<Shared<Record>>& list, Key Record::*key, Key value) {
  for (const auto& record : list) {
    if ((*record).*key == value) return record;
  }
  return nullptr;
}

// A new record holds only its key.
template <class Record, class Key>
Shared<Record> FindOrAppend(std::vector<Shared<Record>>& list, Key Record::*key, Key value) {
  if (const auto found = Find(list, key, value)) return found;
  const auto record = MakeShared<Record>();
  (*record).*key = value;
  list.push_back(record);
  return record;
}

template <class Record, class Key>
void RemoveFirst(std::vector<Shared<Record>>& list, Key Record::*key, Key value) {
  Remove(list, Find(list, key, value));
}

template <class Record, class Key>
void RemoveLast(std::vector<Shared<Record>>& list, Key Record::*key, Key value) {
  for (int32_t i = Count(list) - 1; i >= 0; --i) {
    if ((*list[i]).*key == value) return RemoveAt(list, i);
  }
}

}  // namespace Brask::RecordList
