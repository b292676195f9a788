/*
 * Puts the process-wide switches back to their starting values and forgets the current battle
 * without destroying it.
 */
#include "battle/host/state/battle_switches.h"

namespace Brask {

void ResetBattleSwitches() {
  BattleSwitches::_logLevel = 0;
  BattleSwitches::needJsonOutput = true;
  BattleSwitches::printViewLog = false;
  BattleSwitches::printSelectTestLog = false;
  BattleSwitches::totalCpuTime = 0;
  BattleSwitches::_battleForClientModeOnly = nullptr;
}

}  // namespace Brask
