/*
 * Publishes to Lua the classes that scripts use for configuration, start-up, coroutines, scene
 * components, logging and crash reports. The three Publish functions outside the unnamed namespace
 * are the entry points, and each adds its classes, enums and static functions to the binder it is
 * given. Members whose signature suits a script are bound by pointer; lambdas adapt others by
 * filling in absent arguments or gathering a variable number of them. Log calls take the longest
 * path: script values become format arguments, which are composed into a text for the logger.
 */
#include "client/framework/game_starter.h"
#include "client/framework/log/crash_helper.h"
#include "client/framework/publish/framework_classes.h"
#include "client/framework/script/coroutine_runner.h"
#include "client/framework/script/lua_components.h"
#include "client/lua/binder.h"

namespace Brask {

using Engine::Component;

namespace {

void PublishConfig(Lua::Binder& binder) {
  binder.Class<GameConfig>("GameConfig")
      .Field("buildChannel", &GameConfig::buildChannel)
      .Field("buildChannelFlag", &GameConfig::buildChannelFlag)
      .Field("sleepMode", &GameConfig::sleepMode)
      .Field("frameRate", &GameConfig::frameRate)
      .Field("analyticsMode", &GameConfig::analyticsMode)
      .Property("isMiniApk", &GameConfig::isMiniApk)
      .Property("isAab", &GameConfig::isAab)
      .Method("AddValue", &GameConfig::AddValue)
      .Method("GetValue", &GameConfig::GetValue)
      .Method("ClearAllValue", &GameConfig::ClearAllValue)
      .Static("Load", &GameConfig::Load)
      .Static("GetLogPath", &GameConfig::GetLogPath)
      .Static("DeviceSystem", &GameConfig::DeviceSystem)
      .Static("IsEditorPlatform", &GameConfig::IsEditorPlatform);
  binder.Enum<BuildChannel>("GameConfig.BuildChannel");
  binder.Enum<BuildChannelFlag>("GameConfig.BuildChannelFlag");
  binder.Enum<AnalyticsMode>("AnalyticsMode");
}

void PublishLuaManager(Lua::Binder& binder) {
  using UpdateFlag = LuaSceneComponent::UpdateFlag;
  // Scripts call these four; they have no effect.
  const auto ignoreQueue = [](LuaManager&, UpdateFlag, Ptr<LuaSceneComponent>) {};
  const auto ignorePerf = [](LuaManager&) {};
  // An absent name reaches DoFile as an empty text. SendEvent goes through a lambda that takes
  // Lua::Values, which gathers however many arguments the script passes into one list for the
  // manager.
  binder.Class<LuaManager, Component>("LuaManager")
      .StaticProperty("Instance", &LuaManager::Instance)
      .Method("DoFile",
              [](LuaManager& manager, std::optional<std::string> name) { return manager.DoFile(name.value_or("")); })
      .Method("DoString", &LuaManager::DoString)
      .Method("GetGlobalLuaTable", &LuaManager::GetGlobalLuaTable)
      .Method("CreateNewTable", &LuaManager::CreateNewTable)
      .Method("BindLuaClass", &LuaManager::BindLuaClass)
      .Method("SendEvent", [](const LuaManager& manager, const Lua::Values& values) { manager.SendEvent(values); })
      .Method("RunLuaOnMainThread", &LuaManager::RunLuaOnMainThread)
      .Method("LuaGC", &LuaManager::LuaGC)
      .Method("HotReload", &LuaManager::HotReload)
      .Method("Destroy", &LuaManager::Destroy)
      .Method("RegisterUpdateQueue", ignoreQueue)
      .Method("UnregisterUpdateQueue", ignoreQueue)
      .Method("ClearBattlePerf", ignorePerf)
      .Method("WriteBattlePerf", ignorePerf);
  // Scripts get the names spelled out in this list, so an enumerator added to UpdateFlag has to be
  // added here as well before a script can name it.
  binder.Enum<UpdateFlag>("LuaSceneComponent.UpdateFlag", {{"None", UpdateFlag::None},
                                                           {"FixedUpdate", UpdateFlag::FixedUpdate},
                                                           {"Update", UpdateFlag::Update},
                                                           {"LateUpdate", UpdateFlag::LateUpdate}});
}

// A script's arguments for a composite format. Numbers keep their kind, so that "{0:F2}" works, and nil prints as
// nothing. The texts live in `texts`, which the arguments borrow.
std::vector<FormatArg> ToFormatArgs(const Lua::Values& values, std::vector<std::string>& texts) {
  // Reserving first keeps the borrowed texts in place. Each value adds at most one text, so the
  // vector never outgrows this capacity in the loop; a reallocation would move the strings and
  // leave earlier arguments pointing at freed memory. The count holds for a vector that arrives
  // empty, as the one in PublishLogging does.
  texts.reserve(values.size());
  std::vector<FormatArg> args;
  for (const Lua::Value& value : values) {
    if (value.type() == LUA_TNUMBER) {
      // An integer reading comes first. A number without one, such as 2.5, falls through to
      // double, so "{0:F2}" prints it as 2.50.
      const auto integer = value.As<int64_t>();
      integer ? args.emplace_back(*integer) : args.emplace_back(*value.As<double>());
    } else if (value.type() == LUA_TBOOLEAN) {
      args.emplace_back(*value.As<bool>());
    } else {
      // emplace_back returns the string stored in the vector, so the argument borrows from there
      // and not from the temporary that ToString makes. Tables and functions take the same way as
      // strings and show whatever ToString gives.
      args.emplace_back(texts.emplace_back(value ? value.ToString() : ""));
    }
  }
  return args;
}

}  // namespace

void PublishStartUp(Lua::Binder& binder) {
  PublishConfig(binder);
  PublishLuaManager(binder);
  // EnableUpdate and FakeInput are statics of GameStarter. Their lambdas take an instance and
  // ignore it, so scripts reach them through an object as they do the other members. config and
  // the logger are given a getter alone, whereas the cameras are bound as fields.
  binder.Class<GameStarter, Component>("GameStarter")
      .StaticProperty("Instance", &GameStarter::Instance)
      .Property("EnableUpdate", [](const GameStarter&) { return GameStarter::EnableUpdate; })
      .Property("config", [](const GameStarter& starter) { return starter.config; })
      .Property("mErrorConsoleLogger", [](const GameStarter& starter) { return starter.mErrorConsoleLogger; })
      .Field("UICamera", &GameStarter::UICamera)
      .Field("MainCamera", &GameStarter::MainCamera)
      .Method("FakeInput", [](const GameStarter&, const std::string& axis) { return GameStarter::FakeInput(axis); });

  using Callback = std::function<void()>;
  binder.Class<Engine::Routine>("Engine.Routine");
  // Two overloads of YieldAndCallback share one name and are told apart by their first argument, a
  // wait or a routine. An absent wait means the next frame.
  binder.Class<CoroutineRunner, Component>("CoroutineRunner")
      .StaticProperty("Instance", &CoroutineRunner::Instance)
      .Method("YieldAndCallback",
              [](CoroutineRunner& runner, std::optional<Engine::Wait> wait, Callback callback) {
                runner.YieldAndCallback(wait.value_or(Engine::NextFrame()), std::move(callback));
              })
      .Method("YieldAndCallback", [](CoroutineRunner& runner, Shared<Engine::Routine> routine, Callback callback) {
        runner.YieldAndCallback(std::move(routine), std::move(callback));
      });
}

void PublishScriptComponents(Lua::Binder& binder) {
  // The lambda for CallLuaFunction returns nothing, so a script gets no result from it; it is
  // there to collect the trailing arguments into one list. CallLuaFunc is a separate member, bound
  // as it is.
  binder.Class<LuaSceneComponent, Component>("LuaSceneComponent")
      .Field("m_LuaFilePath", &LuaSceneComponent::m_LuaFilePath)
      .Field("LuaModule", &LuaSceneComponent::LuaModule)
      .Property("EnvExist", &LuaSceneComponent::EnvExist)
      .Method("Initilize", &LuaSceneComponent::Initilize)
      .Method("CallLuaFunction", [](const LuaSceneComponent& self, std::string_view name,
                                    const Lua::Values& args) { self.CallLuaFunction(name, args); })
      .Method("CallLuaFunc", &LuaSceneComponent::CallLuaFunc)
      .Method("SendLuaEvent", &LuaSceneComponent::SendLuaEvent)
      .Method("GetLuaFunctionDelegate", &LuaSceneComponent::GetLuaFunctionDelegate);
  binder.Class<LuaForwarder, Component>("LuaForwarder")
      .Field("luaSceneComponent", &LuaForwarder::luaSceneComponent)
      .Method("CallLuaFunction", [](const LuaForwarder& self, std::string_view name, const Lua::Values& args) {
        self.CallLuaFunction(name, args);
      });
  // The three handlers name LuaForwarder as their base, so luaSceneComponent and CallLuaFunction
  // are declared once above and not repeated here.
  binder.Class<LuaApplicationHandler, LuaForwarder>("LuaApplicationHandler");
  binder.Class<LuaInputHandler, LuaForwarder>("LuaInputHandler");
  binder.Class<LuaPointerHandler, LuaForwarder>("LuaPointerHandler")
      .Field("isSwallowEvent", &LuaPointerHandler::isSwallowEvent)
      .Field("enableEnter", &LuaPointerHandler::enableEnter)
      .Field("enableExit", &LuaPointerHandler::enableExit)
      .Field("enableDown", &LuaPointerHandler::enableDown)
      .Field("enableUp", &LuaPointerHandler::enableUp)
      .Field("enableClick", &LuaPointerHandler::enableClick)
      .Field("enableInitDrag", &LuaPointerHandler::enableInitDrag)
      .Field("enableBeginDrag", &LuaPointerHandler::enableBeginDrag)
      .Field("enableDrag", &LuaPointerHandler::enableDrag)
      .Field("enableEndDrag", &LuaPointerHandler::enableEndDrag)
      .Field("enableDrop", &LuaPointerHandler::enableDrop)
      .Field("enableScroll", &LuaPointerHandler::enableScroll);
  binder.Class<LuaEventSender, Component>("LuaEventSender")
      .Property("EnvExist", &LuaEventSender::EnvExist)
      .Method("SendEventToLua", &LuaEventSender::SendEventToLua)
      .Method("SendEventToLuaParms", &LuaEventSender::SendEventToLuaParms);
  binder.Statics("MoveCurve")
      .Static("ParseFromJson", &MoveCurve::ParseFromJson)
      .Static("ToLuaJson", &MoveCurve::ToLuaJson);
}

void PublishLogging(Lua::Binder& binder) {
  binder.Enum<XLogType>("XLogType");
  auto hub = binder.Statics("XLog").Static("ToString", [] { return XLog::Instance().ToString(); });
  // One function per enumerator: a member named Foo would be published as LogFoo. A new log level
  // therefore reaches scripts without a change here.
  for (const auto& type : NamesOf(XLogType{}).Members()) {
    // Without arguments the text is the message; with them it is a composite format.
    hub.Static("Log" + std::string(type.name),
               [level = XLogType{type.value}](const std::string& text, const Lua::Values& args) {
                 // This path goes round FormatArgs, so braces in a text logged by itself are not
                 // read as placeholders. The level is captured by value, because the lambda
                 // outlives the loop variable.
                 if (args.empty()) return XLog::Instance().Log(level, text);
                 std::vector<std::string> texts;
                 // texts is declared outside this statement so that it outlives the formatting,
                 // which reads the strings the arguments borrow. For "{0} of {1}" with 3 and nil,
                 // the first argument is the integer 3 and the second an empty text, giving "3 of
                 // ".
                 XLog::Instance().Log(level, FormatArgs(text, ToFormatArgs(args, texts)));
               });
  }
  binder.Class<ConsoleXLogger>("ConsoleXLogger")
      .Method("GetLogCount", &ConsoleXLogger::GetLogCount)
      .Method("GetTraces", &ConsoleXLogger::GetTraces)
      .Method("GetTraceByRex", &ConsoleXLogger::GetTraceByRex)
      .Method("EnableEngineLogReceiver", &ConsoleXLogger::EnableEngineLogReceiver)
      .Method("DisableEngineLogReceiver", &ConsoleXLogger::DisableEngineLogReceiver)
      .Method("Release", &ConsoleXLogger::Release);
  binder.Statics("CrashHelper")
      .Static("SetServerUrl", &CrashHelper::SetServerUrl)
      .Static("GetServerUrlByJava", &CrashHelper::GetServerUrlByJava)
      .Static("SetUserId", &CrashHelper::SetUserId)
      .Static("SetServerIP", &CrashHelper::SetServerIP)
      .Static("ReportError", &CrashHelper::ReportError)
      .Static("ReportGameStart", &CrashHelper::ReportGameStart)
      .Static("UrlEncode", &CrashHelper::UrlEncode);
}

}  // namespace Brask
