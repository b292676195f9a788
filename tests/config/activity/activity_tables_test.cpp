/*
 * Loads the activity tables from short texts and checks their declared columns, number types, keys
 * and behaviour when a title is missing. The managers are singletons shared by the whole test
 * program, so each test fills the ones it needs and the fixture empties them afterwards. Rows are
 * then read back through the managers, either as a list or by key, and compared with the text that
 * went in.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "config/activity/activity_common_desc.h"
#include "config/activity/bingo_desc.h"
#include "config/activity/recurring_event_desc.h"
#include "tests/support/config/table_rows.h"
#include "tests/support/config/table_shape.h"
#include "tests/support/log_capture.h"

namespace Brask {
namespace {

class ActivityTablesTest : public testing::Test {
 protected:
  // Rows would otherwise stay in the singletons and be found by the next test.
  void TearDown() override { ResetTables(); }
};

TEST_F(ActivityTablesTest, DeclarationsMatchTheFiles) {
  // Each entry gives a table's name, its number of columns and the titles of its first and last
  // column. ActivityNewOftenMainlandLevelDesc, for example, has the four columns id, level, score
  // and rewardId. When a column is added to or taken from a table, its entry here has to change
  // with the declaration. In titles such as rewardCount_8_7 the last two numbers are the array's
  // size and the slot, counted from 0.
  ExpectColumns({
      {"ServerSeasonDesc", 3, "seasonId", "fixedEndTimeStr"},
      {"ServerSeasonActivityDesc", 10, "seasonId", "halfwayJoinLimitTime"},
      {"WelfareActivityDesc", 2, "id", "activityId"},
      {"MiniGamesConfigDefDesc", 3, "ticketId", "maxBuyTicketCount"},
      {"ActivityNewTypeCostDesc", 8, "type", "cost_1_value"},
      {"ActivityTurnTableDesc", 13, "id", "coreGrowRateFifth"},
      {"ActivityTurnTableRewardDesc", 8, "activityId", "rewordCount"},
      {"ItemBindPrizeDrawDesc", 10, "itemId", "showProbability"},
      {"ActivityNewHalloweenRewardDesc", 10, "actId", "showProbability"},
      {"ActivityNewSupplyNewerRewardDesc", 8, "actId", "showProbability"},
      {"ActivityNewArenaStarDrawRewardDesc", 21, "stage", "arenaStarReward_3_value"},
      {"ActivityNewBattleFieldGoodsMainlandDesc", 6, "id", "dropId"},
      {"ActivityNewBattleFieldGoodsTaskDesc", 4, "actId", "taskid"},
      {"ActivityNewBattleFieldGoodsLotteryDesc", 14, "actId", "reward_1_value"},
      {"ActivityNewBattleFieldLotteryRewardDesc", 17, "actId", "reward_3_value"},
      {"ActivityNewBingoRewardDesc", 23, "actId", "bingoReward_3_value"},
      {"ActivityNewBingoTaskDesc", 7, "actId", "desc"},
      {"ActivityReuseBingoPyramidLayerDesc", 7, "layerId", "rewardCount"},
      {"ActivityReuseBingoPyramidRoundDesc", 7, "actId", "bingoFloor"},
      {"ActivityNewChristmasMainlandDesc", 20, "actId", "dropId"},
      {"ActivityNewChristmasPartyDesc", 22, "id", "rateinfo_3_next"},
      {"ActivityNewChristmasSnowRewardDesc", 7, "actId", "reward_0_value"},
      {"ActivityNewChristmasTaskDesc", 4, "actId", "taskid"},
      {"ActivityNewChristmasTurnplateDesc", 16, "actId", "reward_0_value"},
      {"ActivityNewChristmasWishRewardDesc", 7, "actId", "reward_0_value"},
      {"ActivityNewChristmasWorldGroupDesc", 26, "groupID", "addScore_7_value"},
      {"ActivityNewFuelBoxTaskDesc", 5, "actId", "actDay"},
      {"ActivityNewFuelBoxLotteryDesc", 16, "actId", "reward_3_value"},
      {"ActivityNewFuelBoxRewardDesc", 16, "actId", "reward_3_value"},
      {"ActivityNewGiantTowerDesc", 5, "activityId", "layerUnlockNum"},
      {"ActivityNewCoinedMoneyDesc", 34, "activityId", "refreshShowTimes_16_15"},
      {"ActivityNewHeroCultivateRewardDesc", 7, "actId", "needHeroStar"},
      {"ActivityNewHeroCultivateTaskDesc", 13, "actId", "taskid"},
      {"ActivityNewInvicateRewardDesc", 9, "actId", "reward_1_value"},
      {"ActivityNewMonopolyGridDesc", 15, "actId", "gridReward_3_value"},
      {"ActivityNewMonopolyRoundDesc", 14, "actId", "gridReward_3_value"},
      {"ActivityNewOftenLotteryDesc", 9, "actId", "rewardCount"},
      {"ActivityNewOftenMainlandDesc", 43, "actId", "canFightProfession_8_7"},
      {"ActivityNewOftenMainlandLevelDesc", 4, "id", "rewardId"},
      {"ActivityNewOftenMainlandRewardDesc", 25, "id", "rewardCount_8_7"},
      {"ActivityNewOftenTaskDesc", 16, "actId", "stepId"},
      {"ActivityNewOftenTaskLevelDesc", 7, "actId", "addSpellLevel"},
      {"BattleCardConfigDefDesc", 71, "issue", "shopLevelWeight5_8_7"},
      {"BattleCardHerosDesc", 9, "id", "sellCoinAfterSynthesis"},
      {"BattleCardRoundDesc", 22, "id", "firstdropId"},
      {"BattleCardShopGoodsDesc", 4, "id", "heroId"},
      {"ActivityNewValentineDayMainlandDesc", 20, "actId", "dropId"},
      {"ActivityNewValentineDayTaskDesc", 4, "actId", "taskid"},
      {"ActivityCookFoodDesc", 5, "id", "weight"},
      {"ActivityNew7DaysRewardDesc", 15, "actId", "reward_3_value"},
      {"ActivityNew7DaysTaskDesc", 7, "actId", "linkFunction"},
      {"ActivityNewEasterDayMainlandDesc", 28, "actId", "canFightProfession_8_7"},
      {"ActivityNewEasterDayRabbitDesc", 5, "actId", "dropId"},
      {"ActivityNewEasterDayTaskDesc", 4, "actId", "taskid"},
      {"ActivityNewEasterDrawEggDesc", 22, "times", "speedCost_0_value"},
  });
}

TEST_F(ActivityTablesTest, MiniGamesLoadFromTextInFileOrderAndMissTitlesAsZero) {
  // The capture has to exist before Init, because the errors are logged while the rows are read.
  LogCapture log;
  auto& games = MiniGamesConfigDefDescMgr::Instance();

  // Init takes the text as it stands in a file: a line of titles, a line of types, then the rows.
  // The titles are in another order than the members, so cells must be matched by title and not by
  // position. A missing column does not make loading fail.
  ASSERT_TRUE(games.Init("games", "timesDescId\tticketId\nint\tint\n6\t5\n2\t9\n6\t5\n"));

  std::vector<std::vector<int32_t>> rows;
  // This table has no key: its rows form a list in file order, and the repeated row 6, 5 is kept
  // twice.
  for (const auto& row : games.ItemTable()) rows.push_back({row->ticketId, row->timesDescId, row->maxBuyTicketCount});
  EXPECT_THAT(rows, testing::ElementsAre(testing::ElementsAre(5, 6, 0), testing::ElementsAre(9, 2, 0),
                                         testing::ElementsAre(5, 6, 0)));
  // Each also accepts an empty list, so the count below is needed as well. It is 3 because the
  // missing title is reported once for each row.
  EXPECT_THAT(log.Errors(), testing::Each("TabFile: read data error, file:games, colName:maxBuyTicketCount"));
  EXPECT_EQ(log.Errors().size(), 3u);
}

TEST_F(ActivityTablesTest, ScoresAreWideAndRewardCodesUnsigned) {
  auto& levels = ActivityNewOftenMainlandLevelDescMgr::Instance();
  // LoadRows takes titles and rows without the line of types that Init needs.
  ASSERT_TRUE(LoadRows(levels, "id\tlevel\tscore\trewardId\n1\t2\t5000000000\t7\n"));
  // 5,000,000,000 is more than 32 bits can hold, signed or unsigned, so the score needs a 64-bit
  // member.
  EXPECT_EQ(levels.Require(1, 2).score, 5'000'000'000);
  EXPECT_EQ(levels.Require(1, 2).rewardId, 7);

  auto& rewards = ActivityNewOftenMainlandRewardDescMgr::Instance();
  // Only two of the table's columns are given, which is enough to load a row. The title
  // rewardId_8_7 names the last of eight slots, so its value is read from index 7.
  ASSERT_TRUE(LoadRows(rewards, "id\trewardId_8_7\n1\t4000000000\n"));
  // 4,000,000,000 fits an unsigned 32-bit number but not a signed one, where it would come back as
  // -294,967,296. Widening to int64_t before comparing keeps the sign visible.
  EXPECT_EQ(int64_t{rewards.Require(1).rewardId[7]}, 4'000'000'000);
}

TEST_F(ActivityTablesTest, PyramidIsKeyedByActivityRoundAndLayer) {
  auto& pyramid = ActivityReuseBingoPyramidRoundDescMgr::Instance();
  // The rows are out of order on purpose: a lookup must depend on the three keys and not on the
  // place in the text.
  ASSERT_TRUE(LoadRows(pyramid, "actId\tround\tlayer\tlayerId\n1\t2\t1\t30\n1\t1\t2\t20\n1\t1\t1\t10\n"));

  EXPECT_EQ(pyramid.Require(1, 1, 2).layerId, 20);
  // The count is of the rounds directly below activity 1, which are 1 and 2, and not of its three
  // rows.
  EXPECT_EQ(pyramid.GetCountKey1(1), 2);
  // Layer 2 exists in round 1 only, so a layer must not be found through another round.
  EXPECT_FALSE(pyramid.Has(1, 2, 2));
}

}  // namespace
}  // namespace Brask
