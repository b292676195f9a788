// Creating bullets and moving them.
#pragma once

#include "battle/fwd.h"

namespace Brask {
struct ActorPosSync;
struct OneActorPos;
}  // namespace Brask

namespace Brask::BattleSpellBulletControl {

// The bullets of one hit of a spell.
void CreateBullet(BattleHero& hero, BattleSpell& spell, SpellCastParam& castParam, int32_t hitIndex);

// One logic sub-step of all bullets of the creature.
void UpdateBullet(BattleObj& battle, BattleHero& hero);

// One frame of the creature's delayed creations.
void UpdateDelayCreateBullet(BattleObj& battle, BattleHero& hero);

// Appends an entry for each of the creature's bullets.
void SyncBulletPos(ActorPosSync& posSync, BattleHero& hero, const OneActorPos& heroActorPos);

}  // namespace Brask::BattleSpellBulletControl
