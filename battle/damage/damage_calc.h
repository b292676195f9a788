// The damage and heal formulas. Rates are per mille, and every truncation, draw and relative read keeps its place in
// the order: recorded battles depend on it. The caller applies and emits the records.
#pragma once

#include <span>

#include "battle/fwd.h"

namespace Brask::BattleDamageCalc {

// A new record with the positive amount in `damage`. `rate` is per mille of the source value. `param` may hold a cap
// on the base damage and, second, one on the damage before the revisions. Damage over time is neither blocked nor
// spread.
Shared<HurtDataOne> CalcDamage(BattleObj& battle, BattleHero& caster, BattleHero& target, SpellCastParam& castParam,
                               DamageCalSrcProp srcProp, SpellDamageType damageType, int64_t rate, bool canCri,
                               bool isDot, std::span<const int64_t> param);
Shared<HurtDataOne> CalcHeal(BattleObj& battle, BattleHero& caster, BattleHero& target, SpellCastParam& castParam,
                             const ISpellObj& spellObj, int32_t rate, DamageCalSrcProp srcProp);

// The same two before the revisions.
Shared<HurtDataOne> GetSpellHurtData(BattleObj& battle, BattleHero& caster, BattleHero& target,
                                     SpellCastParam& castParam, DamageCalSrcProp srcProp, SpellDamageType damageType,
                                     int64_t rate, bool canCri, bool isDot, std::span<const int64_t> param);
Shared<HurtDataOne> CalcSpellHeal(BattleObj& battle, BattleHero& caster, BattleHero& target, SpellCastParam& castParam,
                                  const ISpellObj& spellObj, int32_t rate, DamageCalSrcProp srcProp);

// The source value `Atk`: the caster's attack with every influence on this hit.
int64_t GetSourceAtk(BattleObj& battle, BattleHero& caster, BattleHero& target, SpellCastParam& castParam);

// The value within 2 % either way. It takes one draw, unless the console has switched the spread off.
int64_t RandomDmgHealNumber(BattleObj& battle, int64_t value);

// The source value `catk` against defence and the standing rates of both creatures; at least 1.
int64_t CalBaseSpellDamage(BattleObj& battle, BattleHero& caster, BattleHero& target, SpellCastParam& castParam,
                           SpellDamageType damageType, int64_t rate, int32_t level, int64_t catk);
int64_t GetSpeciesDmgRate(const BattleHero& caster, const BattleHero& target);
// The caster's rate and the target's reduction for anything but a normal attack.
int64_t GetPropDmgRate(const BattleHero& caster, const ISpellObj& spellObj);
int64_t GetPropUnDmgRate(const BattleHero& target, const ISpellObj& spellObj);

// Revisions. A rate of -1000 or less leaves nothing.
int64_t ReviseByRate(BattleObj& battle, int64_t value, int32_t rate);
void ReviseSpellDamageByRule(BattleObj& battle, BattleHero& caster, BattleHero& target, SpellCastParam& castParam,
                             HurtDataOne& hurt);
// Adds the spell's own extra rate and extra damage.
void ReviseBattleSpellDamage(BattleObj& battle, BattleHero& caster, BattleHero& target, const BattleSpell& spell,
                             SpellCastParam& castParam, int64_t& rateEx, int64_t& dmgEx);
int32_t IncDamageByTargetLossHp(BattleObj& battle, const BattleHero& target, const BattleSpell& spell);
int64_t AddExDamageByHeroProp(BattleObj& battle, const BattleHero& hero, CSPropIDType propId, int32_t addRate);

}  // namespace Brask::BattleDamageCalc
