// Treasures, their evolutions and their gemstones.
#pragma once

#include <array>
#include <cstdint>

#include "config/table/goods_amount.h"
#include "config/table/keyed_table.h"

namespace Brask {

// One kind of treasure.
struct TreasureDesc {
  using DecomposeGoods = GoodsAmount;

  int32_t treasureId = 0;
  int32_t type = 0;
  int32_t tiesId = 0;
  int32_t itemId = 0;
  int32_t power = 0;
  int32_t defaultMaxLevel = 0;
  int32_t defaultMaxStar = 0;
  int32_t quality = 0;  // The first key of its TreasureStarLevelPropDesc rows.
  int32_t lvCode = 0;
  int32_t starCode = 0;
  std::array<int32_t, 8> skillFitProf{};  // The professions that get the spell; ends at the first 0.
  int32_t skillId = 0;
  int32_t defaultMaxSkillLevel = 0;
  int32_t skillCode = 0;
  int32_t baseHP = 0;  // The three base values count times the star growth / 1,000,000.
  int32_t baseAtk = 0;
  int32_t basePhyDef = 0;
  std::array<DecomposeGoods, 2> decomposeGoods{};

  BRASK_ROW(TreasureDesc, treasureId, type, tiesId, itemId, power, defaultMaxLevel, defaultMaxStar, quality, lvCode,
            starCode, skillFitProf, skillId, defaultMaxSkillLevel, skillCode, baseHP, baseAtk, basePhyDef,
            decomposeGoods)
};

using TreasureDescMgr = KeyedTable<TreasureDesc, &TreasureDesc::treasureId>;

// What a treasure gives at an evolution level.
struct TreasureEvolutionDesc {
  using EvolutionCost = GoodsAmount;

  struct AddProp {
    std::array<int32_t, 4> race{};  // A first entry of 0 admits every race.
    int32_t ID = 0;                 // The property.
    int32_t Value = 0;

    BRASK_COLUMNS(race, ID, Value)
  };

  using AddPropInBattle = AddProp;

  int32_t evolutionCode = 0;  // The treasure's id.
  int32_t evolutionLv = 0;
  int32_t starLimit = 0;
  int32_t maxGemstone = 0;
  std::array<EvolutionCost, 3> evolutionCost{};
  std::array<AddProp, 3> addProp{};                  // Given for owning the treasure.
  std::array<AddPropInBattle, 3> addPropInBattle{};  // Given while the treasure is in the line-up.

  BRASK_ROW(TreasureEvolutionDesc, evolutionCode, evolutionLv, starLimit, maxGemstone, evolutionCost, addProp,
            addPropInBattle)
};

using TreasureEvolutionDescMgr =
    KeyedTable<TreasureEvolutionDesc, &TreasureEvolutionDesc::evolutionCode, &TreasureEvolutionDesc::evolutionLv>;

// A gemstone set into a treasure.
struct TreasureGemstoneDesc {
  struct AddProp {
    std::array<int32_t, 4> prof{};
    int32_t ID = 0;
    int32_t Value = 0;

    BRASK_COLUMNS(prof, ID, Value)
  };

  struct AddPropInBattle {
    int32_t PvpOrPve = 0;               // 0 every battle; 1 outside the arena; 2 in the arena.
    int32_t CanBeDec = 0;               // Not 0: counts in the side's gemstone totals.
    int32_t DecEnemy = 0;               // Not 0: lowers the enemy's property instead of raising the side's own.
    int32_t specialBuffId = 0;          // Not 0: a buff in place of the hero's property.
    std::array<int32_t, 4> prof{};      // A first entry of 0 admits every profession.
    std::array<int32_t, 2> heroType{};  // 1 heroes; 2 summons; a first entry of 0 both.
    int32_t ID = 0;                     // The property.
    int32_t Value = 0;

    BRASK_COLUMNS(PvpOrPve, CanBeDec, DecEnemy, specialBuffId, prof, heroType, ID, Value)
  };

  int32_t id = 0;
  int32_t gemstoneGroup = 0;
  int32_t gemstoneLv = 0;
  int32_t type = 0;
  int32_t nextLvNeedGem = 0;
  std::array<AddProp, 2> addProp{};
  std::array<AddPropInBattle, 2> addPropInBattle{};

  BRASK_ROW(TreasureGemstoneDesc, id, gemstoneGroup, gemstoneLv, type, nextLvNeedGem, addProp, addPropInBattle)
};

using TreasureGemstoneDescMgr = KeyedTable<TreasureGemstoneDesc, &TreasureGemstoneDesc::id>;

}  // namespace Brask
