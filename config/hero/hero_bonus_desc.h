// What a hero gains from renown, subraces, super evolution and professions.
#pragma once

#include <array>
#include <cstdint>

#include "config/table/keyed_table.h"

namespace Brask {

// The properties and costs of a renown level.
struct HeroRenownPropDesc {
  int32_t key = 0;
  int32_t renownCode = 0;
  int32_t renownIndex = 0;
  int32_t renownLv = 0;
  std::array<int32_t, 3> addPropType{};
  std::array<int32_t, 3> addPropNum{};
  std::array<int32_t, 3> CostGoodsType{};
  std::array<int32_t, 3> CostGoodsId{};
  std::array<int32_t, 3> CostGoodsNum{};

  BRASK_ROW(HeroRenownPropDesc, key, renownCode, renownIndex, renownLv, Interleaved(addPropType, addPropNum),
            Interleaved(CostGoodsType, CostGoodsId, CostGoodsNum))
};

using HeroRenownPropDescMgr = KeyedTable<HeroRenownPropDesc, &HeroRenownPropDesc::key>;

// A rule by which a hero counts as further races.
struct HeroSubraceDesc {
  int32_t heroId = 0;
  int32_t type = 0;  // Applies 1: from level param1; 2: with bit value 4 of AwakeSubrace; 3: with bit value 8.
  int32_t param1 = 0;
  int32_t param2 = 0;
  std::array<int32_t, 2> subrace{};  // Ends at the first 0.

  BRASK_ROW(HeroSubraceDesc, heroId, type, param1, param2, subrace)
};

using HeroSubraceDescMgr = KeyedTable<HeroSubraceDesc, &HeroSubraceDesc::heroId, &HeroSubraceDesc::type>;

// The growth of base hit points, attack and defence at a super evolution level.
struct HeroSuperEvolvePropDesc {
  int32_t group = 0;  // 1, or 1000 + wake-up level once awakened.
  int32_t level = 0;
  std::array<int32_t, 6> growth{};  // Per mille, by stars above the first star of super evolution.

  BRASK_ROW(HeroSuperEvolvePropDesc, group, level, growth)
};

using HeroSuperEvolvePropDescMgr =
    KeyedTable<HeroSuperEvolvePropDesc, &HeroSuperEvolvePropDesc::group, &HeroSuperEvolvePropDesc::level>;

// Property bonuses by profession.
struct ProfessionPropDesc {
  struct AddProp {
    int32_t Id = 0;
    int32_t value = 0;

    BRASK_COLUMNS(Id, value)
  };

  int32_t type = 0;
  int32_t id = 0;
  int32_t profession_1st = 0;
  int32_t profession_2nd = 0;
  std::array<AddProp, 2> addProp{};

  BRASK_ROW(ProfessionPropDesc, type, id, profession_1st, profession_2nd, addProp)
};

using ProfessionPropDescMgr = KeyedTable<ProfessionPropDesc, &ProfessionPropDesc::type, &ProfessionPropDesc::id>;

}  // namespace Brask
