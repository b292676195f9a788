// Only the scripts load and read these tables.
#include "config/activity/activity_common_desc.h"
#include "config/activity/battle_card_desc.h"
#include "config/activity/battlefield_goods_desc.h"
#include "config/activity/bingo_desc.h"
#include "config/activity/christmas_desc.h"
#include "config/activity/cooking_desc.h"
#include "config/activity/easter_desc.h"
#include "config/activity/event_shop_desc.h"
#include "config/activity/fuel_box_desc.h"
#include "config/activity/hero_cultivate_desc.h"
#include "config/activity/invitation_desc.h"
#include "config/activity/monopoly_desc.h"
#include "config/activity/prize_draw_desc.h"
#include "config/activity/recurring_event_desc.h"
#include "config/activity/season_desc.h"
#include "config/activity/seven_days_desc.h"
#include "config/activity/turntable_desc.h"
#include "config/activity/valentine_desc.h"
#include "config/catalogue.h"

namespace Brask {

// Each table type is a template argument, so the header that defines its alias must be included
// above. A new event table needs both that include and a line here.
void TableCatalogue::AddActivityTables() {
  Add<ServerSeasonDescMgr>();
  Add<ServerSeasonActivityDescMgr>();
  // Keyed by the id of the list entry, not by activityId, so two entries can lead to the same
  // activity.
  Add<WelfareActivityDescMgr>();
  // A ListTable, not a KeyedTable: ticketId is ordinary data here and does not identify a row.
  Add<MiniGamesConfigDefDescMgr>();
  // The key is type and then index, so one type can have several cost rows.
  Add<ActivityNewTypeCostDescMgr>();
  Add<ActivityTurnTableDescMgr>();
  Add<ActivityTurnTableRewardDescMgr>();
  Add<ItemBindPrizeDrawDescMgr>();
  Add<ActivityNewHalloweenRewardDescMgr>();
  Add<ActivityNewSupplyNewerRewardDescMgr>();
  Add<ActivityNewArenaStarDrawRewardDescMgr>();
  Add<ActivityNewBattleFieldGoodsMainlandDescMgr>();
  Add<ActivityNewBattleFieldGoodsTaskDescMgr>();
  Add<ActivityNewBattleFieldGoodsLotteryDescMgr>();
  Add<ActivityNewBattleFieldLotteryRewardDescMgr>();
  Add<ActivityNewBingoRewardDescMgr>();
  Add<ActivityNewBingoTaskDescMgr>();
  // The key has no activity in it, so rounds of different activities can share one reward pool
  // through layerId.
  Add<ActivityReuseBingoPyramidLayerDescMgr>();
  // Needs all three of actId, round and layer to find a row: layer 2 of round 1 and layer 2 of
  // round 2 are separate rows, which may still name the same pool.
  Add<ActivityReuseBingoPyramidRoundDescMgr>();
  Add<ActivityNewChristmasMainlandDescMgr>();
  Add<ActivityNewChristmasPartyDescMgr>();
  Add<ActivityNewChristmasSnowRewardDescMgr>();
  Add<ActivityNewChristmasTaskDescMgr>();
  Add<ActivityNewChristmasTurnplateDescMgr>();
  Add<ActivityNewChristmasWishRewardDescMgr>();
  Add<ActivityNewChristmasWorldGroupDescMgr>();
  Add<ActivityNewFuelBoxTaskDescMgr>();
  Add<ActivityNewFuelBoxLotteryDescMgr>();
  Add<ActivityNewFuelBoxRewardDescMgr>();
  Add<ActivityNewGiantTowerDescMgr>();
  Add<ActivityNewCoinedMoneyDescMgr>();
  Add<ActivityNewHeroCultivateRewardDescMgr>();
  Add<ActivityNewHeroCultivateTaskDescMgr>();
  Add<ActivityNewInvicateRewardDescMgr>();
  Add<ActivityNewMonopolyGridDescMgr>();
  Add<ActivityNewMonopolyRoundDescMgr>();
  Add<ActivityNewOftenLotteryDescMgr>();
  Add<ActivityNewOftenMainlandDescMgr>();
  Add<ActivityNewOftenMainlandLevelDescMgr>();
  Add<ActivityNewOftenMainlandRewardDescMgr>();
  Add<ActivityNewOftenTaskDescMgr>();
  Add<ActivityNewOftenTaskLevelDescMgr>();
  // Keyed by the period alone, so a period has a single row of settings.
  Add<BattleCardConfigDefDescMgr>();
  Add<BattleCardHerosDescMgr>();
  Add<BattleCardRoundDescMgr>();
  // Keyed by its own id and not by heroId, so the same card can be offered at several shop levels,
  // each time with another weight.
  Add<BattleCardShopGoodsDescMgr>();
  Add<ActivityNewValentineDayMainlandDescMgr>();
  Add<ActivityNewValentineDayTaskDescMgr>();
  // The food rows name no activity, unlike most of the event tables here.
  Add<ActivityCookFoodDescMgr>();
  Add<ActivityNew7DaysRewardDescMgr>();
  Add<ActivityNew7DaysTaskDescMgr>();
  Add<ActivityNewEasterDayMainlandDescMgr>();
  Add<ActivityNewEasterDayRabbitDescMgr>();
  Add<ActivityNewEasterDayTaskDescMgr>();
  // Looked up by the draw count alone, without an activity.
  Add<ActivityNewEasterDrawEggDescMgr>();
}

}  // namespace Brask
