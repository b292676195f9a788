// The older effect table, with all effects of a spell level in one row. The battle does not load it.
#pragma once

#include <array>
#include <cstdint>

#include "config/table/keyed_table.h"

namespace Brask {

// One slot; its members mean what those of NewSpellEffectDesc do.
struct EffectDesc {
  int32_t targetType = 0;
  int32_t areaType = 0;
  int32_t areaParam1 = 0;
  int32_t areaParam2 = 0;
  int32_t areaParam3 = 0;
  int32_t targetFilter = 0;
  int32_t targetFilterParam1 = 0;
  int32_t targetNumMax = 0;
  int32_t selectDead = 0;
  int32_t CountLargeSummoner = 0;
  int32_t targetCond = 0;
  int32_t targetCondParam1 = 0;
  int32_t targetCondParam2 = 0;
  int32_t targetCondMulti = 0;
  int32_t effectType = 0;
  int32_t param1 = 0;
  int32_t param2 = 0;
  int32_t param3 = 0;
  int32_t param4 = 0;
  int32_t param5 = 0;
  int32_t param6 = 0;
  int32_t param7 = 0;
  int32_t param8 = 0;
  int32_t param9 = 0;
  int32_t param10 = 0;
  int32_t effectRate = 0;
  int32_t addBuffType = 0;
  int32_t addBuff = 0;
  int32_t addBuffLv = 0;
  int32_t addBuffTime = 0;
  int32_t addBuffRate = 0;
  std::array<int32_t, 4> hitIdx{};
  int32_t hitIdxType = 0;

  BRASK_COLUMNS(targetType, areaType, areaParam1, areaParam2, areaParam3, targetFilter, targetFilterParam1,
                targetNumMax, selectDead, CountLargeSummoner, targetCond, targetCondParam1, targetCondParam2,
                targetCondMulti, effectType, param1, param2, param3, param4, param5, param6, param7, param8, param9,
                param10, effectRate, addBuffType, addBuff, addBuffLv, addBuffTime, addBuffRate, hitIdx, hitIdxType)
};

// All ten slots are read, whatever effectNum says.
struct SpellEffectDesc {
  int32_t id = 0;
  int32_t level = 0;
  int32_t effectNum = 0;
  std::array<EffectDesc, 10> effectDesc{};

  BRASK_ROW(SpellEffectDesc, id, level, effectNum, effectDesc)
};

using SpellEffectDescMgr = KeyedTable<SpellEffectDesc, &SpellEffectDesc::id, &SpellEffectDesc::level>;

}  // namespace Brask
