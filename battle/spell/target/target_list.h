// Working on lists of candidates in place.
#pragma once

#include <utility>

#include "battle/fwd.h"
#include "battle/host/state/battle_obj.h"
#include "core/containers/list.h"

namespace Brask {

// Tests the creatures last first, since a test can draw or raise events. The survivors keep their order.
template <class Predicate>
void KeepIf(HeroList& list, Predicate stays) {
  for (int32_t i = Count(list) - 1; i >= 0; --i) {
    if (!stays(*list[i])) RemoveAt(list, i);
  }
}

// An empty list borrowed from the battle until the end of the scope. Its storage is used again, so a running battle
// does not allocate for it. Scopes may nest.
class ScratchList {
 public:
  explicit ScratchList(BattleObj& battle) : spares_(battle.spareLists) {
    if (spares_.empty()) return;
    list_ = std::move(spares_.back());
    spares_.pop_back();
  }
  ~ScratchList() {
    list_.clear();
    spares_.push_back(std::move(list_));
  }
  ScratchList(const ScratchList&) = delete;
  ScratchList& operator=(const ScratchList&) = delete;

  HeroList& operator*() { return list_; }
  HeroList* operator->() { return &list_; }

 private:
  std::vector<HeroList>& spares_;
  HeroList list_;
};

}  // namespace Brask
