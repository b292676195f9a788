// The rules of every buff at every level.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "config/table/keyed_table.h"

namespace Brask {

// What a buff does is in the effect rows of its id and level. Times are in ms, rates per mille.
struct SpellBuffDesc {
  int32_t id = 0;
  int32_t level = 0;
  std::string name;
  int32_t needNotifyView = 0;
  int32_t attackIdType = 0;  // BuffAttackIdType
  int32_t armorResistance = 0;
  int32_t forceCasting = 0;  // 1 passes over an enemy's immunities.
  int32_t notDispelling = 0;
  int32_t canLifeSteal = 0;
  int32_t effectRateIgnoreHit = 0;
  int32_t lifeStealRate = 0;
  int32_t isLinkBuff = 0;  // Above 0 the buff ends when its attacker or its owner dies.
  int32_t ignoreDefRate = 0;
  int32_t criRateAdd = 0;
  int32_t criPowerAdd = 0;
  int32_t sceneItemNotActive = 0;
  int32_t spellStage = 0;
  int32_t categoryParam = 0;           // SpellCategoryParam
  int32_t buffType = 0;                // BuffType
  std::array<int32_t, 3> buffType2{};  // BuffType2
  int32_t tag = 0;                     // SpellTag
  int32_t specialEffectTag = 0;
  int32_t specialEffectMaxDist = 0;
  int32_t spellRangeType = 0;  // SpellRangeType
  int32_t spellType = 0;       // SpellType

  int32_t relation = 0;      // BuffRelationType: what a second application does.
  int32_t layerMax = 0;      // -1 is the owner's number of body units; otherwise below 2 counts as 1.
  int32_t layerMaxBuff = 0;  // Replaces this buff when its layers are full.
  int32_t newBuffLayer = 0;  // 1: the replacement keeps the layers.
  int32_t duration = 0;      // -1 is permanent.
  int32_t interval = 0;
  int32_t firstActiveDelayTime = 0;
  int32_t limitMinCount = 0;  // Executions before removal events count.
  int32_t execLimitNum = 0;   // Executions after which the buff is removed.
  int32_t removeTriggerSpellCd = 0;
  std::array<int32_t, 2> remove_event{};  // BuffRemoveEvent
  std::array<int32_t, 2> remove_param1{};
  std::array<int32_t, 2> remove_layer{};  // Below 1 removes all layers.

  int32_t costEnergy = 0;
  int32_t cost1Type = 0;  // SpellConsumeType
  int32_t cost1Param1 = 0;
  int32_t cost1Param2 = 0;
  int32_t cost2Type = 0;
  int32_t cost2Param1 = 0;
  int32_t cost2Param2 = 0;

  int32_t targetType = 0;  // BuffCastTargetType
  int32_t activeCond = 0;  // SpellConditionType
  int32_t activeCondParam1 = 0;
  int32_t activeCondParam2 = 0;
  int32_t activeEventCd = 0;
  int32_t notActive = 0;
  int32_t totalActiveEvent = 0;  // BuffEffectEvent for the first eight effects; it replaces active_event.
  int32_t totalActiveParam1 = 0;
  int32_t totalActiveParam2 = 0;
  std::array<int32_t, 10> active_event{};  // BuffEffectEvent, one slot for each effect.
  std::array<int32_t, 10> active_param1{};
  std::array<int32_t, 10> active_param2{};

  BRASK_ROW(SpellBuffDesc, id, level, name, needNotifyView, attackIdType, armorResistance, forceCasting, notDispelling,
            canLifeSteal, effectRateIgnoreHit, lifeStealRate, isLinkBuff, ignoreDefRate, criRateAdd, criPowerAdd,
            sceneItemNotActive, spellStage, categoryParam, buffType, buffType2, tag, specialEffectTag,
            specialEffectMaxDist, spellRangeType, spellType, relation, layerMax, layerMaxBuff, newBuffLayer, duration,
            interval, firstActiveDelayTime, limitMinCount, execLimitNum, removeTriggerSpellCd,
            Interleaved(remove_event, remove_param1, remove_layer), costEnergy, cost1Type, cost1Param1, cost1Param2,
            cost2Type, cost2Param1, cost2Param2, targetType, activeCond, activeCondParam1, activeCondParam2,
            activeEventCd, notActive, totalActiveEvent, totalActiveParam1, totalActiveParam2,
            Interleaved(active_event, active_param1, active_param2))
};

using SpellBuffDescMgr = KeyedTable<SpellBuffDesc, &SpellBuffDesc::id, &SpellBuffDesc::level>;

}  // namespace Brask
