// Codes of the damage rules.
#pragma once

#include "core/record/named_enum.h"

namespace Brask {

// Which defences apply to a hit.
BRASK_ENUM(SpellDamageType, Physical = 0, Magic = 1, Real = 2, ExtraPhysical = 3, ExtraMagic = 4, AOE = 6);

// The value that a damage or heal rate is a share of; the caster's unless it says Target.
BRASK_ENUM(DamageCalSrcProp, Atk = 0, Def = 1, InitHpMax = 2, TransRate = 3, CurHpMax = 4, CurHp = 5, LossHp = 6,
           TargetCurHpMax = 7, TargetCurHp = 8, CasterBuffTotalDmg = 9);

// The lists of a creature's damage influences; min and max are bounds.
BRASK_ENUM(DamageInfluenceType, min = 0, relativeProp = 1, soulChain = 2, norSpellProp = 3, spellExtraProp = 4,
           shieldGain = 5, dmgDebuffs = 6, dmgBuffs = 7, dmgBuffsTotalBlock = 8, dmgBaseRateChange = 9,
           realDmgBuffs = 10, max = 11);

// The spells that a damage immunity stops; None is any.
BRASK_ENUM(DmgImmuneSpellType, None = 0, AllDmgExceptManual = 1);

// The amounts that a damage immunity stops; None is any.
BRASK_ENUM(DmgImmuneLimitType, None = 0, DmgGETargetMaxHpRate = 1);

// The damage types that a damage immunity stops; None is any.
BRASK_ENUM(DmgImmuneSpellDamageType, None = 0, AllDmgExceptReal = 1);

// When a conditional damage immunity stops a hit; None is never.
BRASK_ENUM(ConditionImmuneDmgType, None = 0, UseEnergy = 1, DmgAboveHp = 2);

// Who bears a share of the damage for the owner of a buff.
BRASK_ENUM(DmgBearType, CasterHelpOwner = 0, OwnerSummonHelpOwner = 1);

// The hits that a damage cap applies to.
BRASK_ENUM(HurtMaxDmgCheckType, All = 0, OnlySingleDamageSpell = 1);

// The buff effect that acts before a damage spell is cast.
BRASK_ENUM(CastDealType, hurtAddBuff = 1, XLZLEffectA = 2, XLZLEffectB = 3);

}  // namespace Brask
