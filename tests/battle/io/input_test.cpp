/*
 * Sends view inputs through HandleBattleInput and follows each to its answer, its effect and its
 * record. A select test picks a target and pauses the battle, a cast then uses that target, and a
 * resume lifts the pause. Tests and casts are recorded twice: battleFullInput takes them as sent,
 * while battleInput keeps a reduced list in which tests of one caster and frame are merged and
 * refused tests are missing. RealInputCount follows the reduced list, but goes on past its limit.
 */
#include "battle/host/record/flow_outputs.h"
#include "battle/host/record/spell_outputs.h"
#include "battle/host/record/statistics_records.h"
#include "battle/io/input/manual_cast.h"
#include "battle/io/input/recording.h"
#include "tests/battle/io/io_test.h"

namespace Brask {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::StartsWith;
using IO = BattleIOType;

class InputTest : public IoTest {
 protected:
  void Preview(const BattleHero& caster, int32_t spellId, CastSpellTarget target = {}) {
    Send(IO::HeroCastSpellSelectTest, HeroCastSpellSelectTestInput{caster.objId, spellId, 9, target});
  }
  void Cast(const BattleHero& caster, int32_t spellId, CastSpellTarget target = {}) {
    Send(IO::HeroCastSpell, HeroCastSpellInput{caster.objId, spellId, 9, target});
  }
  // Among the codes seen here, 4 is a select test, 2 a cast and 33 a cancel.
  std::vector<int32_t> KeptTypes() { return Column(scene.battle().battleInput, &CSBattleJsonInput::Type); }
};

TEST_F(InputTest, TestsOfOneFrameMergeAndTheCastTakesTheTestedTarget) {
  auto& mage = scene.Hero();
  auto& left = scene.Monster({.x = 2000});
  auto& right = scene.Monster({.x = 9000});
  const int32_t spell = scene.Spell(mage, ManualRow()).DescId;
  scene.Frames(3);
  scene.ClearOutputs();

  Preview(mage, spell, {.posX = 2000, .posZ = 23000});
  EXPECT_THAT(scene.OutputCodes(), ElementsAre(IO::CastSpellSelectTestResult, IO::SuperSpellTimeFreeze));
  EXPECT_EQ(mage.successTestTargetObjId, left.objId);
  EXPECT_EQ(LastOutput<CastSpellSelectTestResultOutput>(IO::CastSpellSelectTestResult).spellLv, 1);
  Preview(mage, spell, {.posX = 1000, .posZ = 23000});
  Preview(mage, spell, {.posX = 8000, .posZ = 23000});
  // Names left, but the last test, at x 8000, had chosen right, and the tested target wins.
  Cast(mage, spell, {.heroId = left.objId});

  const BattleObj& battle = scene.battle();
  EXPECT_EQ(mage.spellCastingInst._castParam->selectTarget, &right);
  EXPECT_EQ(mage.fightInfo->Hero.ManualCastCount, 1);
  // Three tests of one frame became one entry with the last position, 8000; the cast stays as
  // sent, with left's id. That makes two kept inputs against four in the full list.
  ASSERT_THAT(KeptTypes(), ElementsAre(4, 2));
  EXPECT_EQ(battle.battleInput[0].Frame, 3);
  EXPECT_THAT(battle.battleInput[0].Params, ElementsAre(mage.objId, spell, 9, 0, 8000, 23000));
  EXPECT_THAT(battle.battleInput[1].Params, ElementsAre(mage.objId, spell, 9, left.objId, 0, 0));
  EXPECT_EQ(battle.battleFullInput.size(), 4U);
  EXPECT_EQ(battle.battleStats->RealInputCount, 2);

  // The cast does not lift the pause; the resume input does, and the view is told.
  EXPECT_TRUE(scene.runner()._pauseBattle);
  Send(IO::ResumePauseBattle, ResumePauseBattleInput{.casterId = mage.objId});
  EXPECT_FALSE(scene.runner()._pauseBattle);
  EXPECT_EQ(scene.OutputCodes().back(), IO::SuperSpellTimeResume);
}

TEST_F(InputTest, RefusalsAreAnsweredAndOnlyCastsAreKept) {
  auto& mage = scene.Hero();
  auto& enemy = scene.Monster();
  const int32_t plain = scene.Spell(mage).DescId;
  auto& cooling = scene.Spell(mage, ManualRow());
  cooling.cd = 5000;
  // Compared at the end, since refusals must leave the global log level as it was.
  const int32_t logLevel = BattleSwitches::_logLevel;

  const struct {
    const BattleHero& caster;
    int32_t spellId;
    const char* reason;
  } cases[] = {{scene.Bystander(), plain, "no valid caster"},
               {enemy, plain, "invalid side 2"},
               {mage, 5, "desc 5 no spell"},
               {mage, plain, "no manual active spell"},
               {mage, cooling.DescId, "CheckCastSpellAction failed"}};
  // Each case is sent as a test and as a cast, and both must be answered with -1. The cast is
  // recorded even when refused, the test is not: five kept entries out of ten.
  for (const auto& refused : cases) {
    scene.ClearOutputs();
    Preview(refused.caster, refused.spellId);
    Cast(refused.caster, refused.spellId);
    EXPECT_THAT(
        scene.TakeErrors(),
        ElementsAre(AllOf(StartsWith("BattleIOSvc.HandleHeroCastSpellSelectTest battle "), HasSubstr(refused.reason)),
                    AllOf(StartsWith("BattleIOSvc.HandleHeroCastSpell battle "), HasSubstr(refused.reason))));
    EXPECT_EQ(LastOutput<CastSpellSelectTestResultOutput>(IO::CastSpellSelectTestResult).ret, -1);
    EXPECT_EQ(LastOutput<CastSpellResultOutput>(IO::CastSpellResult).ret, -1);
  }

  EXPECT_THAT(KeptTypes(), ElementsAre(2, 2, 2, 2, 2));
  EXPECT_EQ(scene.battle().battleFullInput.size(), 10U);
  EXPECT_FALSE(scene.runner()._pauseBattle);
  EXPECT_EQ(BattleSwitches::_logLevel, logLevel);
}

TEST_F(InputTest, ATestWithoutCandidatesGetsNoAnswer) {
  auto& mage = scene.Hero();
  const int32_t spell = scene.Spell(mage, ManualRow()).DescId;
  scene.ClearOutputs();

  // No monster stands on the other side, so no target is found. Unlike a refusal, this logs an
  // error but sends the view nothing.
  Preview(mage, spell);

  EXPECT_THAT(scene.TakeErrors(), ElementsAre(HasSubstr("auto select cast target failed")));
  EXPECT_THAT(scene.OutputCodes(), IsEmpty());
}

TEST_F(InputTest, TheFreezeEndsWithTheLastCancellation) {
  auto& quick = scene.Hero();
  auto& slow = scene.Hero();
  scene.Monster();
  Preview(quick, scene.Spell(quick, ManualRow(5000)).DescId);
  Preview(slow, scene.Spell(slow, ManualRow(8000)).DescId);
  // A reference, so it follows the cancels below: 8000 is the longer of the two freezes, 5000 is
  // what remains after slow cancels, and 0 means none is left.
  const int32_t& freezeEnd = scene.battle()._playerHeroCastSuperSpellFreezeOtherResumeTime;
  EXPECT_EQ(freezeEnd, 8000);
  scene.ClearOutputs();

  Send(IO::CancelCastSpell, CancelCastSpellInput{slow.objId});
  EXPECT_EQ(freezeEnd, 5000);
  EXPECT_THAT(scene.OutputCodes(), IsEmpty());

  Send(IO::CancelCastSpell, CancelCastSpellInput{quick.objId});
  EXPECT_EQ(freezeEnd, 0);
  EXPECT_THAT(scene.OutputCodes(), ElementsAre(IO::SuperSpellFreezeOtherResume));
  // Cancelling ends the freeze but not the pause. The two tests share a frame and still keep an
  // entry each, as their casters differ.
  EXPECT_TRUE(scene.runner()._pauseBattle);
  EXPECT_THAT(KeptTypes(), ElementsAre(4, 4, 33, 33));
}

TEST_F(InputTest, AutomaticFightIsRecordedAsSent) {
  auto& hero = scene.Hero();
  BattleObj& battle = scene.battle();

  Send(IO::SetAutoFight, SetAutoFightInput{.bAuto = true});
  EXPECT_THAT(LastOutput<SetAutoFightOutput>(IO::SetAutoFightOut).autoHeroList, ElementsAre(hero.objId));
  Send(IO::SetAutoFight, SetAutoFightInput{.autoHeroList = {0, 1, 2, 3, 4, 5, 6, 7, 8}});
  EXPECT_TRUE(LastOutput<SetAutoFightOutput>(IO::SetAutoFightOut).bAuto);
  scene.runner()._startBattle = false;
  Send(IO::SetAutoFight, SetAutoFightInput{});

  // The first record holds the bare switch, not the hero it was turned into. The second ends at 7,
  // so the last number sent, 8, is dropped. The third input adds no record, because _startBattle
  // was off.
  EXPECT_THAT(Column(battle.battleInput, &CSBattleJsonInput::Params),
              ElementsAre(ElementsAre(1), ElementsAre(0, 1, 2, 3, 4, 5, 6, 7)));
}

TEST_F(InputTest, InputsBeyondTheLimitAreCountedAndPaged) {
  // One more than battleInput holds. The counter goes on to 1025, and the full list is sent in
  // pages numbered from 1: 1024 entries, then the remaining one.
  for (int32_t i = 0; i < 1025; ++i) BattleIOSvc::SaveSkipBattleInput(scene.battle());
  Send(IO::GetBattleFullOpInput);

  EXPECT_EQ(scene.battle().battleInput.size(), 1024U);
  EXPECT_EQ(scene.battle().battleStats->RealInputCount, 1025);
  const auto pages = scene.Outputs<GetBattleFullOpOutput>(IO::GetBattleFullOpOutput);
  ASSERT_THAT(Column(pages, &GetBattleFullOpOutput::index), ElementsAre(1, 2));
  EXPECT_EQ(pages[0].battleInput.size(), 1024U);
  EXPECT_EQ(pages[1].battleInput.size(), 1U);
  EXPECT_EQ(pages[1].totalCount, 1025);
}

TEST_F(InputTest, InputsWithoutABattleAreIgnored) {
  AIScriptBattle runner;
  // These codes need a battle and fail without one. Those in the second loop return 0 and log
  // nothing, as the exact error list after it shows.
  for (const int32_t code : {2, 4, 5, 27, 32, 33, 34, 1117}) {
    EXPECT_EQ(BattleIOSvc::HandleBattleInput(runner, nullptr, IO{code}, {}), -1);
    EXPECT_THAT(scene.TakeErrors(), ElementsAre(HasSubstr("no battle"))) << code;
  }
  for (const int32_t code : {1, 14, 1120, 1128}) {
    EXPECT_EQ(BattleIOSvc::HandleBattleInput(runner, nullptr, IO{code}, {}), 0);
  }
  EXPECT_EQ(BattleIOSvc::HandleBattleInput(runner, nullptr, IO::SkipBattle, {}), -1);
  EXPECT_THAT(scene.TakeErrors(), ElementsAre("BattleIOSvc.HandleBattleInput battle 0 invalid opType SkipBattle"));
  EXPECT_FALSE(runner._pauseBattle);
  EXPECT_THAT(runner._viewEvents, IsEmpty());
}

TEST_F(InputTest, ASimulatorSkipGivesUpAtTwiceTheTimeLimit) {
  // A lone hero has nobody to fight, so the battle does not end by itself. Giving up still sends a
  // BattleEnd, here with Result 3.
  scene.Hero();

  Send(IO::SimulatorSkipBattle);

  EXPECT_THAT(scene.TakeErrors(), ElementsAre(HasSubstr("too long 5454 5454")));
  EXPECT_EQ(LastOutput<BattleEndOutput>(IO::BattleEnd).battleStats.Result, 3);
  EXPECT_THAT(KeptTypes(), IsEmpty());
}

}  // namespace
}  // namespace Brask
