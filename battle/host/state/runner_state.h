// What the rules see of the runner that steps their battle.
#pragma once

#include <deque>

#include "battle/host/state/battle_switches.h"
#include "core/record/battle_traffic.h"

namespace Brask {

// The base of the runner `AIScriptBattle`. A battle needs only this much of it, so a test can do without the rest.
struct BattleRunnerState : BattleSwitches {
  std::deque<AVE_JsonIO> _viewEvents;  // Outputs that wait for the host.
  bool _startBattle = false;
  bool _pauseBattle = false;
  bool _needStackOverflowProtect = true;  // Nested buff events stop at their depth limit.
};

}  // namespace Brask
