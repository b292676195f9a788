// Fetters: groups of heroes that earn a bonus together.
#pragma once

#include <array>
#include <cstdint>

#include "config/table/keyed_table.h"

namespace Brask {

// A group of heroes and the spell that it awards.
struct HeroFetterDesc {
  int32_t FetterGroupID = 0;
  int32_t MinCount = 0;  // How many of the heroes must be on the side.
  std::array<int32_t, 6> FetterHeroID{};
  int32_t AwardSpellId = 0;
  int32_t AwardSpellLevel = 0;

  BRASK_ROW(HeroFetterDesc, FetterGroupID, MinCount, FetterHeroID, AwardSpellId, AwardSpellLevel)
};

using HeroFetterDescMgr = KeyedTable<HeroFetterDesc, &HeroFetterDesc::FetterGroupID>;

// The properties of a fetter award.
struct HeroFetterPropAward {
  int32_t propAwardID = 0;
  std::array<int32_t, 3> addPropType{};
  std::array<int32_t, 3> addPropNum{};

  BRASK_ROW(HeroFetterPropAward, propAwardID, Interleaved(addPropType, addPropNum))
};

using HeroFetterPropAwardMgr = KeyedTable<HeroFetterPropAward, &HeroFetterPropAward::propAwardID>;

}  // namespace Brask
