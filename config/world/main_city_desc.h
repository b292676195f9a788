// The main city and its institute.
#pragma once

#include <array>
#include <cstdint>

#include "config/table/goods_amount.h"
#include "config/table/keyed_table.h"

namespace Brask {

// The costs and rewards of a level in the main city.
struct MainCityBaseDesc {
  using UpgradeCost = GoodsAmount;
  using UpgradeReward = GoodsAmount;

  int32_t Id = 0;
  int32_t level = 0;
  int32_t systemLimitId = 0;
  int32_t otherSystemLimitId = 0;
  int32_t otherSystemLimitlv = 0;
  int32_t upgradeTime = 0;
  int32_t initCDTime = 0;
  std::array<UpgradeCost, 3> upgradeCost{};
  std::array<UpgradeReward, 3> upgradeReward{};
  int32_t rewardCity = 0;
  int32_t rewardType = 0;
  int32_t rewardValue = 0;
  int32_t rewardRate = 0;

  BRASK_ROW(MainCityBaseDesc, Id, level, systemLimitId, otherSystemLimitId, otherSystemLimitlv, upgradeTime, initCDTime,
            upgradeCost, upgradeReward, rewardCity, rewardType, rewardValue, rewardRate)
};

using MainCityBaseDescMgr = KeyedTable<MainCityBaseDesc, &MainCityBaseDesc::Id, &MainCityBaseDesc::level>;

// An institute skill of a race.
struct MainCityInstituteDesc {
  int32_t groupId = 0;  // The race.
  int32_t skillID = 0;
  std::array<int32_t, 4> preSkill{};
  std::array<int32_t, 4> upgradeCondition{};
  std::array<int32_t, 4> afterSkill{};
  int32_t otherUpgradeCondition = 0;
  int32_t otherConditionValue1 = 0;
  int32_t otherConditionValue2 = 0;

  BRASK_ROW(MainCityInstituteDesc, groupId, skillID, preSkill, upgradeCondition, afterSkill, otherUpgradeCondition,
            otherConditionValue1, otherConditionValue2)
};

using MainCityInstituteDescMgr =
    KeyedTable<MainCityInstituteDesc, &MainCityInstituteDesc::groupId, &MainCityInstituteDesc::skillID>;

// One level of an institute skill.
struct MainCityInstituteSkillDesc {
  using UpInstituteCost = GoodsAmount;

  int32_t skillId = 0;
  int32_t skillLv = 0;
  int32_t upgradeTime = 0;
  std::array<UpInstituteCost, 2> upInstituteCost{};
  int32_t rewardCity = 0;
  int32_t rewardType = 0;
  int32_t rewardValue = 0;
  int32_t rewardRate = 0;
  int32_t addExp = 0;  // Counts towards the race's institute level.
  int32_t addPropId = 0;
  int32_t addPropVal = 0;
  int32_t addSpellId = 0;  // 0 for none.
  int32_t addSpellVal = 0;
  int32_t livenessIndex = 0;
  int32_t livenessRewardType = 0;
  int32_t livenessRewardId = 0;
  int32_t livenessRewardValue = 0;

  BRASK_ROW(MainCityInstituteSkillDesc, skillId, skillLv, upgradeTime, upInstituteCost, rewardCity, rewardType,
            rewardValue, rewardRate, addExp, addPropId, addPropVal, addSpellId, addSpellVal, livenessIndex,
            livenessRewardType, livenessRewardId, livenessRewardValue)
};

using MainCityInstituteSkillDescMgr =
    KeyedTable<MainCityInstituteSkillDesc, &MainCityInstituteSkillDesc::skillId, &MainCityInstituteSkillDesc::skillLv>;

// One institute level of a race.
struct MainCityInstituteLevelDesc {
  struct AddInstituteProp {
    int32_t Id = 0;
    int32_t val = 0;

    BRASK_COLUMNS(Id, val)
  };

  int32_t groupId = 0;  // The race.
  int32_t level = 0;
  int32_t exp = 0;  // The total at which the level is reached; the lowest level always applies.
  std::array<AddInstituteProp, 3> addInstituteProp{};

  BRASK_ROW(MainCityInstituteLevelDesc, groupId, level, exp, addInstituteProp)
};

using MainCityInstituteLevelDescMgr =
    KeyedTable<MainCityInstituteLevelDesc, &MainCityInstituteLevelDesc::groupId, &MainCityInstituteLevelDesc::level>;

}  // namespace Brask
