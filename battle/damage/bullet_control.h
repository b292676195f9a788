// Creating bullets and moving them.
#pragma once

#include "battle/fwd.h"

namespace Brask::BattleSpellBulletControl {

// The bullets of one hit of a spell.
void CreateBullet(BattleHero& hero, BattleSpell& spell, SpellCastParam& castParam, int32_t hitIndex);

// One logic sub-step of all bullets of the creature.
void UpdateBullet(BattleObj& battle, BattleHero& hero);

}  // namespace Brask::BattleSpellBulletControl
