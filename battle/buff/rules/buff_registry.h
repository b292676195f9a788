// The lists that say which buffs listen to which events, and the links that tie a buff to two lives.
#pragma once

#include "battle/fwd.h"

namespace Brask::SpellBuffSvc {

// A buff is registered at its creation and unregistered by the purge: for activation events, and for removal events.
void AddBuffDoBuffEventMap(BattleHero& hero, BattleBuff& buff);
void RemoveBuffDoBuffEventMap(BattleHero& hero, BattleBuff& buff);
void AddBuffDoRemoveBuffEventMap(BattleHero& hero, BattleBuff& buff);
void RemoveBuffDoRemoveEventMap(BattleHero& hero, BattleBuff& buff);

// The creature joins or leaves the battle-wide listeners of the event. Only AliveHeroChange has any.
void HasListenEvent(BuffEffectEvent effectEvent, BattleHero& hero);
void RemoveListenEvent(BuffEffectEvent effectEvent, BattleHero& hero);

void AddLinkBuff(BattleObj& battle, const BattleBuff& buff);
void RemoveLinkBuff(BattleObj& battle, const BattleHero& hero, int32_t buffId);

// Ends every linked buff whose owner or attacker is the dead creature.
void DealLinkHeroDead(BattleObj& battle, const BattleHero& hero);

// Drops the links that have ended. Called once a frame, after all creatures.
void UpDateLinkData(BattleObj& battle);

}  // namespace Brask::SpellBuffSvc
