// Taking layers off buffs and ending them. An ended buff stays in every list until its owner's tick purges it.
#pragma once

#include "battle/fwd.h"

namespace Brask {

struct RemoveBuffOutput;

namespace SpellBuffSvc {

// As a layer count. Any count below 1, or not below the buff's own, means the same.
inline constexpr int32_t AllLayers = 0;

// Gives the layers removed. `hero` is the owner; `timeParam` is the removing spell's id for SpellRemove; `trigger`
// goes to the buff's last activation. It keeps the buff alive itself.
int32_t RemoveBuffObj(BattleObj& battle, BattleHero& hero, BattleBuff& buff, int32_t layer, BuffRemoveEvent removeEvent,
                      int32_t timeParam, int32_t spellStage, Ptr<EffectTrigger> trigger = nullptr);

// The same for every live buff of an id, newest first.
int32_t RemoveBuff(BattleObj& battle, BattleHero& hero, int32_t buffId, int32_t layer, BuffRemoveEvent removeEvent,
                   int32_t timeParam, int32_t spellStage);

// Each removes whole buffs, newest first.
void RemoveAllNegativeBuff(BattleObj& battle, BattleHero& hero);
void RemoveAllControlBuff(BattleObj& battle, BattleHero& hero);
void RemoveAllBuffByBuffType2(BattleObj& battle, BattleHero& hero, BuffType2 tag);
void RemoveAllBuff(BattleObj& battle, BattleHero& hero);

// What follows every loss of layers: the undo of the effects, the event, the caster's cooldown and the output.
void RemoveBuffEffect(BattleObj& battle, BattleBuff& buff, int32_t rmLayer, int32_t rmSpellId, int32_t rmStage,
                      BuffRemoveEvent removeEvent);

// Marks the buff as ended, and its owner and caster as needing a purge.
void RemoveBuffDealSign(BattleBuff& buff);

RemoveBuffOutput MakeRemoveBuffOutput(const BattleBuff& buff, int32_t rmLayer, int32_t rmSpellId, int32_t spellStage,
                                      BuffRemoveEvent removeEvent);

}  // namespace SpellBuffSvc

namespace SpellBuffEvent {

// Removes what the removal slots of the creature's buffs say, or those of `rmBuff` alone. Gives the buffs that ended.
int32_t RemoveBuffOnEvent(BattleObj& battle, Ptr<BattleHero> hero, BuffRemoveEvent removeEvent, int64_t param1 = 0,
                          int64_t param2 = 0, Ptr<BattleBuff> rmBuff = nullptr);

// Whether the event removes layers of the buff, and how many.
bool NeedRemove(BattleObj& battle, const BattleBuff& buff, BuffRemoveEvent eventId, int64_t param1, int64_t param2,
                int32_t& rmLayer);

}  // namespace SpellBuffEvent
}  // namespace Brask
