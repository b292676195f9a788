// Hash containers with a defined order: iteration runs over the slots in index order, and a new key takes the slot
// freed last, or else a fresh one at the end.
//
// Entries never move, and iterators are slot numbers, so a walk survives insertions and removals. It meets a new key
// only if that key's slot still lies ahead and existed when the walk began.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/base/checked.h"

namespace Brask {
namespace Detail {

template <class Key, class Entry>
class SlotTable {
 public:
  template <class Element>
  class Iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = std::remove_const_t<Element>;
    using difference_type = std::ptrdiff_t;
    using pointer = Element*;
    using reference = Element&;

    Iterator() = default;
    explicit Iterator(const SlotTable& table) : table_(&table), limit_(table.SlotCount()) { ++*this; }

    Element& operator*() const { return *table_->slots_[slot_]; }
    Element* operator->() const { return &**this; }
    Iterator& operator++() {
      do ++slot_;
      while (slot_ < limit_ && !table_->AtSlot(slot_));
      if (slot_ >= limit_) slot_ = kEnd;
      return *this;
    }
    Iterator operator++(int) { return std::exchange(*this, std::next(*this)); }
    bool operator==(const Iterator& other) const { return slot_ == other.slot_; }

   private:
    static constexpr int32_t kEnd = -1;

    const SlotTable* table_ = nullptr;
    int32_t slot_ = kEnd;
    int32_t limit_ = 0;
  };

  using value_type = std::remove_const_t<Entry>;
  using iterator = Iterator<Entry>;
  using const_iterator = Iterator<const Entry>;

  SlotTable() = default;
  SlotTable(SlotTable&&) noexcept = default;
  SlotTable(const SlotTable& other) : freeSlots_(other.freeSlots_), slotOf_(other.slotOf_) {
    for (const auto& slot : other.slots_) slots_.push_back(slot ? std::make_unique<Entry>(*slot) : nullptr);
  }
  SlotTable& operator=(SlotTable&&) noexcept = default;
  SlotTable& operator=(const SlotTable& other) { return *this = SlotTable(other); }

  iterator begin() { return iterator(*this); }
  iterator end() { return {}; }
  const_iterator begin() const { return const_iterator(*this); }
  const_iterator end() const { return {}; }
  size_t size() const { return slotOf_.size(); }
  bool empty() const { return slotOf_.empty(); }

  bool Contains(const Key& key) const { return slotOf_.contains(key); }

  bool Remove(const Key& key) {
    const auto found = slotOf_.find(key);
    if (found == slotOf_.end()) return false;
    const int32_t slot = found->second;
    slotOf_.erase(found);
    freeSlots_.push_back(slot);
    slots_[slot].reset();
    return true;
  }

  void Clear() {
    slotOf_.clear();
    freeSlots_.clear();
    slots_.clear();
  }

  // For walking by hand: the slots used so far, and the entry in one of them (null when it is free).
  int32_t SlotCount() const { return Count(slots_); }
  Ptr<Entry> AtSlot(int32_t slot) const { return slot >= 0 && slot < SlotCount() ? slots_[slot].get() : nullptr; }

 protected:
  Entry* FindEntry(const Key& key) const {
    const auto found = slotOf_.find(key);
    return found == slotOf_.end() ? nullptr : slots_[found->second].get();
  }

  template <class... Rest>
  Entry& AddEntry(const Key& key, Rest&&... rest) {
    auto entry = std::make_unique<Entry>(key, std::forward<Rest>(rest)...);
    if (freeSlots_.empty()) {
      freeSlots_.push_back(SlotCount());
      slots_.emplace_back();
    }
    const int32_t slot = freeSlots_.back();
    freeSlots_.pop_back();
    slotOf_.emplace(key, slot);
    slots_[slot] = std::move(entry);
    return *slots_[slot];
  }

 private:
  std::vector<std::unique_ptr<Entry>> slots_;
  std::vector<int32_t> freeSlots_;
  std::unordered_map<Key, int32_t> slotOf_;  // Only looked up, never walked.
};

}  // namespace Detail

template <class Key, class Value>
class SlotMap : public Detail::SlotTable<Key, std::pair<const Key, Value>> {
 public:
  Ptr<Value> Find(const Key& key) { return ValueOf(this->FindEntry(key)); }
  Ptr<const Value> Find(const Key& key) const { return ValueOf(this->FindEntry(key)); }

  // Raises an IndexError when the key is absent.
  Value& At(const Key& key) { return Existing(key); }
  const Value& At(const Key& key) const { return Existing(key); }

  // Adds the key with a default value when it is absent.
  Value& operator[](const Key& key) {
    auto* entry = this->FindEntry(key);
    return (entry ? *entry : this->AddEntry(key, Value{})).second;
  }

  // False, and no change, when the key is present.
  bool Add(const Key& key, Value value) {
    if (this->Contains(key)) return false;
    this->AddEntry(key, std::move(value));
    return true;
  }

 private:
  static Value* ValueOf(std::pair<const Key, Value>* entry) { return entry ? &entry->second : nullptr; }

  Value& Existing(const Key& key) const {
    auto* entry = this->FindEntry(key);
    if (!entry) ThrowMissingKey();
    return entry->second;
  }
};

template <class Key>
class SlotSet : public Detail::SlotTable<Key, const Key> {
 public:
  // False, and no change, when the key is present.
  bool Add(const Key& key) {
    if (this->Contains(key)) return false;
    this->AddEntry(key);
    return true;
  }
};

}  // namespace Brask
