// The cooldowns of a creature's spells, its common cooldown and its anger cooldown, all in milliseconds.
#pragma once

#include "battle/fwd.h"

namespace Brask::BattleSpellCDSvc {

// A spell with a longer cooldown is cast once in a battle, and nothing scales or cuts its cooldown.
inline constexpr int32_t OnceSpellCd = 120000;

// Each counts down by one logic frame.
void UpdateSpellCD(BattleHero& hero);
void UpdateChangeAngerCd(BattleHero& hero);

// Starts the cooldown: `forceCD` when that is above 0, otherwise the spell's own.
void SetSpellCD(BattleHero& hero, BattleSpell& spell, int32_t forceCD);

// The cooldown that a cast would start now. The conditions of cooldown cuts may draw random numbers.
int32_t GetSpellCd(BattleHero& hero, const BattleSpell& spell);

// Whether a cooldown cut that a buff has granted holds for the spell now.
bool CutApplies(BattleHero& hero, const BattleSpell& spell, const CutSpellParam& cut);

// The amount may be negative.
void AddSpellCD(BattleHero& hero, BattleSpell& spell, int32_t addcd);
bool SpellIsInCD(const BattleHero& hero, const BattleSpell& spell);

void SetSpellCommonCD(BattleHero& hero, int32_t cd);
bool InSpellCommonCD(const BattleHero& hero);

bool IsOnceSpell(const BattleSpell& spell);

// Whether cooldown effects may change the spell's cooldown.
bool IsNeedDealCdSpell(const BattleSpell& spell);

void NotifySpellCDInfo(BattleHero& hero, Ptr<const BattleSpell> spell);
void NotifyCommonCDInfo(BattleHero& hero, int32_t cd);

}  // namespace Brask::BattleSpellCDSvc
