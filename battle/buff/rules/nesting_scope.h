// The hard limit on buffs that set one another off.
#pragma once

#include "battle/host/state/battle_obj.h"

namespace Brask {

// One level of a chain: an activation, or the replacement of a buff. Once a chain has run away it stays stopped
// until it has unwound completely; one that branches would otherwise climb back to the limit from every level.
class BuffNestingScope {
 public:
  explicit BuffNestingScope(BattleObj& battle) : battle_(battle) { ++battle_.buffActivationDepth; }
  ~BuffNestingScope() {
    if (--battle_.buffActivationDepth == 0) battle_.buffChainRanAway = false;
  }
  BuffNestingScope(const BuffNestingScope&) = delete;
  BuffNestingScope& operator=(const BuffNestingScope&) = delete;

 private:
  BattleObj& battle_;
};

}  // namespace Brask
