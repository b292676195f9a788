// What casting a spell or activating a buff costs. Rates are per mille, and no cost ever kills.
#pragma once

#include "battle/fwd.h"

namespace Brask {

// The kind of a cost slot, with the meaning of its two parameters.
enum class SpellConsumeType : int32_t {
  None = 0,
  HpRateKeepAlive = 1,  // p1 of the maximum hit points, however few are left.
  HpRate = 2,           // p1 of the maximum hit points.
  HpRateRand = 3,       // Between p1 and p2 of the maximum hit points.
  Rune = 4,             // p2 of the rune p1.
  CurrentHpRate = 5,    // p1 of the current hit points.
  CommanderEnergy = 6,  // p1 of the side's commander energy.
};

namespace SpellConsumeSvc {

bool CheckConsume(BattleObj& battle, BattleHero& caster, const IConsumeDesc& desc);
bool CheckOneConsume(BattleHero& caster, SpellConsumeType type, int32_t param1, int32_t param2);
bool CheckCommanderEnergy(const BattleHero& caster, int32_t value);

// These pay without checking.
void DoConsume(BattleObj& battle, BattleHero& caster, const ISpellObj& spellObj, const IConsumeDesc& desc);
void DoConsumeOne(BattleObj& battle, BattleHero& caster, const ISpellObj& spellObj, SpellConsumeType type,
                  int32_t param1, int32_t param2);
void ConsumeHpRate(BattleObj& battle, BattleHero& caster, int32_t spellId, int32_t rate);
void ConsumeHpRateRand(BattleObj& battle, BattleHero& caster, int32_t spellId, int32_t min, int32_t max);
void ConsumeCurrentHpRate(BattleObj& battle, BattleHero& caster, int32_t spellId, int32_t rate);
void ConsumeRune(BattleObj& battle, BattleHero& caster, int32_t spellId, int32_t runeId, int32_t value);

}  // namespace SpellConsumeSvc
}  // namespace Brask
