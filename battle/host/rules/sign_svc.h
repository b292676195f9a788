// Signs: counted, timed marks on a creature. Global signs: counts that creatures contribute to their side.
#pragma once

#include "battle/fwd.h"
#include "battle/host/state/host_enums.h"

namespace Brask {

struct BattleGlobalSign;

namespace BattleSignSvc {

// A sign of the same creator and id gains the count and takes the new time. A negative time never runs out.
void AddSign(BattleHero& hero, SignCreateType signType, uint32_t creatorId, int32_t signId, int32_t time,
             int32_t count);

// The oldest that matches, or none.
Shared<BattleSign> GetSign(const BattleHero& hero, uint32_t creatorId, int32_t signId);
Shared<BattleSign> GetSignBySignId(const BattleHero& hero, int32_t signId);

void ClearSign(BattleHero& hero, int32_t signId);
// A `clearCount` of 0 clears all of it.
void ClearCreatorSign(BattleHero& hero, int32_t signId, uint32_t creatorId, int32_t clearCount);
void ClearOtherCreatorSign(BattleHero& hero, int32_t signId, uint32_t creatorId);
void RemoveAllSign(BattleHero& hero);

// The object id that a new sign of this cast is to remember; 0, and an error line, when the cast has no such object.
uint32_t GetSignCreatorId(BattleObj& battle, const SpellCastParam& castParam, SignCreateType signType);

// Ages the creature's signs by one frame.
void UpdateSign(BattleHero& hero);

}  // namespace BattleSignSvc

namespace BattleGlobalSignSvc {

// What is added through a creature is taken off its side again when it dies.
void HeroAddSign(BattleObj& battle, BattleHero& hero, int32_t signId, int32_t count);
void OnHeroDie(BattleObj& battle, BattleHero& hero);
Shared<BattleGlobalSign> GetHeroSign(const BattleHero& hero, int32_t signId);

void BattleAddSign(BattleObj& battle, int32_t side, int32_t signId, int32_t count);
void BattleSubSign(BattleObj& battle, int32_t side, int32_t signId, int32_t count);
int32_t GetSignCount(const BattleObj& battle, int32_t side, int32_t signId);

// Tells the view when a total has changed since the last call.
void UpdateSign(BattleObj& battle);

}  // namespace BattleGlobalSignSvc
}  // namespace Brask
