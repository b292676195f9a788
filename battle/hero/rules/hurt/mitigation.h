// What voids a hit or makes it smaller. Buff effects install the entries; these rules count their uses and remove
// the buffs that are spent.
#pragma once

#include "battle/fwd.h"

namespace Brask::BattleHeroSvc {

// True when the target is immune. `isShow` is the show flag of the entry that made it so, or 0.
bool CheckAndDoImmuneDamage(BattleObj& battle, BattleHero& caster, BattleHero& target, const SpellCastParam& castParam,
                            int32_t hitIdx, const HurtDataOne& hurt, int32_t& isShow);
bool CheckDmgImmuneLimitType(const BattleHero& target, const SpellCastParam& castParam, const HurtDataOne& hurt,
                             const DmgImmuneEx& dmgImmuneEx);

// Saves a share of the hit; true when that voids it.
bool DoAbsorbDmgToSave(BattleObj& battle, BattleHero& caster, BattleHero& target, const HurtDataOne& hurt);

// True when a conditional rule voids the amount, taken before shields.
bool DoConditonImmuneDmg(BattleHero& target, int64_t damage, int32_t& isShow);

// The flat reduction, the caps and the delayed damage, in that order.
void DoReduceDamage(BattleObj& battle, BattleHero& caster, BattleHero& target, SpellCastParam& castParam,
                    HurtDataOne& hurt);

// The hit points that the damage may take.
int64_t GetLostHpLimitByDamage(BattleObj& battle, BattleHero& target, SpellCastParam& castParam, int64_t damage);

// Whether a share of the hit, per mille, comes off the maximum hit points.
bool CheckHeroNeedLostHpMax(BattleObj& battle, BattleHero& caster, BattleHero& target, int32_t& lostHpMaxRate);

bool HasKillTagBuff(BattleHero& caster, BattleHero& target, SpellCastParam& castParam);

// Whether its defender is ready to take a lethal hit.
bool HasDEFImmuneDeadlyHit(const BattleHero& target);

}  // namespace Brask::BattleHeroSvc
