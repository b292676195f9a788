// Military ranks: their growth, their levels and the continuations that those unlock.
#pragma once

#include <array>
#include <cstdint>

#include "config/table/keyed_table.h"

namespace Brask {

// What a military level adds to star growth at each hero level.
struct HeroMilitaryLevelBasePropDesc {
  int32_t militaryLv = 0;
  int32_t level = 0;
  std::array<int32_t, 23> growth{};  // By star - 1.

  BRASK_ROW(HeroMilitaryLevelBasePropDesc, militaryLv, level, growth)
};

using HeroMilitaryLevelBasePropDescMgr =
    KeyedTable<HeroMilitaryLevelBasePropDesc, &HeroMilitaryLevelBasePropDesc::militaryLv,
               &HeroMilitaryLevelBasePropDesc::level>;

// How a military level scales star growth.
struct HeroMilitaryLevelPropDesc {
  int32_t heroType = 0;              // The battle reads type 1 only.
  int32_t level = 0;                 // The military level.
  std::array<int32_t, 23> growth{};  // Per mille on top, by star - 1.

  BRASK_ROW(HeroMilitaryLevelPropDesc, heroType, level, growth)
};

using HeroMilitaryLevelPropDescMgr =
    KeyedTable<HeroMilitaryLevelPropDesc, &HeroMilitaryLevelPropDesc::heroType, &HeroMilitaryLevelPropDesc::level>;

// One military level of a hero.
struct HeroMilitarySysUpLevelDesc {
  int32_t descId = 0;
  int32_t level = 0;
  int32_t artifacetLimit = 0;
  int32_t starLvLimit = 0;
  int32_t selfItemId = 0;
  int32_t commItemId = 0;
  int32_t needItemCount = 0;
  std::array<int32_t, 8> unlockPotentialId{};  // Continuation ids; entries above 0 count.
  int32_t talentSkillLV = 0;
  int32_t wakeupLvGrowth = 0;
  int32_t blueCardLevel = 0;
  int32_t purpleCardLevel = 0;
  int32_t costType = 0;
  int32_t costValue = 0;
  int32_t costNum = 0;

  BRASK_ROW(HeroMilitarySysUpLevelDesc, descId, level, artifacetLimit, starLvLimit, selfItemId, commItemId,
            needItemCount, unlockPotentialId, talentSkillLV, wakeupLvGrowth, blueCardLevel, purpleCardLevel, costType,
            costValue, costNum)
};

using HeroMilitarySysUpLevelDescMgr =
    KeyedTable<HeroMilitarySysUpLevelDesc, &HeroMilitarySysUpLevelDesc::descId, &HeroMilitarySysUpLevelDesc::level>;

// One level of a hero's continuation.
struct HeroMilitarySysContinueDesc {
  struct StarContinueCost {
    int32_t Type = 0;
    int32_t Id = 0;
    int32_t Value = 0;

    BRASK_COLUMNS(Type, Id, Value)
  };

  struct ContinueEffect {
    int32_t type = 0;
    int32_t param1 = 0;
    int32_t param2 = 0;
    int32_t param3 = 0;
    int32_t param4 = 0;
    int32_t param5 = 0;

    BRASK_COLUMNS(type, param1, param2, param3, param4, param5)
  };

  using ContinueEffectShow = ContinueEffect;

  struct AddPropInBattle {
    int32_t PvpOrPve = 0;
    std::array<int32_t, 4> AstHero{};
    int32_t CanBeDec = 0;
    int32_t DecEnemy = 0;
    int32_t specialBuffId = 0;
    std::array<int32_t, 4> prof{};
    std::array<int32_t, 2> heroType{};
    int32_t ID = 0;  // The property.
    int32_t Value = 0;

    BRASK_COLUMNS(PvpOrPve, AstHero, CanBeDec, DecEnemy, specialBuffId, prof, heroType, ID, Value)
  };

  int32_t heroID = 0;
  int32_t mappingHeroID = 0;  // The description id under which the hero fights as an aid. Not a key.
  int32_t code = 0;           // ContinueId * 100 + ContinueLevel.
  int32_t ContinueId = 0;
  int32_t ContinueLevel = 0;
  int32_t preContinueId = 0;
  int32_t preContinueLv = 0;
  int32_t preContinueId2 = 0;
  int32_t preContinueLv2 = 0;
  int32_t militaryLevel = 0;
  std::array<StarContinueCost, 4> starContinueCost{};
  int32_t ContinueSign = 0;
  int32_t UnlockSpell = 0;
  int32_t SpellCastMaxCount = 0;
  std::array<ContinueEffect, 2> continueEffect{};
  std::array<ContinueEffectShow, 1> continueEffectShow{};
  std::array<AddPropInBattle, 2> addPropInBattle{};

  BRASK_ROW(HeroMilitarySysContinueDesc, heroID, mappingHeroID, code, ContinueId, ContinueLevel, preContinueId,
            preContinueLv, preContinueId2, preContinueLv2, militaryLevel, starContinueCost, ContinueSign, UnlockSpell,
            SpellCastMaxCount, Titled("ContinueEffect", continueEffect),
            Titled("ContinueEffectShow", continueEffectShow), addPropInBattle)
};

using HeroMilitarySysContinueDescMgr =
    KeyedTable<HeroMilitarySysContinueDesc, &HeroMilitarySysContinueDesc::heroID, &HeroMilitarySysContinueDesc::code>;

}  // namespace Brask
