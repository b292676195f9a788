// What adds to a stage: modes, global additions, property rules and initial energy.
#pragma once

#include <array>
#include <cstdint>

#include "config/table/keyed_table.h"
#include "config/table/list_table.h"

namespace Brask {

// One difficulty of a campaign mode.
struct MainlandActivity {
  int32_t Type = 0;
  int32_t difficult = 0;
  int32_t ID = 0;
  int32_t specifiedHero = 0;
  int32_t specifiedPosId = 0;
  int32_t needRenownLv = 0;
  int32_t EnterTime = 0;
  int32_t HeroSexLimit = 0;
  int32_t HeroProfLimit = 0;
  int32_t NextTime = 0;
  int32_t RoundLimit = 0;
  int32_t HPLimit = 0;
  int32_t MonsterCount = 0;
  int32_t MonsterHp = 0;
  int32_t HpGoldRate = 0;

  BRASK_ROW(MainlandActivity, Type, difficult, ID, specifiedHero, specifiedPosId, needRenownLv, EnterTime, HeroSexLimit,
            HeroProfLimit, NextTime, RoundLimit, HPLimit, MonsterCount, MonsterHp, HpGoldRate)
};

using MainlandActivityMgr = KeyedTable<MainlandActivity, &MainlandActivity::Type, &MainlandActivity::difficult>;

// Additions to a stage's idle yields.
struct MainlandGlobalAddDesc {
  int32_t mainlandId = 0;
  int32_t serverOpenDay = 0;
  int32_t hangupAddHangupChip = 0;
  int32_t hangupAddHangupHeroExp = 0;
  int32_t hangupAddHangupFenchen = 0;

  BRASK_ROW(MainlandGlobalAddDesc, mainlandId, serverOpenDay, hangupAddHangupChip, hangupAddHangupHeroExp,
            hangupAddHangupFenchen)
};

using MainlandGlobalAddDescMgr = KeyedTable<MainlandGlobalAddDesc, &MainlandGlobalAddDesc::mainlandId>;

// Changes to every monster of side B.
struct MainlandPropRuleDesc {
  int32_t id = 0;
  int32_t hpMaxRate = 0;    // Per mille on top of maximum hit points.
  int32_t dmgConvRate = 0;  // Per mille on top of DmgConvRate.

  BRASK_ROW(MainlandPropRuleDesc, id, hpMaxRate, dmgConvRate)
};

using MainlandPropRuleDescMgr = KeyedTable<MainlandPropRuleDesc, &MainlandPropRuleDesc::id>;

// Energy given at the start of a battle. An id may have several rows, applied in file order.
struct MainlandEnergyDesc {
  struct InitEnergy {
    int32_t id = 0;
    int32_t value = 0;

    BRASK_COLUMNS(id, value)
  };

  int32_t id = 0;    // A campaign id, or the group that an A/B test names.
  int32_t type = 0;  // The ids are 1: description ids on either side; 2: colour types on side A.
  std::array<InitEnergy, 3> initEnergy{};

  BRASK_ROW(MainlandEnergyDesc, id, type, initEnergy)
};

using MainlandEnergyDescMgr = GroupedListTable<MainlandEnergyDesc, &MainlandEnergyDesc::id>;

}  // namespace Brask
