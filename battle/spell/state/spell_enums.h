// Codes that describe spells, casts and their targets.
#pragma once

#include "core/record/named_enum.h"

namespace Brask {

// Which kind of spell object a cast applies.
BRASK_ENUM(SpellObjType, Null = 0, Spell = 1, Buff = 2);

// How a spell comes to be cast.
BRASK_ENUM(SpellCategory, None = 0, Active = 1, Passive = 2, Replace = 3);

// Which of the three kinds of active spell it is.
BRASK_ENUM(SpellCategoryParam, None = 0, Normal = 1, Auto = 2, Manual = 3);

// What a spell mainly does.
BRASK_ENUM(SpellType, None = 0, Damage = 1, Heal = 2, Control = 3, Buff = 4, Transf = 5, DBuff = 8, DamageControl = 9,
           RangeHeal = 12, RangeBuff = 13, AreaDamage = 14, Displacement = 15, Other = 99);

// Whether damage goes to one target or many.
BRASK_ENUM(SpellTag, None = 0, SingleDamage = 1, SwarmDamage = 2);

// Lets a spell or buff count as a normal attack.
BRASK_ENUM(SpecialEffectTag, None = 0, NormalAttack = 1);

// The variant of the attack that the view plays.
BRASK_ENUM(SpellShowType, Normal = 0, MaxHurt = 1);

// Whether the caster turns toward the chosen point.
BRASK_ENUM(SpellCastOrientation, None = 0, Target = 1);

// Whom a spell may be aimed at.
BRASK_ENUM(SpellCastTargetType, None = 0, Enemy = 1, Friend = 2, Self = 3, FriendExcludeSelf = 4, All = 5,
           AllExcludeSelf = 6, SpecialSummon = 7, Creator = 8);

// What a spell is aimed with.
BRASK_ENUM(SpellCastPosType, Target = 0, TargetPosition = 1, AnyPosition = 2, AnyDirection = 3,
           SideDefaultDirection = 4);

// The stage that a running cast is in.
BRASK_ENUM(SpellCastStage, None = 0, Prepare = 1, Attack = 2, Hit = 3);

// Why a cast is interrupted.
BRASK_ENUM(SpellInterruptEvent, None = 0, BeDamage = 1, BeStunState = 90, BeSilenceState = 91, CastSuperSpell = 92,
           SystemInterrup = 93);

// How a bullet flies and hits.
BRASK_ENUM(SpellBulletType, None = 0, SingleToTarget = 1, PunctureToTarget = 2, DestroyAfterHitTarget = 3,
           CurveToTaget = 4, RotatingTaget = 5, RicochetBullet = 6);

// When a spell gives way to its replacement.
BRASK_ENUM(SpellReplaceCondType, None = 0, ConsumeRune = 1, BuffExist = 2, DescIdGE = 3, SummonCount = 4,
           CasterPropGE = 5, ExistSign = 6);

// The rule by which a per-hit property bonus is worked out.
BRASK_ENUM(SpellExtraEffectType, None = 0, TargetMaxHpRate = 1, CasterPropAboveRate = 2, CasterTotalDamgRate = 3,
           TargetLoseHpMaxRate = 4, TargetLoseDefRate = 5, TargetLoseHpRate = 6, RecordValue = 7,
           CasterTargetSignCount = 8, CasterBuffLayer = 9, TargetBuffLayer = 10, TargetDebuffNum = 11,
           TargetDistance = 12, CasterProp = 13);

// The kind of a spell-adjust rule.
BRASK_ENUM(SpellAdjustType, None = 0, ReplaceNormalSpellByHitNum = 1);

// Marks a cast for the buff events that tell it apart.
BRASK_ENUM(CastParamSpecialType, None = 0, TriggerAoeCommander = 1);

// Whether a cooldown cut is a rate or a time.
BRASK_ENUM(CutSpellFuncType, Min = 0, PointSpellCutRate = 1, PointSpellCutTime = 2, Max = 3);

// What a bonus waiting for a later cast raises.
BRASK_ENUM(NextSpellPropType, None = 0, DamageAddRate = 1, CriRate = 2, CriPower = 3, IgnoreDefRate = 4, BaseRate = 5,
           HealAddRate = 6, Steal = 7);

// Which of a cast's targets get an extra buff.
BRASK_ENUM(ExtraBuffTargetType, None = 0, Friend = 1, Enemy = 2);

// When a cast sequence moves to another stage.
BRASK_ENUM(ChangeStageConditon, HpRateBelow = 1, BattleTimeAbove = 2, PointFriendDead = 3);

// The pool from which an effect row takes its targets.
BRASK_ENUM(EffectTargetType, None = 0, All = 1, Enemy = 2, Friend = 3, Self = 4, Position = 5, EffectDecide = 6,
           FriendDescId = 7, EnemyDescId = 8, UseLastEffectTarget = 9, BuffOwner = 10, BuffCaster = 11, Summon = 12,
           BuffOwnerEnemy = 13, DescIdNotSelf = 14, Creator = 15, BuffOwnerAi = 16, FriendExcludeSelf = 17,
           BuffAttacker = 18, SpecialSummon = 19, Commander = 20, CasterVehicle = 21, EventActive = 22,
           EventPassive = 23, BuffOwnerFollower = 24, PositionCasterCond = 25, OwnerVehicle = 26);

}  // namespace Brask
