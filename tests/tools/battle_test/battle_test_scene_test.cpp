/*
 * Drives the battle test scene as a user would, with keys, pointer and frames, and checks the
 * battle's state, the scene's objects and the lines of the event display. Key 1 comes first and
 * sets the battle up, and key 2 follows it wherever a test lets the battle run. Later tests skip
 * the keys and feed single records or a whole pass of events to the display. Display lines come
 * from the engine's info log, while battle errors go to `log`, so the two are checked apart.
 */
#include "tools/battle_test/battle_test_scene.h"

#include "battle/host/machine/ai_machine.h"
#include "battle/host/record/buff_outputs.h"
#include "battle/host/record/flow_outputs.h"
#include "battle/host/record/hero_outputs.h"
#include "battle/host/record/hurt_data.h"
#include "battle/host/record/spell_outputs.h"
#include "battle/world/map/game_app.h"
#include "battle/world/scene/grid_map_scene_component.h"
#include "core/base/error.h"
#include "core/record/json_format.h"
#include "core/record/serialize.h"
#include "platform/scene/scene.h"
#include "platform/system/application.h"
#include "platform/system/input.h"
#include "platform/ui/text.h"
#include "tests/support/battle/battle_rows.h"
#include "tests/support/log_capture.h"
#include "tests/support/platform/engine_test.h"
#include "tests/support/sample/sample_test.h"
#include "tools/battle_test/event_display.h"
#include "tools/battle_test/game_controller.h"
#include "tools/battle_test/game_scene_root.h"
#include "tools/battle_test/view_event_process.h"

namespace Brask {
namespace {

using namespace testing;
using Engine::Vec3;

class BattleTestSceneTest : public EngineTest {
 protected:
  BattleTestSceneTest() {
    ResetBattleProcess();
    Engine::Application().packagedAssetsPath = SampleFolder().string();
    BuildBattleTestScene();
  }
  ~BattleTestSceneTest() override {
    // The scene goes first, while the battle state that it uses still exists.
    engine.reset();
    ResetBattleProcess();
  }

  // In frames without time, so that only the keys act.
  void Type(std::string_view keys) {
    for (const char key : keys) {
      Engine::Input().Tap(Engine::Key{key});
      StepFrames(2, 0);
    }
  }

  // The display's lines, without their times.
  std::vector<std::string> TakeLines() {
    std::vector<std::string> lines;
    for (const std::string& line : TakeLog(Engine::LogLevel::Info)) {
      // The prefix "[12:34:56.789] " is 15 characters long. Info lines without it are dropped,
      // though they are taken from the log as well.
      if (Value(line, ContainsRegex(R"(^\[[0-9]{2}:[0-9]{2}:[0-9]{2}\.[0-9]{3}\] )"))) lines.push_back(line.substr(15));
    }
    return lines;
  }

  // Sends the record through the same JSON form that a battle's output has. Lines still waiting
  // from earlier steps would be returned too.
  std::vector<std::string> Show(int32_t code, const auto& record) {
    JsonIOEventProcessMgr::ProcessJsonIO(code, SerializeObj::Serialize(record));
    return TakeLines();
  }

  // Needs a machine, which does not exist after a refused start.
  static int32_t LogicFrame() { return GameSceneRoot::AIMachine()->GetGameApp()->GetLogicFrame(); }
  // The handle turns false once its object is destroyed, which is how the tests see a hero vanish.
  static Engine::Handle<Engine::SceneObject> Hero(uint32_t id) { return TestBattleGOMgr::Instance().GetUnit(id); }

  LogCapture log;
};

TEST_F(BattleTestSceneTest, HeroesOfARealBattleAppearMoveAndVanish) {
  Type("12");
  const auto hero = Hero(1);
  ASSERT_TRUE(hero);
  // A copy of the position, needed both for the distance moved and for the check after the
  // restart.
  const Vec3 start = hero->transform().position();
  const auto monster = Hero(2);
  ASSERT_TRUE(monster);

  // 1800 frames of 1/30 second are one minute of engine time, within which the battle must end.
  StepFrames(1800, 1.0f / 30);

  EXPECT_THAT(TakeLines(), IsSupersetOf<Matcher<std::string>>(
                               {StartsWith("hero 1 desc 157"), "hero 2 die", "battle end, result 1"}));
  EXPECT_GT(glm::distance(hero->transform().position(), start), 1);
  EXPECT_FALSE(monster);
  EXPECT_THAT(log.Errors(), IsEmpty());

  // Taken before the restart, so the last check shows that the scene component still holds this
  // same grid after the second key 1.
  const auto grid = GameSceneRoot::AIMachine()->GetGameGridMap();
  Type("1");
  EXPECT_FALSE(hero);
  EXPECT_THAT(Hero(1)->transform().position(), IsCloseTo(start));
  EXPECT_EQ(Engine::FindComponent<GridMapSceneComponent>()->grid.get(), grid.get());
}

TEST_F(BattleTestSceneTest, TheClockCountsInSinglePrecision) {
  Type("12");
  StepFrames(60);
  // Exact counts: 60 steps make 30 logic frames, and a single step of 0.1 seconds adds two.
  // Summing the time in another precision may move a frame across its boundary and change them.
  EXPECT_EQ(LogicFrame(), 30);
  Step(0.1f);
  EXPECT_EQ(LogicFrame(), 32);
  // A frame without time leaves the battle at 32, and the label is read after it.
  Step(0);
  EXPECT_EQ(Engine::FindComponent<Engine::PlainText>()->text, "32");
}

TEST_F(BattleTestSceneTest, SpeedKeysScalePauseAndSingleStep) {
  Type("=z2");
  EXPECT_EQ(GameSceneRoot::Controller()->GameSpeed, 0) << "only key 1 counts at first";

  // The two errors trace the speed: the first = leads to 3 and the second asks for 4, which is
  // refused. The next two - lead down to 1, and of the last two one reaches 0 and the other asks
  // for -1.
  Type("12 ==");
  Step(0.04f);
  EXPECT_EQ(LogicFrame(), 2);
  Type("--");
  Step(0.07f);
  EXPECT_EQ(LogicFrame(), 3);
  Type("--");
  // At speed 0 even five seconds add nothing. Each of the two spaces then advances one logic
  // frame, from 3 to 5.
  Step(5);
  Type("  ");
  EXPECT_EQ(LogicFrame(), 5);
  EXPECT_THAT(log.Errors(), ElementsAre("GameController.SetGameSpeed 4 invalid, range need 0 - 3",
                                        "GameController.SetGameSpeed -1 invalid, range need 0 - 3"));
}

TEST_F(BattleTestSceneTest, CommandKeysReachTheBattle) {
  Type("12");
  StepFrames(120);
  // Drops the lines so far, so that the next check sees only what key 3 causes.
  TakeLines();
  Engine::Input().MovePointer({5, 5});  // Beside the ground.
  Type("3");
  StepFrames(4);
  EXPECT_THAT(TakeLines(), Not(testing::Contains(HasSubstr("108002"))));

  // This point lies over the ground, and the spell's target must be the place under it. The line
  // gives it in thousandths: x 6750 is 6.75 in the scene.
  Engine::Input().MovePointer({1027.504, 700.004});
  Type("3");
  StepFrames(4);
  EXPECT_THAT(TakeLines(), testing::Contains(MatchesRegex("hero 1 spell 108002 .* start prepare .* x 6750 z 16000")));

  // The first z turns the automatic fight on and the second turns it off again.
  Type("zz");
  EXPECT_THAT(TakeLines(), IsSupersetOf({"SetAutoFightOutput True", "SetAutoFightOutput False"}));
}

TEST_F(BattleTestSceneTest, ASelectionTestFreezesTheBattleUntilTheNextOne) {
  Type("12");
  StepFrames(120);
  Type("4");
  StepFrames(10);
  EXPECT_THAT(TakeLines(), testing::Contains("SuperSpellTimeFreezeOutput hero 1 spell 101006"));
  // 120 steps made 60 logic frames, and the 10 steps after key 4 added none.
  EXPECT_EQ(LogicFrame(), 60);
  Type("12");
  StepFrames(10);
  // The new battle counts from zero and is not frozen: 10 steps make 5 logic frames.
  EXPECT_EQ(LogicFrame(), 5);
}

TEST_F(BattleTestSceneTest, ARefusedHostLeavesTheSceneInert) {
  // Has to be set before key 1, which starts the host. The refusal ends up in the engine's log as
  // an exception instead of reaching the test, and key 2 must then cope with having no machine.
  Engine::Application().platform = Engine::PlatformKind::Android;
  Type("12");
  EXPECT_THAT(TakeLog(Engine::LogLevel::Exception), ElementsAre(HasSubstr("android")));
  EXPECT_FALSE(GameSceneRoot::AIMachine());
}

TEST_F(BattleTestSceneTest, ObjectsFollowEntryPositionAndDeath) {
  Step();
  const EnterHeroInfo knight{
      .objId = 7, .descId = 3, .name = "Knight", .side = 1, .posX = 1500, .posZ = -2000, .facing = 90, .radius = 750};
  EXPECT_THAT(Show(1004, HeroEnterOutput{{knight, {.objId = 8, .side = 3}}}),
              ElementsAre("hero 7 desc 3 name Knight side 1 enter map on pos (1500 -2000)", StartsWith("hero 8")));
  const auto object = Hero(7);
  EXPECT_THAT(object->name(), StartsWith("Side1"));
  // Side 3 is shown as "Side2".
  EXPECT_THAT(Hero(8)->name(), StartsWith("Side2"));
  // Positions come in thousandths, so the knight stands at (1.5, 0, -2). Facing 90 looks along +x,
  // and the radius of 0.75 scales the object to its diameter of 1.5, so one unit forward ends at x
  // 3.
  EXPECT_THAT(object->transform().TransformPoint(Engine::kForward), IsCloseTo(Vec3(3, 0, -2)));

  // An id that is already present is refused. The exception reaches the test because Show calls
  // the processor directly, without the handling that ProcessPass has.
  EXPECT_THROW(Show(1004, HeroEnterOutput{{knight}}), ArgumentError);
  // The unknown id 99 is passed over without a line and does not keep the entry after it from
  // being applied.
  EXPECT_THAT(
      Show(1111, ActorPosSync{.actorPosList = {{.actorObjId = 99}, {.actorObjId = 7, .posZ = 250, .facing = 180}}}),
      IsEmpty());
  // Facing 180 looks along -z: 0.25 - 1.5 = -1.25. The x was left at its default of 0 and is
  // applied as well.
  EXPECT_THAT(object->transform().TransformPoint(Engine::kForward), IsCloseTo(Vec3(0, 0, -1.25f)));

  Show(1003, HeroDieOutput{7});
  Step();
  EXPECT_FALSE(object);
  // The line is written even though the hero's object is already gone.
  EXPECT_THAT(Show(1003, HeroDieOutput{7}), ElementsAre("hero 7 die"));
}

TEST_F(BattleTestSceneTest, EachEventHasItsLine) {
  // The list must match completely, so a call without lines demands that the event shows nothing.
  // Different numbers in the fields of a record reveal two that are swapped.
  const auto expect = [this](int32_t code, const auto& record, auto... lines) {
    EXPECT_THAT(Show(code, record), ElementsAre(lines...)) << code;
  };
  const SelectSpellTarget target{.selectTargetId = 7, .selectPosX = 8, .selectPosZ = 9};
  expect(996, SuperSpellTimeFreezeOutput{1, 2}, "SuperSpellTimeFreezeOutput hero 1 spell 2");
  expect(997, SuperSpellTimeResumeOutput{1, 2}, "SuperSpellTimeResumeOutput hero 1 spell 2");
  expect(1001, HurtDataOne{.targetId = 1, .attackId = 2, .spellId = 3, .newHp = 4, .isCrit = 1, .damage = 5},
         "hero 2 spell 3 critdamage target 1 5 hp new hp 4");
  // The 0 is the spell id right before the word, so this also proves that no "crit" stands between
  // them.
  expect(1001, HurtDataOne{.hurtType = 1}, HasSubstr("0 heal target"));
  expect(1001, HurtDataOne{.hurtType = 1, .isCrit = 1}, HasSubstr("0 critheal target"));
  // Here isCrit is 2 and adds no "crit", unlike the 1 above.
  expect(1001, HurtDataOne{.hurtType = 2, .isCrit = 2}, HasSubstr("0 life steal target"));
  // A hurt type of 3 has no word of its own, which leaves two spaces.
  expect(1001, HurtDataOne{.hurtType = 3}, HasSubstr("spell 0  target"));
  expect(1002, HeroEnergyChangeOutput{1, 2, 3, 4, 5}, "hero 1 energy change 2 old 3 new 4 max 5");
  expect(1007, HeroEnterOutput{{{.objId = 1}}});
  expect(1010,
         AddBuffOutput{.targetId = 1, .attackId = 2, .buffId = 3, .buffObjId = 4, .buffLayer = 5, .remainTime = 6},
         "hero 2 add buff to target 1 buffObjid 4 desc 3 layer 5 remainTime 6");
  expect(1011, RemoveBuffOutput{.targetId = 1, .buffId = 2, .buffObjId = 3, .removeEvent = 4},
         "hero 1 remove buff 3 desc 2, removeEvent 4");
  expect(1018,
         SpellBulletCreateOutput{.heroObjId = 1, .spellId = 2, .bulletList = {{.bulletObjId = 3, .target = target}}},
         "hero 1 spell 2 create bullet objId 3 fly to target 7");
  expect(1019, SpellBulletDestroyOutput{1, 2, 3}, "bullet 1 spell 3 caster 2 be destroy");
  expect(1020, SpellPrepareOutput{1, 2, 3, 4, 5, target},
         "hero 1 spell 2  seq 4 start prepare cast target 7 on pos x 8 z 9");
  // One line for each target, even for one that is all defaults; the empty list below gives none.
  expect(1021, SpellAttackOutput{1, 2, 3, 4, {target, {}}}, "hero 1 spell 2 start attack target 7",
         EndsWith("target 0"));
  expect(1021, SpellAttackOutput{1, 2, 3, 4, {}});
  expect(1022, SpellHitOutput{1, 2, 3, 4, 5, {target}}, "hero 1 spell 2 hitindex 5 hitted target 7");
  expect(1023, SpellInterruptOutput{1, 2, 3, 4, 5, 6}, "hero 1 spell 2 , attacker 5, be interrupted, reason 6");
  expect(1024, SpellJumpOutput{1, 2, 3, 4, 5, 6}, "hero 1 spell 2 ,start jump to pos 4 5 time 6");
  expect(1030, SpellCDInfoOutput{1, 2, 3, 4}, "hero 1 spell 2 cd 4");
  expect(1031, SpellCommonCDInfoOutput{1, 2}, "hero 1 common cd 2");
  expect(1040, HeroStartMoveOutput{1, 2, 3}, "hero 1 start move to x 2 z 3");
  expect(1041, HeroStopMoveOutput{1}, "hero 1 stop move");
}

TEST_F(BattleTestSceneTest, ABadEventDoesNotCostTheRestOfItsPass) {
  const std::string stop = R"({"heroObjId":4})";
  // Three events in one pass: the first has a type that is not handled, the second has no data to
  // parse, and the third is good. The first carries valid data, so the single line at the end also
  // proves that it was skipped.
  AIViewEventProcessMgr::ProcessPass(JsonSerialize::Serialize(
      std::vector<AVE_JsonIO>{{AIViewEventType{5}, 1041, stop}, {.IOType = 1041}, {.IOType = 1041, .DataJson = stop}}));
  EXPECT_THAT(log.Errors(), testing::Contains("AIViewEventProcess.ProcessAllEvent eventtype 5 error"));
  EXPECT_THAT(TakeLog(Engine::LogLevel::Exception), SizeIs(1));
  EXPECT_THAT(TakeLines(), ElementsAre("hero 4 stop move"));
}

}  // namespace
}  // namespace Brask
