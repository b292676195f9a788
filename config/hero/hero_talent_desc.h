// Talent steps, talent resonance and super talents.
#pragma once

#include <array>
#include <cstdint>

#include "config/table/keyed_table.h"

namespace Brask {

// One step of a talent line.
struct HeroTalentStepsProp {
  struct ChooseTalentReward {
    int32_t type = 0;  // 0 gives spell Id at level value; 1 adds value to its level; 2 removes it.
    int32_t Id = 0;
    int32_t value = 0;

    BRASK_COLUMNS(type, Id, value)
  };

  using ChooseCost = ChooseTalentReward;

  int32_t id = 0;  // talentCode * 100 + talentSteps.
  int32_t talentCode = 0;
  int32_t talentSteps = 0;
  int32_t lvLimit = 0;  // The level that the step needs.
  int32_t chooseCount = 0;
  std::array<ChooseTalentReward, 5> chooseTalentReward{};  // An Id of 0 is empty.
  std::array<ChooseCost, 1> chooseCost{};
  std::array<int32_t, 7> addPropType{};
  std::array<int32_t, 7> addPropNum{};
  int32_t costMoney = 0;
  std::array<int32_t, 4> costGoodsID{};
  std::array<int32_t, 4> costGoodsNum{};

  BRASK_ROW(HeroTalentStepsProp, id, talentCode, talentSteps, lvLimit, chooseCount, chooseTalentReward, chooseCost,
            Interleaved(addPropType, addPropNum), costMoney, Interleaved(costGoodsID, costGoodsNum))
};

using HeroTalentStepsPropMgr = KeyedTable<HeroTalentStepsProp, &HeroTalentStepsProp::id>;

// The properties of a talent resonance.
struct HeroTalentResonance {
  int32_t resonanceKey = 0;
  int32_t resonanceCode = 0;
  int32_t resonanceIndex = 0;
  int32_t activateCondition = 0;
  std::array<int32_t, 4> addPropType{};
  std::array<int32_t, 4> addPropNum{};

  BRASK_ROW(HeroTalentResonance, resonanceKey, resonanceCode, resonanceIndex, activateCondition,
            Interleaved(addPropType, addPropNum))
};

using HeroTalentResonanceMgr = KeyedTable<HeroTalentResonance, &HeroTalentResonance::resonanceKey>;

// One level of a hero's super talent.
struct HeroSuperTalentDesc {
  struct TalentEffect {
    int32_t type = 0;
    int32_t param1 = 0;
    int32_t param2 = 0;

    BRASK_COLUMNS(type, param1, param2)
  };

  struct StarTalentCost {
    int32_t Type = 0;
    int32_t Id = 0;
    int32_t Value = 0;

    BRASK_COLUMNS(Type, Id, Value)
  };

  int32_t heroID = 0;
  int32_t code = 0;
  int32_t talentId = 0;
  int32_t talentLevel = 0;
  std::array<int32_t, 8> preTanlentId{};
  int32_t preTanlentLv = 0;
  int32_t line = 0;
  int32_t star = 0;
  std::array<TalentEffect, 2> talentEffect{};
  std::array<StarTalentCost, 4> starTalentCost{};

  BRASK_ROW(HeroSuperTalentDesc, heroID, code, talentId, talentLevel, preTanlentId, preTanlentLv, line, star,
            talentEffect, starTalentCost)
};

using HeroSuperTalentDescMgr =
    KeyedTable<HeroSuperTalentDesc, &HeroSuperTalentDesc::heroID, &HeroSuperTalentDesc::code>;

}  // namespace Brask
