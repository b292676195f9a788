// The honour wall.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "config/table/keyed_table.h"

namespace Brask {

// An honour. In its lists of professions, races and heroes a first entry of 0 admits everyone.
struct HonorWallHonorDesc {
  struct AddHonorProp {
    int32_t Type = 0;
    int32_t Value = 0;

    BRASK_COLUMNS(Type, Value)
  };

  using AddHonorPropEx = AddHonorProp;

  struct AddDropRate {
    int32_t Type = 0;
    int32_t ID = 0;
    int32_t Rate = 0;

    BRASK_COLUMNS(Type, ID, Rate)
  };

  uint32_t honorID = 0;  // Records hold it signed, with the same 32 bits.
  std::string name;
  int32_t isNoTaLog = 0;
  int32_t size = 0;
  int32_t quality = 0;
  int32_t rewardDiamond = 0;
  int32_t pvpOrPve = 0;            // 0 every battle; 1 outside the arena; 2 in the arena.
  int32_t rewardMainlandType = 0;  // The campaigns in which it counts; 0 matches any.
  int32_t rewardMainlandSubType = 0;
  int32_t rewardMainlandType1 = 0;  // A second campaign kind, matched exactly.
  int32_t rewardMainlandSubType1 = 0;
  std::array<int32_t, 8> heroProf{};
  std::array<int32_t, 8> heroRace{};
  std::array<int32_t, 16> heroDescLimit{};
  std::array<AddHonorProp, 4> addHonorProp{};
  std::array<int32_t, 16> heroDescLimitEx{};  // The heroes that also get addHonorPropEx.
  std::array<AddHonorPropEx, 3> addHonorPropEx{};
  int32_t relicType = 0;
  int32_t relicLevel = 0;
  int32_t bossType = 0;
  int32_t rewardMainlandAddTicket = 0;
  int32_t scoreAddRate = 0;
  std::array<AddDropRate, 2> addDropRate{};
  int32_t descCommandCostType = 0;
  int32_t descCommandCostId = 0;
  int32_t descCommandCostRate = 0;
  int32_t addShowPower = 0;
  int32_t rewardMainlandTypeEX = 0;  // The campaigns in which SpecialMainlandExtraRate applies.
  int32_t rewardMainlandSubTypeEX = 0;
  int32_t SpecialMainlandExtraRate = 0;  // Percent on top of addHonorProp.

  BRASK_ROW(HonorWallHonorDesc, honorID, name, isNoTaLog, size, quality, rewardDiamond, pvpOrPve, rewardMainlandType,
            rewardMainlandSubType, rewardMainlandType1, rewardMainlandSubType1, heroProf, heroRace, heroDescLimit,
            addHonorProp, heroDescLimitEx, addHonorPropEx, relicType, relicLevel, bossType, rewardMainlandAddTicket,
            scoreAddRate, addDropRate, descCommandCostType, descCommandCostId, descCommandCostRate, addShowPower,
            rewardMainlandTypeEX, rewardMainlandSubTypeEX, SpecialMainlandExtraRate)
};

using HonorWallHonorDescMgr = KeyedTable<HonorWallHonorDesc, &HonorWallHonorDesc::honorID>;

// A level of the wall, with the base attack and hit point rates that it gives races 1 to 3.
struct HonorWallUpLvDesc {
  struct LevelUpItem {
    int32_t Id = 0;
    int32_t Type = 0;
    int32_t Num = 0;

    BRASK_COLUMNS(Id, Type, Num)
  };

  int32_t level = 0;
  int32_t needExp = 0;
  std::array<LevelUpItem, 1> levelUpItem{};
  int32_t levelUpItemExp = 0;
  int32_t race1atk = 0;
  int32_t race1hp = 0;
  int32_t race2atk = 0;
  int32_t race2hp = 0;
  int32_t race3atk = 0;
  int32_t race3hp = 0;

  BRASK_ROW(HonorWallUpLvDesc, level, needExp, levelUpItem, levelUpItemExp, race1atk, race1hp, race2atk, race2hp,
            race3atk, race3hp)
};

using HonorWallUpLvDescMgr = KeyedTable<HonorWallUpLvDesc, &HonorWallUpLvDesc::level>;

// A place on the wall.
struct HonorWallGridDesc {
  int32_t id = 0;
  int32_t gridId = 0;
  int32_t gridSizeType = 0;
  int32_t unlockItemType = 0;
  int32_t unlockItemId = 0;

  BRASK_ROW(HonorWallGridDesc, id, gridId, gridSizeType, unlockItemType, unlockItemId)
};

using HonorWallGridDescMgr = KeyedTable<HonorWallGridDesc, &HonorWallGridDesc::id, &HonorWallGridDesc::gridId>;

// Links an honour to a task.
struct HonorWallTaskLinkDesc {
  int32_t id = 0;
  int32_t taskID = 0;

  BRASK_ROW(HonorWallTaskLinkDesc, id, taskID)
};

using HonorWallTaskLinkDescMgr =
    KeyedTable<HonorWallTaskLinkDesc, &HonorWallTaskLinkDesc::id, &HonorWallTaskLinkDesc::taskID>;

}  // namespace Brask
