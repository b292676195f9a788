/*
 * Exercises the battle debugging helpers: the log feed, the name lookups, the delayed entrance,
 * the mesh drawer and the panel that forwards its buttons to a Lua script. The feed and the lookup
 * tables are shared state reached without an owning object, so rows are cleared again by the test
 * that adds them. The component tests build a scene object, attach the component, advance frames
 * by hand and then read transforms, recorded draw commands or logged lines. The panel test goes
 * one step further and reads back what arrived on the Lua side.
 */
#include "tools/battle_test/debug_tools.h"

#include "client/framework/asset/vessa_engine.h"
#include "config/battle/monster_base_desc.h"
#include "config/battle/spell_buff_desc.h"
#include "config/battle/spell_desc.h"
#include "config/catalogue.h"
#include "config/hero/commander_desc.h"
#include "config/hero/hero_desc.h"
#include "platform/render/frame_record.h"
#include "tests/support/client/client_test.h"
#include "tests/support/config/table_rows.h"
#include "tools/battle_test/battle_log.h"

namespace Brask {
namespace {

using namespace testing;
using Engine::SceneObject;
using Engine::Vec3;

class DebugToolsTest : public ClientTest {};

TEST_F(DebugToolsTest, TheLogFeedKeepsOnlyIntroductionsUntilAViewerListens) {
  BattleLogRecevier& feed = BattleLogRecevier::Instance();
  std::vector<AVE_JsonIO> events;
  // With no viewer listening, 1001 and 1006 are dropped on entry, not on reading, so switching the
  // flag on later does not bring them back.
  for (const int32_t code : {1000, 1001, 1004, 1006, 1007}) events.push_back({.IOType = code});
  feed.Enqueue(events);
  feed.DATA_RECEVICE = true;
  // The first two events are 1000 and 1001. With the flag set both get through, which accounts for
  // the last two codes expected below.
  feed.Enqueue(std::span(events).first(2));

  std::vector<int32_t> codes;
  while (const auto event = feed.TryDequeue()) codes.push_back(event->IOType);
  EXPECT_THAT(codes, ElementsAre(1000, 1004, 1007, 1000, 1001));
}

TEST_F(DebugToolsTest, EachLookupReadsItsOwnTableAndAnIdWithoutARowStandsForItsName) {
  using namespace BattleLogDescReader;
  AddRow(HeroDesc{.id = 7, .name = "Tam"});
  AddRow(CommanderDesc{.id = 7, .name = "Marshal"});
  AddRow(MonsterBaseDesc{.monsterBaseId = 7, .name = "Mudling"});
  AddRow(SpellDesc{.id = 7, .level = 2, .name = "Meteor"});
  AddRow(SpellBuffDesc{.id = 7, .level = 2, .name = "Burning"});

  EXPECT_THAT((std::vector{GetHeroNameByDescId(7), GetCommanderNameByDesc(7), GetMonsterNameByDescId(7),
                           GetSpellNameByDescId(7, 2), GetBuffNameByDescId(7, 2)}),
              ElementsAre("Tam", "Marshal", "Mudling", "Meteor", "Burning"));
  // The spell is looked up by id and level together: id 7 has a row at level 2 only, so level 1
  // misses and yields the text "7". Negative ids are written out with their sign.
  EXPECT_THAT((std::vector{GetHeroNameByDescId(8), GetCommanderNameByDesc(8), GetMonsterNameByDescId(8),
                           GetSpellNameByDescId(7, 1), GetBuffNameByDescId(8, 2), GetPropNameByDescId(-5)}),
              ElementsAre("8", "8", "8", "7", "8", "-5"));
  ResetTables();
}

TEST_F(DebugToolsTest, TheEntranceComesOnceAndOnlyAfterThreeSeconds) {
  auto& controller = Engine::Create<Engine::AnimatorController>();
  // The entrance clip has to exist in the controller under this name, because the final state is
  // compared by the hash of "EnterAnimation".
  for (const char* name : {"Idle", "EnterAnimation"})
    controller.clips.emplace_back(Engine::Create<Engine::AnimationClip>(name, 9));
  SceneObject& object = SceneObject::Create("hero");
  object.transform().SetPosition({1, 2, 3});
  auto& animator = object.AddComponent<Engine::Animator>();
  animator.controller = controller;
  object.AddComponent<PeakTest>();

  StepFrames(3, 1);
  EXPECT_EQ(object.transform().position(), Vec3(1, 2, 3));
  // These frames carry the clock past three seconds. The entrance moves the object to the origin,
  // and the single "hasSet" line shows that it did not run again on a later frame.
  StepFrames(3, 1);
  EXPECT_EQ(object.transform().position(), Vec3());
  EXPECT_EQ(animator.CurrentState(0).hash, Engine::NameHash("EnterAnimation"));
  EXPECT_THAT(TakeLog(Engine::LogLevel::Info), ElementsAre("hasSet"));
}

TEST_F(DebugToolsTest, TheMeshIsDrawnAtItsObject) {
  SceneObject& object = SceneObject::Create("tester");
  object.transform().SetPosition({1, 2, 3});
  object.AddComponent<DrawMeshTester>().mesh = Engine::Create<Engine::Mesh>();
  StepFrames(2);
  ASSERT_THAT(Engine::Frame().commands, SizeIs(1));
  EXPECT_EQ(Engine::Frame().commands[0].matrix, object.transform().localToWorld());
}

TEST_F(DebugToolsTest, ThePanelCallsItsScriptOnlyWithValidControls) {
  ShipScript("Library.LuaInit", R"(
    calls = {}
    function CreateObject(path) return require(path) end)");
  // Each stub appends its own name and its arguments, joined by commas, so both the order of the
  // calls and their values can be compared as text.
  ShipScript("Panel", R"(
    local panel = {}
    for _, name in ipairs{"Start", "PlayInFixedTime", "SetFloat"} do
      panel[name] = function(self, ...) calls[#calls + 1] = table.concat({name, ...}, ",") end
    end
    return panel)");
  Vessa::VessaEngine::Initialize();

  SceneObject& object = SceneObject::Create("panel");
  // The controls are assigned in the callback so that the panel has them while it is being made.
  auto& panel = object.AddComponent<GPUSkinTest>([&object](GPUSkinTest& made) {
    made.stateNameDropDown = object.AddComponent<Engine::Dropdown>();
    for (auto* field : {&made.fixedTimeField, &made.floatNameField, &made.floatValueField})
      *field = object.AddComponent<Engine::InputField>();
  });
  object.AddComponent<LuaSceneComponent>().m_LuaFilePath = "Panel";
  Step();
  EXPECT_THAT(RunLua("return table.unpack(calls)"), StartsWith("Start"));
  // Drops the Start entry, so that the final comparison covers the button calls alone.
  RunLua("calls = {}");

  // The dropdown has no options yet, so there is no state to play and nothing may reach the
  // script. The same call after "Run" is added gets through.
  panel.Play();
  panel.stateNameDropDown->options = {"Run"};
  panel.Play();
  panel.floatNameField->text = "speed";
  // "fast" does not parse as a number, so that call is held back; "1.5" is passed on and is the
  // only SetFloat recorded.
  for (const char* number : {"fast", "1.5"}) {
    panel.floatValueField->text = number;
    panel.SetFloat();
  }
  EXPECT_EQ(RunLua("return table.unpack(calls)"), "PlayInFixedTime,Run,0.0 SetFloat,speed,1.5");
}

}  // namespace
}  // namespace Brask
