// Codes that describe a creature.
#pragma once

#include "battle/host/record/vocabulary.h"
#include "core/record/named_enum.h"

namespace Brask {

// The kind of a creature.
BRASK_ENUM(HeroType, Hero = 0, Monster = 1, Summon = 2, MagicField = 3, Base = 4, Commander = 5, Body = 6, AidHero = 7,
           Max = 8);

// Kinds of monster that queries treat apart.
BRASK_ENUM(HeroSpecialType, None = 0, AttackPoint = 1, NoCalAroundPos = 2, Shadow = 3, BigBodySummon = 4);

// The quality colour that follows from a creature's star.
BRASK_ENUM(HeroColorType, None = 0, Green = 1, Blue = 2, Purple = 3, Gold = 4, Red = 5, Diamond = 6, Black = 7);

// A counted state: in force while its counter is above 0.
BRASK_ENUM(HeroStateID, None = 0, NoMove = 1, Stun = 2, Taunt = 3, Silence = 4, Sleep = 5, HealToDmg = 6,
           NoSelected = 7, ImmuneBeControlled = 8, NoEnergy = 9, ImmuneDamage = 10, OnlyCastActive = 11,
           ActiveNoMove = 12, ImmuneControllCanMove = 13, Disarm = 14, StrongDisarm = 15, HideShow = 16, Frozen = 17,
           SystemNoAction = 18, NoChangeFacing = 19, StaticAtkSpeed = 20, OnlyImmuneDamage = 21, Fear = 22,
           Stealth = 23, MoribundState = 24, RevivingState = 25, AllNotSelect = 26, Suppress = 27, Palsy = 28,
           StopFlash = 29, ImmuneStateCond = 30, ProhibitReviving = 31, NoAnger = 32, StopCharge = 33,
           FieryEyesOfTruth = 34, ProhibitWordOfDeath = 35, ImmuneDecHpMax = 36, ImmuneDecAngry = 37, AttackHit = 38,
           Max = 39);

// Why an energy or anger bar changed.
BRASK_ENUM(ChgEnergyReason, Unknow = 0, BeHurt = 1, KillEnermy = 2, CastSpell = 3, EnergyCfg = 4, SkillEffect = 5,
           Treasure = 6);

// Why a side's commander energy changed.
BRASK_ENUM(CommanderEnergyChangeReason, None = 0, EffectChange = 1, SpellConsume = 2);

// A resource beside energy that only some heroes have.
BRASK_ENUM(RageType, None = 0, ZhenQi = 1);

}  // namespace Brask
