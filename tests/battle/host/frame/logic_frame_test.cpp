/*
 * Covers what one logic frame does: sub-steps from attack speed, freeze and pause, breakpoints,
 * death passes, the ageing of buffs and property changes, and the outputs that result. Some tests
 * run whole frames through the scene, while others call a single pass so that nothing else can
 * disturb the numbers. Times are easiest to follow in milliseconds: a frame is about 33, and buffs
 * age once every three frames by 100. The closing tests check the list helpers on their own.
 */
#include "battle/host/array_utils.h"
#include "battle/host/frame/battle_logic_update.h"
#include "battle/host/frame/battle_outputs.h"
#include "battle/host/frame/buff_update.h"
#include "battle/host/frame/death_passes.h"
#include "battle/host/record/hero_outputs.h"
#include "battle/host/record/replay_inputs.h"
#include "battle/world/map/game_app.h"
#include "battle/world/map/game_app_update.h"
#include "config/battle/prop_type_desc.h"
#include "tests/support/battle/scene.h"

namespace Brask {
namespace {

using namespace testing;

class FrameTest : public BattleTest {
 protected:
  // Computes the speed once and then asks five times, because the remainder carried from frame to
  // frame is what makes the counts uneven.
  std::vector<int32_t> SubStepsAt(int32_t rate) {
    auto& hero = scene.Hero({.props = {{CSPropIDType::AtkSpeedRate, rate}}});
    BattleLogicUpdate::UpdateAtkSpeedInfo(hero);
    std::vector<int32_t> steps(5);
    for (int32_t& count : steps) count = BattleLogicUpdate::CalcHeroLogicUpdateFrameAfterModify(hero);
    return steps;
  }

  // Frames in which only the creature's buffs age.
  void Tick(BattleHero& hero, int32_t frames) {
    for (int32_t i = 0; i < frames; ++i) {
      GameAppUpdate::UpdateBegin(*scene.battle()._game);
      BattleSpellBuffUpdate::UpdateBuff(scene.battle(), hero);
    }
  }
};

TEST_F(FrameTest, AttackSpeedBuysSubSteps) {
  EXPECT_THAT(SubStepsAt(0), ElementsAre(0, 1, 1, 1, 1));
  // Each running total is the largest whole number below frames times speed. At 1.5 the products
  // 1.5, 3, 4.5, 6 and 7.5 give totals of 1, 2, 4, 5 and 7; at speed 1 they give 0, 1, 2, 3 and 4,
  // hence the empty first frame above.
  EXPECT_THAT(SubStepsAt(500), ElementsAre(1, 1, 2, 1, 2));
}

TEST_F(FrameTest, AttackSpeedIsClampedAndItsValueIsNotScaled) {
  scene.params.atkSpeedAdd = 50;
  // The rate is held between -800 and 1500. The value matters only where it falls below minus
  // atkSpeedAdd: -51 turns 10 into 61, while -50 just meets the bound and leaves 10. It is added
  // as it is, without scaling.
  for (const auto& [rate, value, expected] :
       {std::tuple{0, 100, 0}, {-900, 0, -800}, {2000, 0, 1500}, {10, -51, 61}, {10, -50, 10}}) {
    auto& hero = scene.Hero({.props = {{CSPropIDType::AtkSpeedRate, rate}, {CSPropIDType::AtkSpeedValue, value}}});
    EXPECT_EQ(BattleLogicUpdate::CalValidAtkSpeedModifyRate(hero), expected) << rate << " " << value;
  }
}

TEST_F(FrameTest, FreezeStopsShownTimeAndCreaturesResumeAFrameAfterIt) {
  auto& hero = scene.Hero();
  // Three frames of 33 make up 99, so the freeze ends in the third. That frame counts as shown and
  // sends the resume output, but creatures start moving only in the fourth.
  scene.battle()._playerHeroCastSuperSpellFreezeOtherResumeTime = 99;

  scene.Frames(3);
  EXPECT_EQ(scene.battle()._showFrame, 1);
  EXPECT_EQ(hero.updateLogicTime, 0);
  EXPECT_THAT(scene.OutputCodes(), ElementsAre(BattleIOType::SuperSpellFreezeOtherResume));

  scene.Frames(1);
  EXPECT_EQ(hero.updateLogicTime, 33000);
}

TEST_F(FrameTest, PauseLeavesEarlierCreaturesAndTheDeadToTheNextFrame) {
  auto& first = scene.Hero();
  auto& last = scene.Hero();
  scene.Monster().SetDead(HeroDieReason::None);
  // The hook sets the pause while the frame is running. Creatures are updated from the newest to
  // the oldest, so the last hero has had his turn and the first has not. The dead monster also
  // stays queued, because the death passes are left for later.
  scene.script._OnUpdate = [](BattleObj& battle) { battle._scriptBattle->_pauseBattle = true; };

  scene.Frames(1);

  EXPECT_EQ(last.updateLogicTime, 33000);
  EXPECT_EQ(first.updateLogicTime, 0);
  EXPECT_THAT(scene.battle().deadHeros, SizeIs(1));
}

TEST_F(FrameTest, BreakpointsComeAtTheirIntervalExceptInAReplay) {
  scene.record.BreakpointTime = 4;
  scene.Frames(9);
  scene.battle()._isReplay = true;
  // These frames pass number 12, where the next breakpoint would be due, and nothing is sent in a
  // replay.
  scene.Frames(4);

  EXPECT_THAT(scene.Outputs<BattleBreakpointOutput>(BattleIOType::BattleBreakpointOutput),
              ElementsAre(testing::Field(&BattleBreakpointOutput::currentFrame, 4),
                          testing::Field(&BattleBreakpointOutput::currentFrame, 8)));
}

TEST_F(FrameTest, TheDeadLeaveTheWorkingListsAndEndTheirDuel) {
  scene.stage.passConditionType = 5;
  auto& boss = scene.Monster();
  auto& pet = scene.Summon(boss);
  // The summon has to exist first, as the condition names its DescId. Its death then sets
  // effectWin.
  scene.stage.passConditionParam = pet.DescId;
  BattleObj& battle = scene.battle();
  battle.DuelHero.Add(pet.objId);
  pet.SetDead(HeroDieReason::None);

  BattleLogicUpdate::RunDeathPasses(battle);

  EXPECT_THAT(IdsOf(battle.creatures), ElementsAre(boss.objId));
  EXPECT_THAT(IdsOf(battle.herosB), ElementsAre(boss.objId));
  // The full list keeps the dead creature, so it can still be found by id after it has left the
  // working lists.
  EXPECT_THAT(battle.allCreatures, SizeIs(2));
  EXPECT_THAT(boss.summons, IsEmpty());
  EXPECT_TRUE(battle.deadHeros.empty() && battle.DuelHero.empty() && battle.effectWin);
  EXPECT_THAT(scene.OutputCodes(), Contains(BattleIOType::HeroDie).Times(1));
}

TEST_F(FrameTest, BuffsAgeEveryThirdFrameAndArePurgedInTheSameTick) {
  auto& hero = scene.Hero();
  // The returned handle keeps the buff object alive after it is purged, so that needRemove can
  // still be read.
  const auto brief = scene.Buff(hero, {.duration = 100});
  const auto longer = scene.Buff(hero, {.duration = 250});

  Tick(hero, 2);
  EXPECT_EQ(longer->remainTime, 250);
  // The third frame takes off 100 at once: 250 becomes 150, and the shorter buff reaches 0 and
  // leaves the list in that same tick.
  Tick(hero, 1);
  EXPECT_EQ(longer->remainTime, 150);
  EXPECT_TRUE(brief->needRemove);
  EXPECT_THAT(hero.buffList, SizeIs(1));
}

TEST_F(FrameTest, TimeSpentUnderAHighFrequencyBuffIsAppliedTwice) {
  auto& hero = scene.Hero();
  const auto slow = scene.Buff(hero, {.duration = 5000});
  // An interval of 50 is shorter than the usual step of 100, which makes this a high-frequency
  // buff for as long as it lives.
  scene.Buff(hero, {.duration = 600, .interval = 50});

  Tick(hero, 18);
  EXPECT_EQ(slow->remainTime, 5000 - 600);
  // Eighteen frames were six steps of 100, or 600. With the short buff gone, the nineteenth frame
  // brings the time gathered to 633, and that sum is taken off on top of the 600.
  Tick(hero, 1);
  EXPECT_EQ(slow->remainTime, 5000 - 600 - 633);
}

TEST_F(FrameTest, AnIntervalFiresOncePerTickCarriesItsOvershootAndSparesTheDead) {
  SpellBuffDesc row{.duration = BattleBuff::Endless, .interval = 300};
  row.totalActiveEvent = ToInt(BuffEffectEvent::Interval);
  const NewSpellEffectDesc idle = Effect(EffectType::AddBuff, {0, 0, 0, 0, -1});
  auto& living = scene.Hero();
  auto& dead = scene.Hero();
  dead.SetDead(HeroDieReason::None);

  // Both heroes get the same buff, to show that on a dead one the countdown runs on while the
  // effect does not.
  for (BattleHero* hero : {&living, &dead}) {
    const auto buff = scene.Buff(*hero, row, {idle});
    buff->intervalLeftTime = 300;
    buff->reduceCD = 100;
    // Counting starts here, so any run made while the buff was being added is left out.
    const int32_t runs = buff->execCount;

    // Ticks of 100 ms: 300 runs out on the third, and 300 - 100 then on every second.
    std::vector<std::pair<int32_t, int32_t>> seen;
    for (int32_t tick = 0; tick < 5; ++tick) {
      Tick(*hero, 3);
      seen.emplace_back(buff->intervalLeftTime, buff->execCount - runs);
    }
    const int32_t fired = hero == &living ? 1 : 0;
    EXPECT_THAT(seen,
                ElementsAre(Pair(200, 0), Pair(100, 0), Pair(200, fired), Pair(100, fired), Pair(200, 2 * fired)));
    // An endless buff keeps its marker value; ageing must not subtract from it, or it would run
    // out.
    EXPECT_EQ(buff->remainTime, BattleBuff::Endless);
  }
}

TEST_F(FrameTest, ExpiredPropertyChangeIsTakenBackWithItsBuff) {
  auto& hero = scene.Hero({.props = {{CSPropIDType::AtkSpeedRate, 120}}});
  const auto rule = MakeShared<HeroPropChgData>();
  rule->targetPropId = ToInt(CSPropIDType::AtkSpeedRate);
  rule->showBuffId = scene.Buff(hero, {})->DescId;
  // The rule records the 120 that was added and lasts two steps of 100. After six frames it
  // subtracts the 120 again and also removes the buff named by showBuffId.
  rule->chgPropList.push_back(MakeShared<HeroPropChgNode>(HeroPropChgNode{.targetPropChgVal = 120, .remainTime = 200}));
  hero.heroPropChgList.push_back(rule);

  Tick(hero, 3);
  EXPECT_THAT(BuffsOf(hero), SizeIs(1));
  Tick(hero, 3);
  EXPECT_EQ(PropOf(hero, CSPropIDType::AtkSpeedRate), 0);
  EXPECT_THAT(BuffsOf(hero), IsEmpty());
}

TEST_F(FrameTest, HeadIconsWaitWhileOutputsAreOff) {
  auto& hero = scene.Hero();
  hero.propIconData = {.needNotify = true, .atkUpBuffList = {{1, 1}}, .defDownBuffList = {{2, 1}}};
  // While outputs are off, needNotify stays set and nothing is lost. The first pass with outputs
  // on sends the icons and clears it, so the third pass sends nothing.
  for (const bool on : {false, true, true}) {
    BattleSwitches::needJsonOutput = on;
    BattleObjExt::NotifyHeroHeadIcon(scene.battle(), hero);
  }
  EXPECT_THAT(scene.Outputs<HeroPropIconOutput>(BattleIOType::HeroPropIconList),
              ElementsAre(testing::Field(&HeroPropIconOutput::iconList, ElementsAre(1, 12))));
}

TEST_F(FrameTest, PropertyTipNeedsAChangeAndARow) {
  AddRow(PropTipTypeDesc{.PropID = ToInt(CSPropIDType::Atk), .TipType = 7});
  // A change of 0 is dropped, and so is the Hp change, which has no row. Only the fall of 5 gets
  // through, with the TipType of its row and false for its direction.
  BattleObjExt::NotifyPropChangeOutput(scene.battle(), 1, CSPropIDType::Atk, 0);
  BattleObjExt::NotifyPropChangeOutput(scene.battle(), 1, CSPropIDType::Hp, 5);
  BattleObjExt::NotifyPropChangeOutput(scene.battle(), 1, CSPropIDType::Atk, -5);

  EXPECT_THAT(scene.Outputs<HeroPropChangeOutput>(BattleIOType::HeroPropChangeOutput),
              ElementsAre(testing::Field(&HeroPropChangeOutput::changeList, ElementsAre(FieldsAre(false, 7)))));
}

TEST(ArrayUtilsTest, AnIndexOutsideTheListGivesTheDefaultAndWritesNothing) {
  std::vector<int64_t> list{7, 8};
  for (const int32_t index : {-1, 2, INT32_MIN}) {
    EXPECT_EQ(ArrayUtils::GetValueOrDefault(list, index, int64_t{5}), 5) << index;
    // Writes outside the list are ignored rather than growing it, so index 0 is the only place
    // changed in the end.
    ArrayUtils::SetArrIndexValue(list, index, int64_t{9});
  }
  EXPECT_EQ(ArrayUtils::GetValueOrDefault(list, 1, int64_t{5}), 8);
  ArrayUtils::SetArrIndexValue(list, 0, int64_t{9});
  EXPECT_THAT(list, ElementsAre(9, 8));
}

TEST_F(FrameTest, ShuffleDrawsOverAllRemainingPlaces) {
  for (const int32_t draw : {0, 1}) {
    std::vector list{0, 1};
    // Two elements need a single draw out of 2, as the last remaining place has no choice. The
    // draw picks which element goes to the back: 0 swaps the two and 1 leaves them, so an element
    // may also stay where it is.
    scene.RigNextDraw(2, draw);
    ArrayUtils::Shuffle(list, scene.battle());
    EXPECT_EQ(list.back(), draw);
    EXPECT_EQ(scene.TakeDraws(), 1);
  }
}

}  // namespace
}  // namespace Brask
