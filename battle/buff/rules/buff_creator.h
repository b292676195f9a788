// Putting a buff on a creature: immunity, duration, and stacking onto the same buff when it is already there.
#pragma once

#include "battle/fwd.h"

namespace Brask {

struct AddBuffOutput;

namespace SpellBuffCreator {

// Gives the buff that received the layers, or none when nothing was added. The events of its creation may have ended
// it already. 0 layers means 1; a duration of 0 takes the row's own, and a negative one is kept as it is.
Shared<BattleBuff> CreateBuff(BattleObj& battle, BattleHero& caster, BattleHero& target, int32_t buffId,
                              int32_t buffLevel, int32_t addLayer, int32_t duration, Ptr<SpellCastParam> castParam,
                              int32_t hitIdx);

// A buff that the creature casts on itself, from a cast of its own made for it: no spell stands behind it.
Shared<BattleBuff> CreateOwnBuff(BattleHero& hero, int32_t buffId, int32_t buffLevel, int32_t addLayer,
                                 int32_t duration);

// Whether the target accepts the buff. A refusal raises a buff event on it.
bool CheckBuffCreate(BattleObj& battle, const BattleHero& caster, BattleHero& target, const SpellBuffDesc& buffDesc,
                     int32_t buffId);

// In milliseconds, with the modifiers of both creatures.
int32_t GetBuffDuration(const BattleHero& caster, const BattleHero& target, int32_t duration,
                        const SpellBuffDesc& buffDesc);

AddBuffOutput MakeAddBuffOutput(const BattleBuff& buff, int32_t addLayer);

}  // namespace SpellBuffCreator
}  // namespace Brask
