/*
 * Exercises the components that tie a scene object to a Lua table, from life-cycle calls and typed
 * variables to clicks, scene events and curves. Several tests attach a witness script that notes
 * calls in the Lua global Calls, drive the engine with keys, clicks, steps or destruction, and
 * compare the drained record as one string, so that order counts too. The others read fields of
 * the bound table or the messages in the log.
 */
#include "client/framework/script/lua_components.h"

#include "platform/system/input.h"
#include "platform/ui/image.h"
#include "tests/support/client/client_test.h"

namespace Brask {
namespace {

using namespace Engine;
using testing::ElementsAre;

// A table that notes every function called on it.
constexpr const char* kWitness = R"(
  return setmetatable({}, {__index = function(_, name)
    return function(self, argument)
      Calls[#Calls + 1] = self.object.name .. "." .. name .. (type(argument) == "string" and " " .. argument or "")
    end
  end}))";

class LuaComponentsTest : public ClientTest {
 protected:
  LuaComponentsTest() {
    StartClient();
    RunLua("Calls = {}");
  }

  // Empties the record as it reads it, so that each check sees only the calls made since the last
  // one.
  std::string TakeCalls() const { return RunLua("local text = table.concat(Calls, ' ') Calls = {} return text"); }
};

TEST_F(LuaComponentsTest, TheTableFollowsItsObjectsLife) {
  LuaSceneComponent& script = AttachScript(SceneObject::Create("a"), kWitness);
  script.object().AddComponent<LuaInputHandler>();
  script.object().AddComponent<LuaApplicationHandler>();
  Input().Tap(Key::Escape);
  Step();
  EXPECT_EQ(TakeCalls(), "a.Awake a.InternalOnEnable a.OnEnable a.Start a.Register a.OnKeyUpEscape");

  // The part before the semicolon is the function and the part after it the argument, so "Show;5"
  // is noted as "Show 5". The witness answers to any name, so the absence of "a;b;c" from the
  // record means that a text with two semicolons calls nothing.
  for (const char* call : {"Show;5", "Show", "a;b;c"}) script.CallLuaFunc(call);
  engine->NotifyPause(true);
  DestroyImmediate(script.object());
  EXPECT_EQ(TakeCalls(),
            "a.Show 5 a.Show a.OnApplicationPause a.InternalOnDisable a.OnDisable a.Unregister a.OnDestroy");
}

TEST_F(LuaComponentsTest, VariablesArriveTypedAndFollowAClone) {
  ShipScript("Plain", "return {}");
  SceneObject& original = SceneObject::CreateTemplate("panel");
  SceneObject& label = SceneObject::Create("label", &original.transform());
  auto& script = original.AddComponent<LuaSceneComponent>();
  script.m_LuaFilePath = "Plain";
  // 9007199254740993 is 2^53 + 1, which a double cannot hold, so it would change if it passed
  // through one. The list takes its primitive entries before its object entries: 7 lands at index
  // 1 and the first label at index 2.
  script.blackboard = {
      {.name = "flag", .type = "Boolean", .primitiveData = "TRUE"},
      {.name = "ratio", .type = "Float", .primitiveData = "1.500"},
      {.name = "big", .type = "Int64", .primitiveData = "9007199254740993"},
      {.name = "place", .type = "Vec3", .primitiveData = "1.000,2.000,3.000"},
      {.name = "text", .type = "String"},
      {.name = "odd", .type = "Matrix", .primitiveData = "1"},
      {.name = "list", .type = "List[Int32]", .primitiveDatas = {"7"}, .objectDatas = {label, label}},
  };

  SetGlobal("panel", original.Clone());

  // The label reached through the clone must be the clone's own child; a reference still pointing
  // at the original's label would have another parent.
  EXPECT_EQ(RunLua(R"(local t = panel:GetLuaObject()
    return t.flag, t.ratio, t.big, t.place.z, #t.text, t.odd, t.list[1], t.list[2].transform.parent == panel.transform)"),
            "true 1.5 9007199254740993 3.0 0 nil 7 true");
  EXPECT_THAT(TakeLog(LogLevel::Warning), ElementsAre("不支持Matrix的类型"));
}

TEST_F(LuaComponentsTest, BindingFailuresAreReported) {
  SceneObject::Create("pathless").AddComponent<LuaSceneComponent>();
  AttachScript(SceneObject::Create("twice"), "return {}").Initilize("Other");

  EXPECT_THAT(TakeLog(LogLevel::Error), ElementsAre("luaFilePath is Empty! pathless", "已绑定Lua脚本：twice"));
}

TEST_F(LuaComponentsTest, AnUnreadableVariableEndsTheBindingBeforeAwake) {
  ShipScript("Woken", "return {Awake = function(self) self.woken = true end}");
  SceneObject& object = SceneObject::Create("bad");
  object.AddComponent<LuaSceneComponent>([](LuaSceneComponent& script) {
    script.m_LuaFilePath = "Woken";
    // Variables are set in list order: a becomes 1, x cannot be read as a number, and c is never
    // reached.
    script.blackboard = {{.name = "a", .type = "Int32", .primitiveData = "1"},
                         {.name = "b", .type = "Int32", .primitiveData = "x"},
                         {.name = "c", .type = "Int32", .primitiveData = "3"}};
  });
  SetGlobal("bad", object);

  EXPECT_EQ(RunLua("local t = bad:GetLuaObject() return t.a, t.b, t.c, t.woken"), "1 nil nil nil");
  EXPECT_THAT(TakeLog(LogLevel::Exception), ElementsAre(testing::HasSubstr("'x'")));
}

TEST_F(LuaComponentsTest, AnEventThatIsNotSwallowedReachesTheNextHandlerOnly) {
  Canvas& canvas = SceneObject::Create("canvas").AddComponent<Canvas>();
  for (const char* name : {"bottom", "middle", "top"}) {
    SceneObject& object = UiTransform::Create(name, &canvas.transform()).object();
    object.AddComponent<Image>();
    AttachScript(object, kWitness);
    auto& handler = object.AddComponent<LuaPointerHandler>();
    handler.enableClick = true;
    // Later siblings lie on top, so the click meets top first, which passes it on, and then
    // middle, which swallows it.
    handler.isSwallowEvent = object.name() != "top";
  }
  Step();
  TakeCalls();

  Click({960, 540});

  EXPECT_EQ(TakeCalls(), "top.OnPointerClick middle.OnPointerClick");
}

TEST_F(LuaComponentsTest, SceneEventsReachTheEventCentreWithoutItsTable) {
  auto& sender = SceneObject::Create("door").AddComponent<LuaEventSender>();
  sender.SendEventToLua("TooEarly");
  // Notes the number of arguments and the first of them. A table passed as self would come first
  // and could not be joined to text.
  RunLua("GM = {EventCenter = {DispatchEvent = function(...) Calls[#Calls + 1] = select('#', ...) .. ':' .. ... end}}");

  sender.SendEventToLua("Opened");
  sender.SendEventToLuaParms("Evt;1;2");

  EXPECT_EQ(TakeCalls(), "2:Opened 3:Evt");
}

TEST_F(LuaComponentsTest, ACurveSurvivesItsLuaLiteral) {
  const Curve curve{{{0, 1, 0, 0.5f}, {2, -3, 0.25f, 0}}};

  EXPECT_EQ(MoveCurve::ParseFromJson(RunLua("return " + MoveCurve::ToLuaJson(curve))), curve);
}

}  // namespace
}  // namespace Brask
