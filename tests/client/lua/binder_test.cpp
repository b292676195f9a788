/*
 * Binds a component, a plain value type and a set of static functions to Lua, then checks them
 * from both sides. The fixture puts one door into the script globals, and tests pass script text
 * to Run, which joins the results into one line to compare. What scripts change is read back from
 * door and fee on the native side. Misuse has to surface as a ScriptError.
 */
#include "client/lua/binder.h"

#include "tests/support/platform/engine_test.h"

namespace Brask::Lua {
namespace {

using testing::HasSubstr;
using testing::ThrowsMessage;

// Open counts before it invokes, so listeners hear 1 on the first call and 2 on the second.
struct Door : Engine::Component {
  void Open() { opened.Invoke(++visits); }

  int32_t visits = 0;
  std::vector<std::string> keys;
  Engine::Event<int32_t> opened;
};

// No binding names this type, so the fixture's door has to reach scripts through the binding of
// its base, Door.
struct TrapDoor : Door {};

struct Purse {
  int64_t coins = 0;
};

class BinderTest : public EngineTest {
 protected:
  BinderTest() {
    Binder binder(*lua);
    binder.Class<Door>("Town.Door")
        .Field("visits", &Door::visits)
        .Field("keys", &Door::keys)
        .Event("opened", &Door::opened)
        .Method("Open", &Door::Open);
    binder.Class<Purse>("Town.Purse")
        .Constructor([](std::optional<int64_t> coins) { return Purse{coins.value_or(7)}; })
        .Field("coins", &Purse::coins)
        .Method("__add", [](const Purse& a, const Purse& b) { return Purse{a.coins + b.coins}; });
    // The arguments pick the overload of Kind: 1 << 40 does not fit int32_t and falls to the float
    // one. The trailing Values counts a nil too, so ('a', 1, nil) gives 2.
    binder.Statics("Town.Clerk")
        .Static("Kind", [](int32_t) { return "integer"; })
        .Static("Kind", [](float) { return "number"; })
        .Static("Kind", [](const std::string&, Values rest) { return std::tuple("text", Count(rest)); })
        .Static("Kind", [](Engine::ObjectType type, Door& door) { return type.Matches(door); })
        .Static("Apply", [](std::function<int32_t(int32_t)> function) { return function(20); })
        .StaticField("fee", [this]() -> int32_t& { return fee; });
    lua->globals().Set("door", door);
  }

  std::string Run(const std::string& code) {
    std::string results;
    for (const Value& value : lua->DoString(code)) results += (results.empty() ? "" : " ") + value.ToString();
    return results;
  }

  // Optional, so that a test can end the interpreter while the door and the fixture live on.
  std::optional<Interpreter> lua{std::in_place};
  Door& door = Engine::SceneObject::Create("door").AddComponent<TrapDoor>();
  int32_t fee = 1;
};

TEST_F(BinderTest, MembersOverloadsAndValuesCrossBothWays) {
  EXPECT_EQ(
      Run("local K = Brask.Town.Clerk.Kind return K(1), K(1.5), K(1 << 40), K(Brask.Town.Door, door), K('a', 1, nil)"),
      "integer number number true text 2");
  // Doubles near 1 << 60 are 256 apart and would lose the 7, so the sum has to stay in 64-bit
  // integers.
  EXPECT_EQ(Run("local P = Brask.Town.Purse return (P() + P(1 << 60)).coins - (1 << 60)"), "7");
  EXPECT_EQ(Run("return Brask.Town.Clerk.Apply(function(n) return n + Brask.Town.Clerk.fee end)"), "21");

  Run("door.keys = {'iron', 'gold'} Brask.Town.Clerk.fee = #door.keys");
  EXPECT_THAT(door.keys, testing::ElementsAre("iron", "gold"));
  EXPECT_EQ(fee, 2);
}

TEST_F(BinderTest, AnObjectKeepsItsIdentityAndItsEventsReachScripts) {
  lua->globals().Set("again", door);

  // Two calls add 1 + 2; a listener still attached at the third would make it 6.
  EXPECT_EQ(Run(R"(
    local heard = 0
    local id = door.opened:AddListener(function(visits) heard = heard + visits end)
    door:Open() door:Open()
    door.opened:RemoveListener(id)
    door:Open()
    return rawequal(door, again), heard)"),
            "true 3");
}

TEST_F(BinderTest, MisuseIsAScriptErrorWithATraceback) {
  Engine::DestroyImmediate(door);
  // In the last case f calls itself through the native Apply, and that recursion too has to end as
  // a script error.
  const std::pair<const char*, const char*> cases[] = {
      {"door:Open()", "Town.Door.Open does not take (destroyed Town.Door)"},
      {"door.Open()", "Town.Door.Open does not take ()"},
      {"door.Open(Brask.Town.Purse())", "does not take (Town.Purse)"},
      {"Brask.Town.Purse().coins = 'many'", "does not take (Town.Purse, string)"},
      {"door.colour = 1", "has no writable member 'colour'"},
      {"return door * 2", "does not support __mul"},
      {"Brask.Town.Clerk.Apply(function() error('inner') end)", "inner\nstack traceback"},
      {"local function f() return 1 + Brask.Town.Clerk.Apply(f) end f()", "overflow"},
  };
  for (const auto& entry : cases) {
    EXPECT_THAT([&] { Run(entry.first); }, ThrowsMessage<ScriptError>(HasSubstr(entry.second))) << entry.first;
  }
}

TEST_F(BinderTest, ValuesAndListenersOutliveTheState) {
  const Value table = lua->NewTable();
  Run("door.opened:AddListener(function() error('too late') end)");

  // The table handle and the door's listener both outlast the interpreter they came from.
  lua.reset();

  EXPECT_FALSE(table);
  EXPECT_THROW(table.Get("key"), ScriptError);
  EXPECT_NO_THROW(door.Open());
}

TEST_F(BinderTest, ALoaderSuppliesModulesAndNamesTheirChunks) {
  // Changing name sets the chunk name, which short_src then shows. Returning nullopt declines the
  // module, so require reports it as not found.
  lua->AddLoader([](std::string& name) -> std::optional<std::string> {
    if (name != "greeting") return std::nullopt;
    name = "Lua/greeting.lua";
    return "return debug.getinfo(1).short_src";
  });

  EXPECT_EQ(Run("return require 'greeting'"), "Lua/greeting.lua");
  EXPECT_THAT([&] { Run("require 'absent'"); }, ThrowsMessage<ScriptError>(HasSubstr("module 'absent' not found")));
}

}  // namespace
}  // namespace Brask::Lua
