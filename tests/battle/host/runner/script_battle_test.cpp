/*
 * Drives the battle runner the way its host does: messages are queued with SendInputMsg, a call of
 * Update works them off, and the results are read from outputs, errors and the runner's queues.
 * Frame requests wait in a queue of their own, so a test can see how many a pass consumed or
 * dropped. The remaining tests check the setup helpers for grid files, version, battle area and
 * line-up slots, some of them without a running battle.
 */
#include "battle/host/runner/script_battle.h"

#include "battle/host/battle_obj_ext.h"
#include "battle/host/record/hero_outputs.h"
#include "battle/host/record/replay_records.h"
#include "battle/host/runner/battle_layout.h"
#include "tests/support/battle/scene.h"

namespace Brask {
namespace {

using namespace testing;

class RunnerTest : public BattleTest {
 protected:
  void Send(InputMsgType type, Payload data = {}) {
    InputMsg msg(false, type, UseInterpType::ILRunTime);
    msg.SetData(std::move(data));
    scene.runner().SendInputMsg(std::move(msg));
  }

  // The requests are all queued before the single Update, so this is one pass however large the
  // count. A count of 0 only works off messages that were sent earlier.
  void PassWithRequests(int32_t count) {
    for (int32_t i = 0; i < count; ++i) Send(InputMsgType::UpdateOneFrame);
    scene.runner().Update();
  }

  int32_t Frame() { return BattleObjExt::GetLogicFrame(scene.battle()); }
  std::vector<BattleEndOutput> Ends() { return scene.Outputs<BattleEndOutput>(BattleIOType::BattleEnd); }
};

TEST_F(RunnerTest, PassRunsOneFrameAndDropsTheBacklog) {
  PassWithRequests(8);
  EXPECT_EQ(Frame(), 1);
  // One of the 8 requests is run and the rest are cut down to 5.
  EXPECT_THAT(scene.runner()._inputMsgUpdateOneFrame, SizeIs(5));

  scene.runner()._pauseBattle = true;
  PassWithRequests(1);
  EXPECT_EQ(Frame(), 1);
  // While paused, the 5 left over and the new request are all discarded, so resuming does not
  // start with a rush of old frames.
  EXPECT_THAT(scene.runner()._inputMsgUpdateOneFrame, IsEmpty());
}

TEST_F(RunnerTest, ReplayInputIsAppliedInsideABurstOfMovieFrames) {
  scene.stage.canSkipMovie = 4;
  std::vector<bool> skippedAtFrame;
  scene.script._OnUpdate = [&](BattleObj& battle) { skippedAtFrame.push_back(battle._skipBattle); };
  scene.runner().InitReplayInput({{.Frame = 2, .Type = ToInt(BattleIOType::SkipBattle)}});

  PassWithRequests(6);

  // One pass runs four frames here and leaves 6 - 4 = 2 requests. The recorded skip shows up from
  // the third update on, so replay input is applied between the frames of a burst, not just once
  // per pass.
  EXPECT_THAT(skippedAtFrame, ElementsAre(false, false, true, true));
  EXPECT_THAT(scene.runner()._inputMsgUpdateOneFrame, SizeIs(2));
}

TEST_F(RunnerTest, SkipEndsWithoutAResultAndIsRecorded) {
  Send(InputMsgType::UpdateAllFrame);
  PassWithRequests(1);

  // The skip ends the battle before the queued frame request gets its turn.
  EXPECT_EQ(Frame(), 0);
  ASSERT_THAT(Ends(), SizeIs(1));
  EXPECT_EQ(Ends()[0].battleStats.Result, 0);
  EXPECT_THAT(Ends()[0].battleInput, ElementsAre(testing::Field(&CSBattleJsonInput::Type, 30)));
}

TEST_F(RunnerTest, SkippedGuildHuntIsFoughtOutUpToTheFrameLimit) {
  scene.stage.mainlandType = ToInt(MainlandType::UnionHuntBoss);
  scene.Hero();
  scene.Monster();
  // Pausing in each update shows that the loop behind a skip does not stop for the pause flag.
  scene.script._OnUpdate = [&](BattleObj& battle) { battle._scriptBattle->_pauseBattle = true; };
  Send(InputMsgType::UpdateAllFrame);
  PassWithRequests(0);

  // Neither side wins, so only the frame limit ends the loop; the counter stands at 10001 when it
  // is reached.
  EXPECT_EQ(Frame(), 10001);
  EXPECT_THAT(Ends(), SizeIs(1));
  EXPECT_THAT(scene.Outputs<ActorPosSync>(BattleIOType::ActorPosSync), SizeIs(10001));  // Even while outputs are off.
  EXPECT_THAT(scene.TakeErrors(),
              ElementsAre("UpdateOneFrameAsync begine Frame 0", HasSubstr("frame 10001 is not finished"),
                          "UpdateOneFrameAsync end Frame 10001 loop Frame 10002"));
}

TEST_F(RunnerTest, BattleWithoutItsGroundFailsAndItsSkipIsDropped) {
  AddRow(MainlandLineposDesc{.id = 2, .gridMap = "absent.grid"});
  AddRow(MainlandLineposDesc{.id = 3, .gridMap = "damaged.grid"});
  scene.runner().SetGridMapFileContent("damaged.grid", {1, 2, 3});
  // The three ways to lack a ground: a row whose file was never supplied, a file of three bytes
  // that cannot be read, and a line-up id without a row.
  const std::pair<int32_t, std::string> cases[] = {
      {2, "no grid file absent.grid"}, {3, "BattleInit exception"}, {4, "no desc linePosDescId 4"}};

  for (const auto& [lineUp, error] : cases) {
    // Drops the end output of the previous case, so that the size check below counts only this
    // one.
    scene.ClearOutputs();
    scene.record.AbTestLinePosId = lineUp;
    Send(InputMsgType::BattleInit, SerializeObj::Serialize(scene.record));
    Send(InputMsgType::UpdateAllFrame);
    PassWithRequests(0);

    ASSERT_THAT(Ends(), SizeIs(1));
    EXPECT_EQ(Ends()[0].battleStats.Result, 2);
    // The skip sent after the failed start must not stay queued, or it would hit the next battle.
    EXPECT_THAT(scene.runner()._inputMsg, IsEmpty());
    EXPECT_THAT(scene.TakeErrors(), ElementsAre(HasSubstr(error), HasSubstr("SkipBattle dropped")));
  }
}

TEST_F(RunnerTest, UnknownStageLeavesNoBattle) {
  Send(InputMsgType::ReplayBattleInit, SerializeObj::Serialize(CSBattleReplay{.BattleInfoAll = {.MainlandId = 77}}));
  PassWithRequests(0);

  // Unlike a missing ground, a missing stage leaves no battle object at all, and the replay data
  // is released with it.
  EXPECT_FALSE(scene.runner()._battle);
  EXPECT_FALSE(scene.runner()._battleReplayInfo);
  EXPECT_THAT(scene.TakeErrors(), ElementsAre("AIScriptBattle.InitCombatType mainland 77 no MainlandDesc"));

  // This message takes the stage id as text instead of a serialized record.
  Send(InputMsgType::InitTestBattle, std::string("78"));
  PassWithRequests(0);

  EXPECT_FALSE(scene.runner()._battle);
  EXPECT_THAT(scene.TakeErrors(), ElementsAre("AIScriptBattle.InitCombatType mainland 78 no MainlandDesc",
                                              "AIScriptBattle.InitMainlandGridMap mainland 78 no MainlandDesc"));
}

TEST_F(RunnerTest, GridListNamesEachFileOnce) {
  AddRow(MainlandLineposDesc{.id = 4, .gridMap = "a.grid"});
  AddRow(MainlandLineposDesc{.id = 3, .gridMap = " \t"});
  AddRow(MainlandLineposDesc{.id = 2, .gridMap = "b.grid"});
  // Files follow the row ids, not the order of adding, so b.grid of row 2 comes before a.grid of
  // row 4. The blank name of row 3 is skipped.
  EXPECT_THAT(AIScriptBattle::GetGridMapList(), ElementsAre("sample.grid", "b.grid", "a.grid"));
}

TEST_F(RunnerTest, BuildVersionIsTheThirdOfThreeParts) {
  for (const auto& [version, build] : {std::pair{"1.2.3", 3}, {"1.2", 0}, {"1.2.3.4", 0}, {"1.2.x", 0}}) {
    scene.runner().SetConfigParams("apkVersion", version);
    EXPECT_EQ(scene.runner().GetApkBuildVersion(), build) << version;
  }
}

TEST_F(RunnerTest, AreaIsLaidAroundTheMiddleOfItsRow) {
  BattleObj& battle = scene.battle();
  scene.lineUp.battleAreaX = -5;
  scene.lineUp.touchAreaLimitType = 1;
  BattleLayout::InitPolygonVertex(battle);
  // Half of -5 is rounded toward zero, giving -2 and not -3.
  EXPECT_THAT((*battle.polygonVertex)[2], ElementsAre(-2 - 17589, 19000 - 224515));

  // Id 0 leads to no row, so the middle no longer depends on battleAreaX and falls back to 6875.
  battle.mainlandLineposDescId = 0;
  BattleLayout::InitPolygonVertex(battle);
  EXPECT_THAT((*battle.polygonVertex)[0], ElementsAre(6875 + 2020, 19000 + 13250));
}

// In mode 0 positions 1 and 2 share the first row, 3 falls in the second and 5 in the third. One
// creature in a row yields its middle slot (2, 5 or 8), two yield the outer ones (1 and 3, or 4
// and 6). The slots are then dealt out in turn, and whoever gets none keeps its position: for {0,
// 1, 2, 3} only slot 5 exists and the first hero takes it. Mode 1 leaves positions unchanged.
TEST(LineUpSlotsTest, PositionsNameRowsAndBecomeSlots) {
  using List = std::vector<int32_t>;
  const struct {
    int32_t side, mode;
    List heroes, employees, heroSlots, employeeSlots;
  } cases[] = {
      {1, 0, {2, 1}, {}, {1, 3}, {}},
      {1, 0, {1, 3, 5}, {}, {2, 5, 8}, {}},
      {1, 0, {1, 2}, {3}, {1, 3}, {5}},
      {1, 0, {3}, {3}, {6}, {4}},                  // The employee wins a tie.
      {1, 0, {0, 1, 2, 3}, {}, {5, 1, 2, 3}, {}},  // A row of three yields no slots.
      {1, 1, {2, 1}, {}, {2, 1}, {}},
      {2, 0, {3, 5}, {1}, {8, 5}, {5}},  // Side A's employee takes a slot of side B.
  };
  for (const auto& c : cases) {
    BattleInfoAll info;
    BattleSideInfo& side = c.side == BattleSide::SideA ? info.HerosA : info.HerosB;
    side.LineupPosMode = c.mode;
    for (const int32_t pos : c.heroes) side.List.push_back({.LineupPos = pos});
    for (const int32_t pos : c.employees) info.DungeonInfo.Employees.push_back({.LineupPos = pos});

    BattleLayout::InitBattleLineposBySide(info, c.side);

    List heroSlots, employeeSlots;
    for (const auto& hero : side.List) heroSlots.push_back(hero.LineupPos);
    for (const auto& employee : info.DungeonInfo.Employees) employeeSlots.push_back(employee.LineupPos);
    EXPECT_EQ(heroSlots, c.heroSlots);
    EXPECT_EQ(employeeSlots, c.employeeSlots);
  }
}

}  // namespace
}  // namespace Brask
