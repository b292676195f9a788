/*
 * Checks a raid of several stages, where the battle pauses once a stage is settled and goes on
 * when the stage-end hook is called. FightUntilPaused runs up to that pause and EndMovie makes the
 * call, so tests use them in turn. Between the two calls the result tells whether the raid is
 * over.
 */
#include "battle/hero/rules/hero_state_svc.h"
#include "battle/host/record/flow_outputs.h"
#include "battle/host/script/script_svc.h"
#include "battle/host/setup/line_pos_svc.h"
#include "config/world/mainland_wave_desc.h"
#include "tests/battle/host/script/script_test.h"

namespace Brask {
namespace {

class RaidTest : public ScriptTest {
 protected:
  static constexpr int32_t kSecondStageMonster = 40;

  RaidTest() {
    Use(MainlandScriptID::ManyStageRaid);
    // The first stage uses the sample spawn row. Only the second needs a row of its own, with one
    // monster that is easy to tell apart.
    scene.stage.maxStage = 2;
    AddMonsterRow(kSecondStageMonster);
    AddRow(MainlandStageDesc{.mainlandId = Sample::Stage,
                             .stage = 2,
                             .num = 1,
                             .monsterId = {kSecondStageMonster},
                             .featureId = {Sample::Feature},
                             .propId = {Sample::Prop},
                             .posX = {7000},
                             .posZ = {23000}});
  }

  void FightUntilPaused() {
    // The bound stops a battle that never pauses from hanging the test; the checks that follow
    // then fail.
    for (int32_t i = 0; i < 3000 && !scene.runner()._pauseBattle; ++i) scene.Frames();
  }

  void EndMovie() { MainlandScriptSvc::OnBattleStageFinish(scene.battle()); }
};

TEST_F(RaidTest, PausesAfterAStageSettlesAndIsWonWithTheLast) {
  BattleObj& battle = Begin();
  FightUntilPaused();
  EXPECT_EQ(result(), BattleResultType::None);
  // Summoned during the pause to show that the change of stage removes it.
  const BattleHero& summon = scene.Summon(*battle.herosA[0]);
  const int32_t showFrame = battle._showFrame;
  const int32_t logicFrame = BattleObjExt::GetLogicFrame(battle);

  EndMovie();

  // The shown clock jumps by 330 frames while the logic clock stands still.
  EXPECT_EQ(battle._showFrame, showFrame + 330);
  EXPECT_EQ(BattleObjExt::GetLogicFrame(battle), logicFrame);
  EXPECT_EQ(summon.dieReason, HeroDieReason::SKillRemove);
  EXPECT_THAT(DescIdsOf(battle.herosB), ElementsAre(kSecondStageMonster));
  const BattleHero& hero = *battle.herosA[0];
  const LinePos entry = *BattleLinePosSvc::GetCreateLinePos(battle, BattleSide::SideA, hero.heroInfo->LineupPos);
  EXPECT_THAT(PosOf(hero), Pair(entry.PosX, entry.PosZ));
  EXPECT_FALSE(HeroStateSvc::IsInState(hero, HeroStateID::SystemNoAction));
  EXPECT_EQ(scene.Outputs<StageInitFinishOutput>(BattleIOType::StageInitFinish).at(0).nowStage, 2);

  FightUntilPaused();
  EXPECT_EQ(result(), BattleResultType::Success);
  // Two stages were fought but only one such output exists.
  EXPECT_THAT(scene.Outputs<BattleStageEndOutput>(BattleIOType::BattleStageEnd), SizeIs(1));
}

TEST_F(RaidTest, AnEffectWinBeatsOneStageAndItsSurvivorsAreCleared) {
  BattleObj& battle = Begin();
  battle.effectWin = true;
  FightUntilPaused();
  EXPECT_THAT(Living(battle.herosB), SizeIs(5));

  EndMovie();
  scene.Frames();
  EXPECT_THAT(DescIdsOf(battle.herosB), ElementsAre(kSecondStageMonster));
  // A further frame without a result shows that the effect win of stage one does not win stage two
  // as well.
  EXPECT_EQ(result(), BattleResultType::None);
}

TEST_F(RaidTest, SettlingCountsAgainstTheTimeLimit) {
  scene.stage.timeLimit = 10;
  Begin().effectWin = true;
  FightUntilPaused();
  // No frame runs after this call. The 330 frames it adds are 10.89 seconds at 33 ms each, which
  // alone passes the limit of 10.
  EndMovie();
  EXPECT_EQ(result(), BattleResultType::FailedTimeout);
}

TEST_F(RaidTest, AReportWithNoStageLeftClearsTheFieldAndPlacesNothing) {
  scene.stage.maxStage = 1;
  BattleObj& battle = Begin();
  EndMovie();
  EXPECT_THAT(Living(battle.herosB), IsEmpty());
  // The message carries the stage asked for, 2, and the maxStage of 1.
  EXPECT_THAT(scene.TakeErrors(), ElementsAre(HasSubstr("OnBattleEnterNextStage error stage 2 1")));
}

}  // namespace
}  // namespace Brask
