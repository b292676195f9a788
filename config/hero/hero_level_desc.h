// Hero levels and super levels.
#pragma once

#include <cstdint>

#include "config/table/keyed_table.h"

namespace Brask {

// The cost of a hero level, and the property that a blessing of that level adds.
struct HeroUpLv {
  int32_t lv = 0;
  int32_t needExp = 0;
  int32_t needGold = 0;
  int32_t minLevel = 0;
  int32_t provingAddPropId = 0;
  int32_t provingAddPropValue = 0;

  BRASK_ROW(HeroUpLv, lv, needExp, needGold, minLevel, provingAddPropId, provingAddPropValue)
};

using HeroUpLvMgr = KeyedTable<HeroUpLv, &HeroUpLv::lv>;

// The cost of a super level.
struct HeroUpSuperLevelDesc {
  int32_t group = 0;
  int32_t lv = 0;
  int32_t superExp = 0;
  int32_t superGold = 0;
  int32_t superFechen = 0;

  BRASK_ROW(HeroUpSuperLevelDesc, group, lv, superExp, superGold, superFechen)
};

using HeroUpSuperLevelDescMgr =
    KeyedTable<HeroUpSuperLevelDesc, &HeroUpSuperLevelDesc::group, &HeroUpSuperLevelDesc::lv>;

}  // namespace Brask
