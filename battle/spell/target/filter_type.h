// The filters that order or cut a list of targets.
#pragma once

#include "core/record/named_enum.h"

namespace Brask {

// The values are stored in the tables.
BRASK_ENUM(TargetFliterType, None = 0, DistanceNear = 1, DistanceFar = 2, HpLess = 3, HpMore = 4, HpRateLess = 5,
           HpRateMore = 6, PropHigh = 7, PropLow = 8, EnemyNumAroundMore = 9, BackLineHero = 10, TopPosition = 11,
           DebuffNumMore = 12, Random = 13, LessBuffLayer = 14, MoreBuffLayer = 15, TestAreaTargetMore = 16,
           MeleePropHigh = 17, CreateTime = 18, NotEnemyPointSummon = 19, MidLineHero = 20, FrontLineHero = 21,
           SameLineHero = 22, BeControl = 23, DistanceFarWhenHavEnemy = 24, HasBuffAndCaster = 25,
           PositionByCaster = 26, SpecialRNBManual = 27, SpecialBoomTZB = 28, NoGroupBuffAtkHight = 29,
           HasBuffNoneRandom = 30, HasGroupsAnyBuff = 31, HasGroupsBuffHighAtk = 32, CreatorAiTarget = 33,
           DirectionByCaster = 34, SelectAndLowHp = 35, NotBeReboundAndNearTarget = 36, CasrterAiTarget = 37,
           CasrterSpellSelect = 38, NoGuardPriority = 39, DistanceCreatorNear = 40, LessBuffLayerSecondIsSummon = 41,
           SameRowLineHero = 42, MoreBuffLayerAndCasrterDistanceNear = 43, FilterHasGroupsOrderBuffDistanceNear = 44,
           TotalHurtHigh = 45, FilterIsWarrior = 46, HpRateLessAndNotSummon = 47, FHeroSecondShield = 48, FistHero = 49,
           BuffNoExist = 50, FistSummon = 51, FistHeroHpRateLess = 52, FistHeroMidLine = 53, FistHeroHpLess = 54,
           FistSignLayerLeast = 55, CanSelectCasterShadow = 56, FistBuffLayerLeast = 57, FirstHeroLastAttack = 58,
           FistHeroHpRateLessFistSignLayerLeast = 59, IsSameRow = 60, FilterImmuneBeForceMove = 61,
           FilterDescIdTargetOrHpLose = 62, SameRowAndEnergyLess = 63, FirstImmuneDmgSecondShield = 64,
           ThisEnergyTypeIsLess = 65, ShieldCompare = 66, ShieldMoreAndNoneShieldRandom = 67, ThisEnergyTypeIsMore = 68,
           HeroAndEnergyOrAngerLess = 69, NoneFollower_Hero_BigSummon = 70);

}  // namespace Brask
