// The staged rotations in which monsters cast their spells.
#pragma once

#include "battle/fwd.h"

namespace Brask::SpellCastSequenceSvc {

void InitSequenceInfo(BattleHero& hero, int32_t sequenceId);

// Loads the rotation and the change rules of the current stage.
void InitStageInfo(BattleHero& hero);

// Sets the cooldowns so that the spells of the rotation come due one after another.
void SetNowStageSpellCd(BattleHero& hero);

// Advances the rotation when the spell is the one that the AI took from it.
void OnSpellEnd(BattleHero& hero, int32_t spellId);

// Whether a change rule holds; `newStage` receives its stage, or 0.
bool CheckCanChangeState(BattleHero& hero, int32_t& newStage);

// Enters the stage, and the stages that its rules lead on to. The caller starts `recursionLayer` at 1.
void OnStageChange(BattleHero& hero, int32_t newStage, int32_t& recursionLayer);

// Marks the change rules of friends that wait for this death.
void OnHeroDie(BattleObj& battle, BattleHero& hero);

}  // namespace Brask::SpellCastSequenceSvc
