// Units that a campaign lends the player.
#pragma once

#include <cstdint>

#include "config/table/keyed_table.h"

namespace Brask {

// The unit summoned on side A in the first-hero stage.
struct BattleSummonFirstHero {
  int32_t firstHeroId = 0;
  int32_t monsterId = 0;
  int32_t featureId = 0;
  int32_t propId = 0;
  int32_t posX = 0;  // Thousandths of a map unit.
  int32_t posZ = 0;

  BRASK_ROW(BattleSummonFirstHero, firstHeroId, monsterId, featureId, propId, posX, posZ)
};

using BattleSummonFirstHeroMgr = KeyedTable<BattleSummonFirstHero, &BattleSummonFirstHero::firstHeroId>;

// A hero for hire.
struct CampaignEmployeeDesc {
  int32_t id = 0;
  int32_t descId = 0;
  int32_t feature = 0;
  int32_t talentCode = 0;
  int32_t propId = 0;

  BRASK_ROW(CampaignEmployeeDesc, id, descId, feature, talentCode, propId)
};

using CampaignEmployeeDescMgr = KeyedTable<CampaignEmployeeDesc, &CampaignEmployeeDesc::id>;

}  // namespace Brask
