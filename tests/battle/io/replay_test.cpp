/*
 * Plays a battle while its inputs are recorded, runs it again from that record and compares the
 * outcomes as text. The rerun goes either through RerunBattle in one call or through the runner's
 * own loop after InitReplayInput. The last two tests hand single recorded inputs to two handlers
 * that treat them differently: HandleBattleServerAutoInput applies a resume, HandleReplayInput
 * leaves the pause alone.
 */
#include "battle/io/input/replay.h"

#include "battle/host/battle_obj_ext.h"
#include "battle/host/record/statistics_records.h"
#include "core/base/error.h"
#include "core/record/json_format.h"
#include "tests/battle/io/io_test.h"

namespace Brask {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using IO = BattleIOType;

class ReplayTest : public IoTest {
 protected:
  static constexpr int32_t kMaxFrames = 3000;

  // The sample heroes get a manual spell that needs no energy.
  ReplayTest() {
    SpellDesc row = ManualRow(200);
    row.cd = 4000;
    spellId = AddSpellRow(row, {Effect(EffectType::Damage, {0, 0, 1500})}).id;
    // Has to be in the record before SetUp builds the battle from it.
    scene.record.InitHerosAddSpellA = {{spellId, 1}};
  }

  BattleObj& Start() {
    BattleObj& battle = scene.SetUp();
    scene.Start();
    return battle;
  }

  std::vector<CSBattleJsonInput> Play() {
    BattleObj& battle = Start();
    scene.Frames(60);
    const uint32_t caster = battle.herosA[1]->objId;
    Send(IO::HeroCastSpellSelectTest, HeroCastSpellSelectTestInput{caster, spellId});
    Send(IO::HeroCastSpell, HeroCastSpellInput{caster, spellId});
    // The select test paused the battle, so it has to be resumed before the frames that follow.
    Send(IO::ResumePauseBattle, ResumePauseBattleInput{caster});
    scene.Frames(40);
    Send(IO::SetAutoFight, SetAutoFightInput{.bAuto = true});
    EXPECT_TRUE(scene.RunToEnd(kMaxFrames));
    EXPECT_EQ(battle.heroStatsMap.at(caster)->Hero.ManualCastCount, 1);
    return battle.battleInput;
  }

  // A battle that is run again records nothing, and so counts no inputs.
  std::string Outcome() {
    // A copy, so clearing fields leaves the battle's own statistics alone. CPU time differs
    // between runs and would spoil the comparison.
    BattleStatistics stats = *scene.battle().battleStats;
    stats.TotalCpuTime = 0;
    stats.RealInputCount = 0;
    return JsonSerialize::Serialize(stats);
  }

  int32_t spellId = 0;
};

TEST_F(ReplayTest, ARerunWithOutputsOffEndsAsTheBattleWasPlayed) {
  const auto inputs = Play();
  const std::string played = Outcome();
  ASSERT_THAT(Column(inputs, &CSBattleJsonInput::Type), ElementsAre(4, 2, 5, 1));

  BattleSwitches::needJsonOutput = false;
  Start();
  EXPECT_TRUE(BattleIOSvc::RerunBattle(scene.runner(), inputs, kMaxFrames));
  EXPECT_EQ(Outcome(), played);

  Start();
  // Replays the switch to automatic alone. The outcome must differ, which shows that the
  // comparison notices a missing cast.
  BattleIOSvc::RerunBattle(scene.runner(), std::span(inputs).last(1), kMaxFrames);
  EXPECT_NE(Outcome(), played);
}

TEST_F(ReplayTest, AReplayThatIsSentItsResumesEndsAsTheBattleWasPlayed) {
  const auto inputs = Play();
  const std::string played = Outcome();

  BattleObj& battle = scene.SetUp();
  AIScriptBattle& runner = scene.runner();
  // Goes in after SetUp and before the scene starts, a gap that the fixture's own Start() does not
  // offer.
  runner.InitReplayInput(inputs);
  scene.Start();
  int32_t requests = 0;
  while (!BattleObjExt::IsBattleFinished(battle) && requests < kMaxFrames) {
    runner.Update();
    // The pause is lifted from outside by an input; frames advance only while the battle is not
    // paused.
    if (runner._pauseBattle) {
      Send(IO::ResumePauseBattle, ResumePauseBattleInput{});
    } else {
      runner.UpdateOneFrame(requests);
    }
  }

  EXPECT_EQ(Outcome(), played);
  // A replay records nothing, not even the resumes sent above, and it refuses a new
  // automatic-fight input.
  EXPECT_TRUE(battle.battleInput.empty());
  EXPECT_FALSE(BattleIOSvc::CheckInput(&battle, IO::SetAutoFight));
}

TEST_F(ReplayTest, ShortAndUnknownInputsApplyNothing) {
  BattleObj& battle = scene.battle();
  scene.runner()._pauseBattle = true;
  // A recorded cast has six parameters; this one has five.
  const CSBattleJsonInput shortCast{.Type = 2, .Params = {1, 2, 3, 4, 5}};

  for (const auto& input : {shortCast, {.Type = 4}, {.Type = 5}}) {
    EXPECT_THROW(BattleIOSvc::HandleBattleServerAutoInput(battle, input), IndexError);
  }
  // This handler logs the short cast and answers 0 instead of throwing, and it accepts the resume
  // without effect. Type 7, GM, cannot be replayed and gives -1.
  EXPECT_EQ(BattleIOSvc::HandleReplayInput(battle, shortCast), 0);
  EXPECT_EQ(BattleIOSvc::HandleReplayInput(battle, {.Type = 5, .Params = {1, 0}}), 0);
  EXPECT_EQ(BattleIOSvc::HandleReplayInput(battle, {.Type = 7}), -1);
  EXPECT_TRUE(scene.runner()._pauseBattle);
  EXPECT_FALSE(BattleIOSvc::RerunBattle(scene.runner(), std::vector{shortCast}, 2));

  EXPECT_THAT(scene.TakeErrors(), ElementsAre("BattleIOSvc.HandleReplayInput HeroCastSpell params count:5 error",
                                              HasSubstr("invalid opType GM"), HasSubstr("params count:5")));
}

TEST_F(ReplayTest, RecordedSwitchesAndSkipsChooseTheAutomaticFighters) {
  auto& hero = scene.Hero();
  BattleObj& battle = scene.battle();

  // The leading 1 is the switch and -3 is not taken as a hero id, so 4 is left.
  BattleIOSvc::HandleReplayInput(battle, {.Type = 1, .Params = {1, -3, 4}});
  EXPECT_THAT(battle.autoFightHeroes, ElementsAre(4));

  scene.runner()._pauseBattle = true;
  BattleIOSvc::HandleBattleServerAutoInput(battle, {.Type = 5, .Params = {7, 0}});
  EXPECT_FALSE(scene.runner()._pauseBattle);

  // Set again, as the resume has just cleared it. The recorded skip must put the hero on
  // automatic, mark the battle as skipped and lift the pause.
  scene.runner()._pauseBattle = true;
  BattleIOSvc::HandleBattleServerAutoInput(battle, {.Type = 30});
  EXPECT_THAT(battle.autoFightHeroes, ElementsAre(hero.objId));
  EXPECT_TRUE(battle._skipBattle);
  EXPECT_FALSE(scene.runner()._pauseBattle);
}

}  // namespace
}  // namespace Brask
