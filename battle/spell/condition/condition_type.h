// The conditions that tables name.
#pragma once

#include "core/record/named_enum.h"

namespace Brask {

// The values are stored in the tables. `LeastHp` is a rule of target selection, and no test of one creature.
BRASK_ENUM(SpellConditionType, None = 0, CasterTargetPropCmp = 1, TargetDebuffNum = 2, TargetHpRate = 3,
           TargetObjId = 4, TargetProf = 5, CasterBuffId = 6, TargetBuffId = 7, TargetNotCaster = 8,
           TargetNotCastTarget = 9, NoFriendAround = 10, CasterTargetHpRateCmp = 11, TargetDescId = 12,
           TargetHeroType = 13, CasterHpRate = 14, DescIdHeroCountLess = 15, DescIdHeroCountEQ = 16,
           DescIdHeroCountMore = 17, TargetHeroSide = 18, CastSpellId = 19, TargetRace = 20, EnemyAroundGE = 21,
           OwnerBuffId = 22, TargetPropMore = 23, TargetPropLess = 24, BuffIdEnemyNumLess = 25, SummonCount = 26,
           CasterBuffType2 = 27, TargetBuffType2 = 28, EnemyAroundLE = 29, SummonId = 30, TargetHasSign = 31,
           TargetNoSign = 32, OddsDoubleByHpRate = 33, LeastHp = 34, SameLineHeroNum = 35, CasterHasBuffAttack = 36,
           TargetHasShieldBuff = 37, TargetBuffLayerGE = 38, InTargetAtkRange = 39, CasterAtkRate = 40,
           TargetBeControl = 41, TargetIsCreatorEnemy = 42, CasterBuff1OrTargetBuff2 = 43,
           CasterBuff1AndTargetBuff2 = 44, TargetReboundStartHero = 45, CasterEnergy = 46, TargetEnergy = 47,
           LatelyStun = 48, XXFThrowCondition = 49, IsPointLine = 50, OwmerLostHpRateDuration = 51, TargetInState = 53,
           IsSameLine = 54, CasterActiveSpell = 55, CasterBuffType = 56, TargetBuffType = 57, TargetCastingSpell = 58,
           TargetISAiTarget = 59, CasterFacingNoAliveEnemy = 60, CasterEnemyNotBuffGroup = 61,
           CasterFriendNotBuffGroup = 62, TargetRangeType = 63, EventCasterNotBuffCaster = 64, HaveBuffGroupAnyone = 65,
           TriggerEgg = 66, DistTargetToHisAi = 67, TargetRadiusHasBuffFriend = 68, CasterHasTargetSign = 69,
           InSide = 70, TatgetNoBuffGroupAnyone = 71, TargetInFrontOfCaster = 72, TargetToCasterDist = 73,
           TargetAroundHaveEnemy = 74, CasterRuneAbove = 75, CasterRuneLess = 76, CasterBuffLayerGE = 77,
           OnlyTargetAlive = 78, CasterNoBuffGroupAnyone = 79, TargetImmuneControl = 80, InSpecifiedMainland = 81,
           SpecifiedDescIdGroup = 82, CastingSpellDmgHeroCount = 83, TargetProfType = 84, CasterHasEventTargetSign = 85,
           CasterWithTargetFacingOffsetAngle = 86, PointSpellAndTargetDead = 87, NormalSpellRangeHaveEnemy = 88,
           CasterPropValuesTeamMax = 89, FriendAroundLE = 90, FriendAroundGE = 91, CasterBuffLayerLE = 92,
           ManualSpellSelectTargetNum = 93, PointSpellAndCasterHpRateLow = 94, PointSpellAndCasterSpellHitMore = 95,
           BuffOwnerPropMore = 96, BuffOwnerPropLess = 97, CasterPropMore = 98, CasterPropLess = 99,
           CasterNotActiveSpell = 100, TargetInBackOfCaster = 101, NoGroupIdAnyFriend = 102,
           TargetToCasterCreatorDist = 103, CreatorPropMore = 104, CasterHeroType = 105, BuffIdEnemyNumMore = 106,
           OtherBuffOwners = 107, TaNotReboundCaActiveSpell = 108, TaNotReboundCaNotActiveSpell = 109,
           BeHurtBySpellSeq = 110, LineProfTypeHeroNumGE = 111, IsPVPMainLand = 112, HaveGroupAllBuff = 113,
           CasterProfType = 114, TargetHasCasterSign = 115, TargetHasCasterSignLess = 116, CasterBuff1AndNotBuff2 = 117,
           BattleTime = 118, CasterBuff1AndTargetNoBuff2 = 119, TargetIsBoss = 120, SpellType = 121,
           CasterHasSign = 122, CasterNoSign = 123, NotPointLine = 124, IsSpecificPlayMode = 125, IsHonorInfoA = 126,
           IsHonorInfoB = 127, IsBigBodySummon = 128, XTargetNumGreater = 129, XTargetNumLess = 130, SummonCheck = 131,
           TargetBuffLayerNum = 132, CheckIsFriend = 133, ColabType = 134, NotInSpecifiedMainland = 135,
           TargetBuffLayerGeSmall = 136, CasterIsLive = 137, FriendSameJobNum = 138, CasterDescId = 139,
           CasterBuffLayerEq = 140, CasterBuffLayerNotEq = 141, TargetEnergyOrHpHasMax = 142, EnemyInHeroSideNum = 143,
           SpellTypeForCategoryParam = 144, EnemyInHeroSideNumLimit = 145, BuffOwnerAroundNotHasEnemy = 147,
           BuffOwnerHasOtherBuffId = 148, CasterRace = 149, AllFriendRace = 150, CastParamSpellIsCri = 151,
           CasterIsBoss = 152, CastParamSpellIsReal = 153, SpellObjIsManual = 154, BuffOwnerEnemyAroundGE = 155,
           SpellObjRangeType = 156, BulletFirstTarget = 157, CasterOriginalRace = 158, CasterSide = 159,
           HeroCreatorIsRealDead = 160, HeroIsLeaving = 161, HeroIsAidHero = 162, HeroEnemyCount = 163,
           CasterCreatorActiveSpell = 164, TargetHasDefend = 165, TargetFriendAllHasDefend = 166,
           TargetNotSummonFromPVE = 167, TargetPropValuesTeamMax = 168, Max = 9999);

}  // namespace Brask
