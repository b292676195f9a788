// Awakening: wake-up levels and the potentials that they unlock.
#pragma once

#include <array>
#include <cstdint>

#include "config/table/keyed_table.h"

namespace Brask {

// One wake-up level of a hero.
struct HeroAwakenSysWakeupDesc {
  int32_t descId = 0;
  // Second half of the key after descId, so a hero has one row for each wake-up level.
  int32_t level = 0;
  int32_t artifacetLimit = 0;
  int32_t starLvLimit = 0;
  int32_t selfItemId = 0;
  int32_t commItemId = 0;
  int32_t needItemCount = 0;
  std::array<int32_t, 8> unlockPotentialId{};  // Entries above 0 count.
  int32_t talentSkillLV = 0;
  int32_t wakeupLvGrowth = 0;
  int32_t blueCardLevel = 0;
  int32_t purpleCardLevel = 0;
  int32_t costType = 0;
  int32_t costValue = 0;
  int32_t costNum = 0;

  // Lists the fields in declaration order; a new field has to be added here too.
  BRASK_ROW(HeroAwakenSysWakeupDesc, descId, level, artifacetLimit, starLvLimit, selfItemId, commItemId, needItemCount,
            unlockPotentialId, talentSkillLV, wakeupLvGrowth, blueCardLevel, purpleCardLevel, costType, costValue,
            costNum)
};

using HeroAwakenSysWakeupDescMgr =
    KeyedTable<HeroAwakenSysWakeupDesc, &HeroAwakenSysWakeupDesc::descId, &HeroAwakenSysWakeupDesc::level>;

// One level of a hero's potential.
struct HeroAwakenSysPotentialDesc {
  // Shared by potentialEffect and potentialEffectEx through the alias below, so a new field here
  // affects the columns of both arrays.
  struct PotentialEffect {
    int32_t type = 0;
    int32_t param1 = 0;
    int32_t param2 = 0;
    int32_t param3 = 0;
    int32_t param4 = 0;
    int32_t param5 = 0;

    BRASK_COLUMNS(type, param1, param2, param3, param4, param5)
  };

  struct StarPotentialCost {
    int32_t Type = 0;
    int32_t Id = 0;
    int32_t Value = 0;

    BRASK_COLUMNS(Type, Id, Value)
  };

  using PotentialEffectEx = PotentialEffect;

  int32_t heroID = 0;
  // Second half of the key after heroID. Potential 12 at level 3 gives 1203. Levels have to stay
  // below 100, or codes collide: potential 1 at level 100 and potential 2 at level 0 both give
  // 200.
  int32_t code = 0;  // PotentialId * 100 + PotentialLevel.
  int32_t PotentialId = 0;
  int32_t PotentialLevel = 0;
  int32_t prePotentialId = 0;
  int32_t prePotentialLv = 0;
  int32_t prePotentialId2 = 0;
  int32_t prePotentialLv2 = 0;
  int32_t wakeupLevel = 0;
  int32_t sssPlus = 0;
  int32_t skinSign = 0;
  int32_t canSupport = 0;
  std::array<PotentialEffect, 3> potentialEffect{};
  std::array<StarPotentialCost, 4> starPotentialCost{};
  int32_t replaceEx = 0;  // Chooses between potentialEffect and potentialEffectEx.
  int32_t ActReplace = 0;
  std::array<PotentialEffectEx, 3> potentialEffectEx{};  // Only the first element has a column for param5.
  int32_t subraceType = 0;

  // Titled sets the stem of an array's column titles, and the element index and field name follow
  // it. Indexes count from 0, so Without drops param5 for the second and third elements of
  // potentialEffectEx, which keep their default 0, while the first still reads its own. The
  // strings spell out full titles: renaming param5, changing the stem or resizing the array means
  // updating them as well.
  BRASK_ROW(HeroAwakenSysPotentialDesc, heroID, code, PotentialId, PotentialLevel, prePotentialId, prePotentialLv,
            prePotentialId2, prePotentialLv2, wakeupLevel, sssPlus, skinSign, canSupport,
            Titled("PotentialEffect", potentialEffect), starPotentialCost, replaceEx, ActReplace,
            Without({"PotentialEffectEx_1_param5", "PotentialEffectEx_2_param5"},
                    Titled("PotentialEffectEx", potentialEffectEx)),
            subraceType)
};

using HeroAwakenSysPotentialDescMgr =
    KeyedTable<HeroAwakenSysPotentialDesc, &HeroAwakenSysPotentialDesc::heroID, &HeroAwakenSysPotentialDesc::code>;

}  // namespace Brask
