// Whether a creature may cast a spell now, and at what. Conditions and filters may draw random numbers.
#pragma once

#include "battle/fwd.h"
#include "battle/spell/state/spell_enums.h"

namespace Brask {

struct CastSpellTarget;
struct HeroCastSpellInput;

namespace BattleSpellSvc {

// The results of the four checks below.
inline constexpr int32_t CastValid = 0;
inline constexpr int32_t CastInvalid = -1;

// Level, category, movement, running manual cast, cooldown, costs, state and conditions, in that order.
int32_t CheckHeroCanCastSpell(BattleObj& battle, BattleHero& hero, BattleSpell& spell, bool aiCast);
int32_t CheckCastTargetType(BattleObj& battle, const BattleHero& caster, const BattleHero& target,
                            SpellCastTargetType type);
int32_t CheckCastTargetAndPosition(BattleObj& battle, BattleHero& caster, const BattleSpell& spell,
                                   const CastSpellTarget& target);

// A valid target is written into `castParam`.
int32_t CheckSpellCastTarget(BattleObj& battle, BattleHero& caster, const BattleSpell& spell,
                             const CastSpellTarget& target, SpellCastParam& castParam);

// The cast that the input asks for, or none. Unless `selectTest`, a rejected target still uses up a sequence number.
Shared<SpellCastParam> CheckCastSpellAction(BattleObj& battle, BattleHero& caster, const HeroCastSpellInput& input,
                                            bool aiCast, bool selectTest);

// 1 when the button of the manual spell is lit, otherwise 0. It can draw random and sequence numbers, so it must
// run with outputs off as well.
int32_t HeroCanCastSuperSpellForView(BattleObj& battle, BattleHero& hero);

bool ForbiddenInThisMainland(const BattleObj& battle, const BattleSpell& spell);

}  // namespace BattleSpellSvc
}  // namespace Brask
