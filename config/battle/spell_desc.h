// The settings of every spell at every level.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "config/table/keyed_table.h"

namespace Brask {

// Times are in ms, distances in thousandths of a map unit, rates per mille. A flag is set only when it is 1.
struct SpellDesc {
  // Extra damage while a condition holds between caster and target.
  struct DmgRevise {
    int32_t condType = 0;  // SpellConditionType; 0 skips the slot.
    int32_t param1 = 0;
    int32_t param2 = 0;
    int32_t dmgRate = 0;

    BRASK_COLUMNS(condType, param1, param2, dmgRate)
  };

  struct ReplaceSpellCond {
    int32_t Type = 0;  // SpellReplaceCondType; 0 or less skips the slot.
    int32_t Param1 = 0;
    int32_t Param2 = 0;

    BRASK_COLUMNS(Type, Param1, Param2)
  };

  int32_t id = 0;
  int32_t level = 0;
  std::string name;
  int32_t showSpellId = 0;    // The id that the view is told.
  int32_t category = 0;       // SpellCategory
  int32_t categoryParam = 0;  // SpellCategoryParam
  int32_t spellType = 0;      // SpellType
  int32_t tag = 0;            // SpellTag
  int32_t specialEffectTag = 0;
  int32_t specialEffectMaxDist = 0;
  int32_t isDisplacement = 0;    // The spell moves its caster.
  int32_t displacementType = 0;  // SpellDisplacementType
  int32_t isDown = 0;
  int32_t priority = 0;   // Below 2 counts as 1.
  int32_t isInstant = 0;  // Takes effect without the cast stages.
  int32_t powerRate = 0;
  int32_t forbiddenOtherBattle = 0;
  int32_t forbiddenHangupBattle = 0;

  int32_t freezeOtherTime = 0;  // How long a manual cast freezes the others.
  int32_t prepareTime = 0;
  int32_t attackTime = 0;
  int32_t hitTime = 0;
  int32_t hitCount = 0;
  int32_t hitInterval = 0;  // Above 0 it replaces every entry of everyHitInterval.
  std::array<int32_t, 4> everyHitInterval{};
  int32_t selectTargetSeparately = 0;

  int32_t hasBulletEffect = 0;  // The effects create the bullets, not the hits.
  int32_t bulletType = 0;       // SpellBulletType
  int32_t bulletSpeed = 0;
  int32_t bulletCreateDis = 0;
  int32_t bulletCreateAngle = 0;
  int32_t hitDeadCanCreate = 0;  // A hit still goes to a target that has died.

  int32_t targetDeadEnd = 0;
  int32_t isContinuous = 0;
  int32_t noInterrupt = 0;
  std::array<int32_t, 4> interruptEvent{};  // SpellInterruptEvent
  int32_t canDodge = 0;
  int32_t castCanAddDmg = 0;
  int32_t castAddBuff = 0;  // Given to the caster when the cast starts.
  int32_t castAddBuffLv = 0;
  int32_t castAddBuffTime = 0;
  int32_t enterCD = 0;  // Cooldown left on entering the battle.
  int32_t cd = 0;
  int32_t costEnergy = 0;
  int32_t addEnergy = 0;

  int32_t castCondMulti = 0;  // A SpellEffectTargetCondition; above 0 it replaces castCondType.
  int32_t castCondType = 0;
  int32_t castCondParam1 = 0;
  int32_t castCondParam2 = 0;
  int32_t castCondMultiAI = 0;  // As above, for casts by the AI only.
  int32_t castCondTypeAI = 0;
  int32_t castCondAIParam1 = 0;
  int32_t castCondAIParam2 = 0;

  int32_t spellRangeType = 0;  // SpellRangeType
  int32_t minDist = 0;
  int32_t maxDist = 0;
  int32_t castOrientation = 0;  // SpellCastOrientation
  int32_t castIgnoreInputPos = 0;
  int32_t castPosType = 0;     // SpellCastPosType
  int32_t castTargetType = 0;  // SpellCastTargetType
  int32_t castTargetAddDistance = 0;
  int32_t targetLinePos = 0;  // The line that the AI prefers: 0 any, 4 the caster's own.
  int32_t targetFilter = 0;   // TargetFliterType
  int32_t targetFilterParam1 = 0;
  int32_t targetCond = 0;  // SpellConditionType
  int32_t targetCondParam1 = 0;
  int32_t targetCondParam2 = 0;
  int32_t changeAITarget = 0;

  int32_t targetLossHpIncDmgRate = 0;
  int32_t defConvDmgRate = 0;
  int32_t magicDefConvDmgRate = 0;
  int32_t canLifeSteal = 0;
  int32_t effectRateIgnoreHit = 0;
  int32_t lifeStealRate = 0;
  int32_t lifeStealRateOnCri = 0;
  int32_t criRateAdd = 0;
  int32_t criPowerAdd = 0;
  int32_t ignoreDefRate = 0;
  int32_t armorDmgRate = 0;
  int32_t fatherSpell = 0;  // The caster's spell that is credited with this one's damage.
  int32_t hasSubSpell = 0;
  int32_t isDirectional = 0;  // Area selections leave the caster out.
  int32_t deadEffect = 0;     // The effects still apply after the caster's death.
  std::array<DmgRevise, 3> dmgRevise{};

  // Whom the spell attacks, in the terms of an effect row.
  int32_t attackTargetType = 0;
  int32_t attackAreaType = 0;
  int32_t attackAreaParam1 = 0;
  int32_t attackAreaParam2 = 0;
  int32_t attackAreaParam3 = 0;
  int32_t attackTargetFilter = 0;
  int32_t attackTargetFilterParam1 = 0;
  int32_t attackTargetNumMax = 0;
  int32_t attackTargetCond = 0;
  int32_t attackTargetCondParam1 = 0;
  int32_t attackTargetCondParam2 = 0;

  // A second such selection, which exists only when its area type is not 0.
  int32_t testEffectTargetType = 0;
  int32_t testEffectAreaType = 0;
  int32_t testEffectAreaParam1 = 0;
  int32_t testEffectAreaParam2 = 0;
  int32_t testEffectAreaParam3 = 0;
  int32_t testEffectTargetFilter = 0;
  int32_t testEffectTargetFilterParam1 = 0;
  int32_t testEffectTargetNumMax = 0;
  int32_t testEffectTargetCond = 0;
  int32_t testEffectTargetCondParam1 = 0;
  int32_t testEffectTargetCondParam2 = 0;

  int32_t Cost1Type = 0;  // SpellConsumeType
  int32_t Cost1Param1 = 0;
  int32_t Cost1Param2 = 0;
  int32_t Cost2Type = 0;
  int32_t Cost2Param1 = 0;
  int32_t Cost2Param2 = 0;

  int32_t replaceSpellId = 0;
  int32_t replaceSpellLv = 0;  // Below 1 keeps this spell's level.
  std::array<ReplaceSpellCond, 2> replaceSpellCond{};
  int32_t isCanSelectMoribund = 0;

  BRASK_ROW(SpellDesc, id, level, name, showSpellId, category, categoryParam, spellType, tag, specialEffectTag,
            specialEffectMaxDist, isDisplacement, displacementType, isDown, priority, isInstant, powerRate,
            forbiddenOtherBattle, forbiddenHangupBattle, freezeOtherTime, prepareTime, attackTime, hitTime, hitCount,
            hitInterval, everyHitInterval, selectTargetSeparately, hasBulletEffect, bulletType, bulletSpeed,
            bulletCreateDis, bulletCreateAngle, hitDeadCanCreate, targetDeadEnd, isContinuous, noInterrupt,
            interruptEvent, canDodge, castCanAddDmg, castAddBuff, castAddBuffLv, castAddBuffTime, enterCD, cd,
            costEnergy, addEnergy, castCondMulti, castCondType, castCondParam1, castCondParam2, castCondMultiAI,
            castCondTypeAI, castCondAIParam1, castCondAIParam2, spellRangeType, minDist, maxDist, castOrientation,
            castIgnoreInputPos, castPosType, castTargetType, castTargetAddDistance, targetLinePos, targetFilter,
            targetFilterParam1, targetCond, targetCondParam1, targetCondParam2, changeAITarget, targetLossHpIncDmgRate,
            defConvDmgRate, magicDefConvDmgRate, canLifeSteal, effectRateIgnoreHit, lifeStealRate, lifeStealRateOnCri,
            criRateAdd, criPowerAdd, ignoreDefRate, armorDmgRate, fatherSpell, hasSubSpell, isDirectional, deadEffect,
            dmgRevise, attackTargetType, attackAreaType, attackAreaParam1, attackAreaParam2, attackAreaParam3,
            attackTargetFilter, attackTargetFilterParam1, attackTargetNumMax, attackTargetCond, attackTargetCondParam1,
            attackTargetCondParam2, testEffectTargetType, testEffectAreaType, testEffectAreaParam1,
            testEffectAreaParam2, testEffectAreaParam3, testEffectTargetFilter, testEffectTargetFilterParam1,
            testEffectTargetNumMax, testEffectTargetCond, testEffectTargetCondParam1, testEffectTargetCondParam2,
            Cost1Type, Cost1Param1, Cost1Param2, Cost2Type, Cost2Param1, Cost2Param2, replaceSpellId, replaceSpellLv,
            replaceSpellCond, isCanSelectMoribund)
};

using SpellDescMgr = KeyedTable<SpellDesc, &SpellDesc::id, &SpellDesc::level>;

}  // namespace Brask
