// Hero stars, their growth and their talents.
#pragma once

#include <array>
#include <cstdint>

#include "config/table/keyed_table.h"

namespace Brask {

// The costs and limits of a star.
struct HeroStarProp {
  int32_t id = 0;
  int32_t starCode = 0;
  int32_t star = 0;
  int32_t starLvGrowth = 0;
  int32_t needFragmentNum = 0;
  int32_t costType = 0;
  int32_t costValue = 0;
  int32_t costNum = 0;
  int32_t talentSkillLV = 0;
  int32_t limitHeroLv = 0;
  int32_t blueCardLevel = 0;
  int32_t purpleCardLevel = 0;
  int32_t preStar = 0;
  int32_t nextStar = 0;

  BRASK_ROW(HeroStarProp, id, starCode, star, starLvGrowth, needFragmentNum, costType, costValue, costNum,
            talentSkillLV, limitHeroLv, blueCardLevel, purpleCardLevel, preStar, nextStar)
};

using HeroStarPropMgr = KeyedTable<HeroStarProp, &HeroStarProp::id>;

// Star growth at each hero level.
struct HeroStarLevelPropDesc {
  int32_t heroType = 0;  // 1, or 2 for employeeTLevel 1; once awakened, that * 1000 + wake-up level.
  int32_t level = 0;
  std::array<int32_t, 23> growth{};  // Per mille, by star - 1.
  int32_t atkLevelParam = 0;         // Spell damage has the level term level * atkLevelParam / 1000.

  BRASK_ROW(HeroStarLevelPropDesc, heroType, level, growth, atkLevelParam)
};

using HeroStarLevelPropDescMgr =
    KeyedTable<HeroStarLevelPropDesc, &HeroStarLevelPropDesc::heroType, &HeroStarLevelPropDesc::level>;

// One level of a hero's star talent.
struct HeroStarTalent {
  struct TalentEffect {
    // 1 replaces spell param1 by param2; 2 adds param2 to property param1; 5 gives spell param1 at level param2.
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

  using TalentEffectEx = TalentEffect;

  int32_t heroID = 0;
  int32_t code = 0;  // talentId * 100 + talentLevel.
  int32_t talentId = 0;
  int32_t talentLevel = 0;
  int32_t preTanlentId = 0;
  int32_t preTanlentLv = 0;
  int32_t preTanlentId2 = 0;
  int32_t preTanlentLv2 = 0;
  int32_t star = 0;  // The star that the talent needs.
  std::array<TalentEffect, 2> talentEffect{};
  std::array<StarTalentCost, 4> starTalentCost{};
  int32_t replaceEx = 0;  // 1: talentEffectEx applies instead while the hero holds a talent with ActReplace 1.
  int32_t ActReplace = 0;
  std::array<TalentEffectEx, 2> talentEffectEx{};

  BRASK_ROW(HeroStarTalent, heroID, code, talentId, talentLevel, preTanlentId, preTanlentLv, preTanlentId2,
            preTanlentLv2, star, talentEffect, starTalentCost, replaceEx, ActReplace, talentEffectEx)
};

using HeroStarTalentMgr = KeyedTable<HeroStarTalent, &HeroStarTalent::heroID, &HeroStarTalent::code>;

}  // namespace Brask
