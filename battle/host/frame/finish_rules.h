// When a battle is won, lost or out of time. Each rule gives `None` while the battle goes on.
#pragma once

#include "battle/fwd.h"

namespace Brask {

struct MainlandDesc;

// What wins a stage besides wiping out side B. Other numbers never win.
enum class WinConditionType : int32_t {
  None = 0,
  HeroDead = 1,         // No living creature has the desc id.
  Effect = 4,           // `effectWin` is set.
  KillHero = 5,         // The same, and the death of the desc id sets it. Wiping out side B does not win.
  AllMonstersDead = 6,  // Side B's summons and heroes may live.
};

struct WinCondition {
  WinConditionType type = WinConditionType::None;
  int32_t param = 0;
};

namespace BattleControl {

// The stage's condition, unless the record replaces or removes it.
WinCondition GetWinCondition(const BattleObj& battle, const MainlandDesc& stage);

// The rule of the battle's combat type, then the always-win flags and the arena's rule for a time-out.
BattleResultType GetBattleFinishedType(BattleObj& battle);

BattleResultType GetBattleFinishedTypeNormal(BattleObj& battle);
BattleResultType GetBattleFinishedTypeTD(BattleObj& battle);

// By the heroes' shares of hit points left. A tie goes to side A.
BattleResultType GetBattleFinishedTypePVPTimeout(const BattleObj& battle);

// By the win and fail conditions alone; the statistics record which was met.
BattleResultType GetBattleFinishType(BattleObj& battle, const MainlandDesc& stage);

// In seconds; below 1 there is no limit.
int32_t GetMainlandDescTimeLimit(const MainlandDesc& stage, int32_t scene);

// Whether show time has passed the limit of the record's scene.
bool IsOutOfTime(const BattleObj& battle);

// True as well for a desc id that has not entered yet.
bool isHeroDie(const BattleObj& battle, int32_t descId);

}  // namespace BattleControl
}  // namespace Brask
