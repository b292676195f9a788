// Building spells from their rows and filing them into a creature's lists.
#pragma once

#include "battle/fwd.h"

namespace Brask::BattleSpellInitSvc {

// None when the creature has the id already, at whatever level, or the row is missing.
Ptr<BattleSpell> AddSpell(BattleHero& hero, int32_t spellId, int32_t spellLv, bool needSort);

// Adds the spells that the effects of `mainSpell` cast, at its level. Their own sub-spells are not added.
void AddSubSpell(BattleHero& hero, const SpellDesc& mainSpell, bool needSort);

// Adds a spell with its sub-spells during a battle. 0 on success, otherwise -1.
int32_t HeroAddSpell(BattleHero& hero, int32_t spellId, int32_t spellLv);

// Leaves `passiveSpellList`, `normalSpell` and `manualActiveSpell` as they are.
void RemoveSpell(BattleHero& hero, Ptr<BattleSpell> spell);

// By priority, then id.
void SortSpellList(SpellList& spellList);

// A checked spell that `owner` keeps alive but does not list yet.
BattleSpell& CreateSpell(BattleHero& owner, const SpellDesc& spellDesc, Shared<SpellEffectGroup> effects);

// Logs what is wrong with a spell's rows, and turns dodging off where an effect cannot be dodged.
void DoSpellCheck(BattleSpell& spell);

}  // namespace Brask::BattleSpellInitSvc
