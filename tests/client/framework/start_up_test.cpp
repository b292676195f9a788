/*
 * Follows the client from its start through its frames to its tear-down: which configuration,
 * scripts and packages it picks, what the managers pass on to Lua, and what remains afterwards.
 * Files and application settings that influence the start are put in place before StartClient,
 * since they are read while it runs. Restart gives a test a fresh client but keeps the files
 * already written, which the tests with several cases rely on. Outcomes are read back through Lua
 * globals, the log and files in the persistent folder.
 */
#include "client/framework/game_starter.h"
#include "client/framework/hotfix_manager.h"
#include "client/framework/phone/java_callback_manager.h"
#include "client/framework/script/coroutine_runner.h"
#include "platform/scene/scene.h"
#include "platform/system/application.h"
#include "platform/system/clock.h"
#include "tests/support/client/client_test.h"

namespace Brask {
namespace {

using Engine::LogLevel;
using testing::ElementsAre;
using testing::HasSubstr;

using StartUpTest = ClientTest;

TEST_F(StartUpTest, TheConfigurationDecidesHowTheScriptsAreRun) {
  // Each expected text lists the mode given to Run, then isAab, frameRate and sleepMode. Without
  // settings the result is "1 false 60 -1". Empty content counts as no settings and stays silent,
  // unknown keys such as "other" are ignored, and only content that is not JSON gives a warning.
  const std::tuple<const char*, const char*, int> cases[] = {
      {R"({"buildChannel": 1, "buildChannelFlag": 5, "frameRate": 30})", "3 false 30 -1", 0},
      {R"({"buildChannel": 2, "buildChannelFlag": 6})", "3 true 60 -1", 0},
      {R"({"buildChannel": 3, "buildChannelFlag": 7})", "1 false 60 -1", 0},
      {R"({"buildChannel": 0, "buildChannelFlag": 4, "sleepMode": -2, "other": "x"})", "1 false 60 -2", 0},
      {"{}", "1 false 60 -1", 0},
      {"", "1 false 60 -1", 0},
      {"not JSON", "1 false 60 -1", 1},
  };
  ShipScript("Update.UpdateApp", "return {Run = function(self, mode) Mode = mode end}");
  for (const auto& [config, expected, warnings] : cases) {
    Restart();
    WriteFile("data/assets/game_config.txt", config);
    StartClient();
    EXPECT_EQ(RunLua("local c = Brask.GameStarter.Instance.config return Mode, c.isAab, c.frameRate, c.sleepMode"),
              expected)
        << config;
    EXPECT_THAT(TakeLog(LogLevel::Warning), testing::SizeIs(warnings)) << config;
  }
}

TEST_F(StartUpTest, ScriptsGetTheirFrameCallsAndSceneLoads) {
  // Has to be set before the start: on this platform no JavaCallbackManager comes into being, as
  // the last check confirms.
  Engine::Application().platform = Engine::PlatformKind::Linux;
  ShipScript("Library.LuaInit", R"(
    Calls = {}
    function Note(text) Calls[#Calls + 1] = text end
    function Update(scaled, unscaled) Note(("update %g %g"):format(scaled, unscaled)) end
    function LateUpdate() Note("late") end
    function OnLevelWasLoaded(name, mode) Note(name .. mode) end)");
  StartClient();
  RunLua(R"(
    Calls = {}
    Brask.Engine.Time.timeScale = 0.5
    local manager = Brask.LuaManager.Instance
    manager:RunLuaOnMainThread(function() error("first action") end)
    manager:RunLuaOnMainThread(function() manager:RunLuaOnMainThread(function() Note("nested") end) end)
    Brask.CoroutineRunner.Instance:YieldAndCallback(nil, function() Note("resumed") end))");

  // Half a second at a time scale of 0.5 gives Update 0.25 scaled and 0.5 unscaled. Queued actions
  // run before Update; the error of the first does not stop the second, and an action queued by a
  // running action still runs in the same frame.
  Step(0.5f);
  Engine::Scenes().Load("town", Engine::SceneLoadMode::Additive, [] {});

  // The 1 in "town1" is the additive load mode, which reaches the script as a number.
  EXPECT_EQ(RunLua("return table.concat(Calls, ', ')"), "nested, update 0.25 0.5, resumed, late, town1");
  EXPECT_THAT(TakeLog(LogLevel::Exception), ElementsAre(HasSubstr("first action")));
  EXPECT_FALSE(JavaCallbackManager::Instance());
}

TEST_F(StartUpTest, ScriptsKeepValuesInTheConfiguration) {
  StartClient();

  // A second AddValue replaces the first, and a key that is absent or cleared yields an empty
  // text, not nil.
  EXPECT_EQ(RunLua(R"(
    local c = Brask.GameStarter.Instance.config
    c:AddValue("k", "1") c:AddValue("k", "2")
    local kept, missing = c:GetValue("k"), c:GetValue("none")
    c:ClearAllValue()
    return kept, type(missing), #missing, #c:GetValue("k"))"),
            "2 string 0 0");
}

TEST_F(StartUpTest, TheManagerKeepsHouseEveryFiveMinutesAndPassesOnFixedStepsAndReloads) {
  ShipScript("Library.LuaInit", R"(
    Calls = {}
    function FixedUpdate(step) Calls[#Calls + 1] = "fixed " .. step end
    function ReloadLuaFiles(...) Calls[#Calls + 1] = table.concat({...}, "+") end)");
  StartClient();
  RunLua("Calls = {}");
  // With fixed steps of 200 seconds, the 250 and 100 seconds below add up to 350 and hold one
  // fixed step. The first step stays short of the 300 seconds between collections and the second
  // passes them, so lastGCTime changes only then.
  Engine::Time().fixedDeltaTime = 200;
  LuaManager& lua = *LuaManager::Instance();

  Step(250);
  EXPECT_EQ(lua.lastGCTime, 0);
  Step(100);
  EXPECT_EQ(lua.lastGCTime, Engine::Time().time());
  lua.HotReload({"A", "B.C"});
  EXPECT_EQ(RunLua("return table.concat(Calls, ', ')"), "fixed 200.0, A+B.C");

  EXPECT_TRUE(lua.DoFile("").empty());
  EXPECT_THAT(TakeLog(LogLevel::Error), ElementsAre("can't do lua file with a null filename"));
  lua.Destroy();
  EXPECT_EQ(lua.lastGCTime, 0);
}

TEST_F(StartUpTest, ASecondManagerReportsItselfAndTakesThePlaceOfTheFirst) {
  StartClient();
  Engine::SceneObject& other = Engine::SceneObject::Create("other");

  other.AddComponent<CoroutineRunner>();
  other.AddComponent<LuaManager>();

  // The error is only a report: the newcomer stays and Instance now yields it, so code that asks
  // for the instance again gets the component on the other object.
  EXPECT_EQ(&*CoroutineRunner::Instance(), other.GetComponent<CoroutineRunner>().get());
  EXPECT_EQ(&*LuaManager::Instance(), other.GetComponent<LuaManager>().get());
  EXPECT_THAT(TakeLog(LogLevel::Error),
              ElementsAre("CoroutineRunner is a Singleton Class!", "LuaManager is a Singleton Class!"));
}

TEST_F(StartUpTest, ScriptsLogWithACompositeFormat) {
  StartClient();

  // F2 gives two decimals, true is written as True and nil as nothing. Without arguments the text
  // is not treated as a format, so "{x}" passes unchanged.
  RunLua("Brask.XLog.LogWarning('{0:F2} {1} {2} [{3}] {4}', 1.5, 7, true, nil, 'x') Brask.XLog.LogWarning('{x}')");

  EXPECT_THAT(TakeLog(LogLevel::Warning), ElementsAre("1.50 7 True [] x", "{x}"));
}

TEST_F(StartUpTest, TheHotFixBuildIsHeldUntilTheBattleHostClearsIt) {
  WriteFile("data/assets/HotFixBytes/HotFix_Project.dll.bytes", "library");
  StartClient();

  HotfixManager::LoadDllFile();
  EXPECT_EQ(HotfixManager::GetDLLBytes(0), "library");
  EXPECT_EQ(HotfixManager::GetDLLBytes(1), "");

  Restart();
  WriteFile("data/assets/HotFixBytes/HotFix_Project.pdb.bytes", "symbols");
  StartClient();
  HotfixManager::LoadDllFile();
  // The library file written before the restart is still there. Selector 0 yields the library,
  // while 1 and -1 both yield the symbols.
  for (const auto& [selector, expected] : {std::pair(0, "library"), {1, "symbols"}, {-1, "symbols"}})
    EXPECT_EQ(HotfixManager::GetDLLBytes(selector), expected) << selector;

  HotfixManager::ClearDllFile();
  EXPECT_EQ(HotfixManager::GetDLLBytes(0) + HotfixManager::GetDLLBytes(1), "");
}

TEST_F(StartUpTest, AFailingTearDownStillReleasesTheModulesAndReachesTheErrorFile) {
  StartClient();
  // ReleaseAll must run although TearDownSystem has just failed, and must be called as a method,
  // with Modules itself as self.
  RunLua(R"(
    function TearDownSystem() error("stuck") end
    Modules = {ReleaseAll = function(self) Brask.XLog.LogRelease("released " .. tostring(self == Modules)) end})");

  LuaManager::Instance()->Destroy();
  Step();
  EXPECT_FALSE(LuaManager::EnvExist());
  Restart();

  EXPECT_THAT(ReadFile("persistent/log/error_front.log"), HasSubstr("stuck"));
  // The pattern fixes the layout of a release line: the mark [R], a date of two pairs, the time
  // with three places after the dot, a colon and the text.
  EXPECT_THAT(ReadFile("persistent/log/log_front.log"),
              testing::ContainsRegex("\\[R\\]..-.. ..:..:..\\....:released true"));
}

TEST_F(StartUpTest, AModuleNameBecomesAPathAndIsNeverRunAsCode) {
  // The last part of the name is itself "lua" and must not be mistaken for a file extension.
  WriteFile("data/assets/Lua/a/b/lua.lua", "return 'found'");
  StartClient();
  EXPECT_EQ(RunLua("return (require 'a.b.lua')"), "found");

  // If the name were pasted into a piece of Lua code, its quote and bracket would end the call and
  // the rest would set Escaped. The name is only turned into a path, dots becoming slashes, and
  // the file is not found.
  EXPECT_THROW(LuaManager::Instance()->DoFile("Missing.x') Escaped = true --"), Lua::ScriptError);

  EXPECT_EQ(RunLua("return Escaped"), "nil");
  EXPECT_THAT(TakeLog(LogLevel::Warning), ElementsAre("\n\tno file 'Lua/Missing/x') Escaped = true --'"));
}

TEST_F(StartUpTest, ANewerHotUpdateFolderWinsIfItStaysInThePersistentFolder) {
  // Compared with the application's 1.9, version 1.10 is newer because its parts are compared as
  // whole numbers, ten against nine; 1.9.1 does not replace 1.9. The third entry leads to the very
  // same folder but steps outside on the way, so it is refused, and "two" is not a version.
  const std::pair<const char*, const char*> cases[] = {
      {R"({"number": "1.10", "assetsDir": "patch"})", "patched"},
      {R"({"number": "1.9.1", "assetsDir": "patch"})", "packaged"},
      {R"({"number": "2", "assetsDir": "../persistent/patch"})", "packaged"},
      {R"({"number": "two", "assetsDir": "patch"})", "packaged"},
  };
  ShipScript("Origin", "return 'packaged'");
  WriteFile("persistent/patch/Lua/Origin.lua", "return 'patched'");
  for (const auto& [version, expected] : cases) {
    Restart();
    Engine::Application().version = "1.9";
    WriteFile("persistent/version.txt", version);
    StartClient();
    EXPECT_EQ(RunLua("return (require 'Origin')"), expected) << version;
  }
}

TEST_F(StartUpTest, EverythingCanBeReadFromInsideAZipPackage) {
  WriteZip(root() + "/game.apk", {{"assets/Lua/Library/LuaInit.lua", ""},
                                  {"assets/Lua/Update/UpdateApp.lua", "return {Run = function() Ran = true end}"},
                                  {"assets/empty.bin", ""}});
  Engine::Application().packagedAssetsPath = "jar:file://" + root() + "/game.apk!/assets";

  StartClient();

  // An existing empty file gives bytes of length 0, while nil means that nothing was found.
  // "empty.bin" is looked up inside the package, but "/empty.bin" is an absolute path and is not.
  EXPECT_EQ(RunLua(R"(
    local files = Brask.xFrame.FileUtils.Instance
    return Ran, #files:GetFileBytes(Brask.Engine.Application.packagedAssetsPath .. "/empty.bin"),
           files:FileExists("empty.bin"), files:GetFileBytes("/empty.bin"), files:FileExists("absent"))"),
            "true 0 true nil false");
}

}  // namespace
}  // namespace Brask
