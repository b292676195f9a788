// Codes that describe buffs and what happens to them.
#pragma once

#include "core/record/named_enum.h"

namespace Brask {

// A tag of a buff. Immunities, removals and many rules select buffs by it.
BRASK_ENUM(BuffType2, None = 0, ReduceDefense = 1, Dot = 2, Shield = 3, AddSpeed = 4, AddAttack = 5, BeDown = 6,
           ForceMove = 7, StrongDisarm = 8, NoMove = 9, Stun = 10, Taunt = 11, Silence = 12, Sleep = 13, HealToDmg = 14,
           NoSelected = 15, ImmuneBeControlled = 16, NoEnergy = 17, ImmuneDamage = 18, OnlyCastActive = 19,
           ActiveNoMove = 20, ImmuneControllCanMove = 21, Disarm = 22, SubSpeed = 23, SubAttack = 24, AddDefense = 25,
           AddBeDmg = 26, SubBeDmg = 27, AddBePhysicalDmg = 28, SubBePhysicalDmg = 29, AddBeMagicDmg = 30,
           SubBeMagicDmg = 31, AddHit = 32, SubHit = 33, AddBlockRate = 34, SubBlockRate = 35, AddBlockPower = 36,
           SubBlockPower = 37, AddUncri = 38, SubUncri = 39, AddCriRate = 40, SubCriRate = 41, AddCriPower = 42,
           SubCriPower = 43, AddStealRate = 44, SubStealRate = 45, AddHeal = 46, SubHeal = 47, AddBeHeal = 48,
           SubBeHeal = 49, AddGetEnergyRate = 50, SubGetEnergyRate = 51, NormalSpellTwoDmg = 52, SoulChain = 53,
           AOEHeal = 54, IgonoreDelayDmg = 55, IgonoreMulti = 56, Fear = 57, Revival = 58, DelayDeath = 59,
           CriticalHits = 60, ImmuneDamage2 = 61, DamageDeviation = 62, Moribund = 63, Suppress = 64,
           ThunderShield = 65, WordOfDeath = 66, LightShield = 67, SignType = 68, ImmuneDie = 69, TotalDmg = 70,
           HurtTriggerHurt = 71, BeDefend = 72, Max = 73);

// What happens when a buff is added to a creature that already has it.
BRASK_ENUM(BuffRelationType, Refresh = 0, AddLayer = 1, Unique = 2, Replace = 3, AddTime = 4, HighLevelCover = 5,
           CoverRemainTime = 6);

// Who is credited with the damage done through a buff.
BRASK_ENUM(BuffAttackIdType, Caster = 0, Owner = 1, ParamAttack = 2);

// Whom an activation aims at.
BRASK_ENUM(BuffCastTargetType, None = 0, BuffOwner = 1, BuffCaster = 2, EventActiveSide = 3, EventPassiveSide = 4,
           UseEffectTarget = 5);

// An event that can activate a buff.
BRASK_ENUM(BuffEffectEvent, None = 0, Create = 1, NormalSpellAttack = 2, EnemyAttackFriend = 3, EnemyAttackSelf = 4,
           FriendBlessSelf = 5, Kill = 6, SelfHurtEnemy = 7, SelfHealFriend = 8, PropChg = 9, SelfAttackEnemy = 10,
           FriendDie = 11, SelfDie = 12, BeNormalSpellAttack = 13, OnlySelfAlive = 14, StageStart = 15,
           AddControlState = 16, BeAddControlState = 17, CritHurt = 18, BeCritHurt = 19, BreakShield = 20,
           BeBreakShield = 21, EnemyHurtSelf = 22, GetEnergy = 23, HpChg = 24, LostHp = 25, BuffNumChg = 26,
           BuffRemove = 27, BeforeBeAttack = 28, DeadlyHit = 29, Knockback = 30, SkillMoveEnd = 31, Dodge = 32,
           ImmueControlSpell = 33, CastSpell = 34, NormalSpellCrit = 35, NormalSpellNoCrit = 36, ManualSpellKill = 37,
           SheilBuffRemove = 38, OneHurtAboveHpRate = 39, FriendKill = 40, PrepareCastSpell = 41, ChangeZhenQi = 42,
           HealCri = 43, DmgImmuneEx = 44, OnHealed = 45, BuffAddProp = 46, Block = 47, BeBlock = 48, AddBuff = 49,
           ReturnBattle = 50, BeforeCastSpell = 51, CastSpellToFriend = 52, SecondaryAttack = 53, BeSkillMoveEnd = 54,
           EnterMapEnd = 55, AutoSpellCrit = 56, SkillMoveBegin = 57, BeSkillMoveBegin = 58, HurtManyTarget = 59,
           SelfSummonKill = 60, ChargeBeBlock = 61, SkillBeInterrupt = 62, HurtSameTargetManyTimes = 63,
           CastDmgSpellToTarget = 64, DoHurtAboveTargetHpRate = 65, EffectBeRes = 66, CasterAddBuff = 67,
           NormalTargetChange = 68, AiTargetChange = 69, TriggerSpecialEffect = 70, SelfSummonEnterMapEnd = 71,
           ImmueStater = 72, NormalSpellAttackAll = 73, EnemyHeroEliteBossDie = 74, Win = 75, MoribundFinished = 76,
           HurtAfter = 77, StartReviving = 78, EndReviving = 79, HeroDie = 80, JustSkillMoveBegin = 81,
           JustSkillMoveEnd = 82, BuffRemoveByLayer = 83, BulletDestroy = 84, OnSpecialLine = 85, Interval = 99,
           GetAnger = 100, TrueStrike = 101, EnergyBeMax = 102, MoribundStart = 103, LightSheildEnd = 104,
           AliveHeroChange = 105, ActiveDefend = 106, TargetAddBuff = 107, FriendHeroAddBuff = 108,
           SelfDieBySpell = 109, BeKnockBack = 110, MoveInterrup = 111, Max = 112);

// Why layers of a buff are removed.
BRASK_ENUM(BuffRemoveEvent, None = 0, CasterDead = 1, Move = 2, CastSpell = 3, NoEnergy = 4, BeControll = 5,
           OwnerLostHp = 6, NorSpellCri = 7, LinkHeroDead = 8, NoAnger = 9, NormalSpell = 10, DurationLimit = 995,
           ExecCountLimit = 996, GM = 997, SpellRemove = 998, OwnerDead = 999, System = 1000);

// A head icon. An up icon plus DownBegin is the matching down icon.
BRASK_ENUM(BuffPropIconType, None = 0, AtkUp = 1, DefUp = 2, CriUp = 3, DownBegin = 10, AtkDown = 11, DefDown = 12,
           CriDown = 13);

// What a conditional immunity is tested against.
BRASK_ENUM(ImmuneStateType, None = 0, AllDamage = 1, Spell = 2);

// The shape of a special space.
BRASK_ENUM(SpaceType, Round = 1, Rectangle = 2);

}  // namespace Brask
