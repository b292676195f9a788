// Artifacts and heroes' weapons.
#pragma once

#include <array>
#include <cstdint>

#include "config/table/keyed_table.h"

namespace Brask {

// One level of an artifact or weapon.
struct ArtifactPropDesc {
  int32_t artifactId = 0;
  int32_t level = 0;  // A monster's weapon is looked up at its weapon level - 1.
  int32_t position = 0;
  int32_t quality = 0;
  int32_t maxheros = 0;
  int32_t limitHero = 0;
  int32_t limitHeroStar = 0;
  int32_t raceIconLevel = 0;
  int32_t fightPower = 0;  // Added to ExtraPower when above 0.
  int32_t activeSkill = 0;
  int32_t activeSkillLevel = 0;
  int32_t beReplace = 0;  // A weapon replaces this spell by replaceSkill; 0 for none.
  int32_t replaceSkill = 0;
  std::array<int32_t, 3> propType{};  // Ends at the first type below 1 or value of 0.
  std::array<int32_t, 3> propValue{};
  std::array<int32_t, 3> upUseType{};
  std::array<int32_t, 3> upUseId{};
  std::array<int32_t, 3> upUseValue{};

  BRASK_ROW(ArtifactPropDesc, artifactId, level, position, quality, maxheros, limitHero, limitHeroStar, raceIconLevel,
            fightPower, activeSkill, activeSkillLevel, beReplace, replaceSkill, Interleaved(propType, propValue),
            Interleaved(upUseType, upUseId, upUseValue))
};

using ArtifactPropDescMgr = KeyedTable<ArtifactPropDesc, &ArtifactPropDesc::artifactId, &ArtifactPropDesc::level>;

}  // namespace Brask
