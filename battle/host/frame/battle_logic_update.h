// The logic frame: 33 ms of a battle. Its order, and the order in which it visits creatures, are part of the result.
#pragma once

#include "battle/fwd.h"

namespace Brask::BattleLogicUpdate {

// One frame, between the map world's begin and end. Nothing once the battle is finished.
void Update(BattleObj& battle);

// The steps of a frame.
void UpdateBattleBreakpoint(BattleObj& battle);
void UpdateAllHero(BattleObj& battle);
void UpdateHero(BattleObj& battle, BattleHero& hero);
void UpdateHeroAI(BattleHero& hero);
void UpdateBattleFinish(BattleObj& battle);

// Gives the creature one frame of its own time, and tells how many sub-steps that pays for.
int32_t CalcHeroLogicUpdateFrameAfterModify(BattleHero& hero);

// Recomputes the creature's attack-speed rate and the logic time that a frame gives it.
void UpdateAtkSpeedInfo(BattleHero& hero);
int32_t CalValidAtkSpeedModifyRate(const BattleHero& hero);

// Recomputes the speed of normal attacks or of other casts, for a spell that starts.
void UpdateSpellSpeedInfo(BattleHero& hero, const BattleSpell& spell);

// Counts a positive timer down by one frame, to no less than 0.
void UpdateTimeLeft(int32_t& timeLeft);

// Whether it is in a jump or knock-back that another creature started.
bool CheckHeroAction(const BattleHero& hero);

}  // namespace Brask::BattleLogicUpdate
