/*
 * Runs one Lua interpreter for the client and drives the scripts from the engine's callbacks.
 * Creation builds the interpreter, publishes the native classes to it and adds the asset loader.
 * StartupLua has to follow, as it runs the init module and caches the global functions that the
 * frame callbacks call; until then those values are nil and the callbacks pass without effect.
 * Destroy lets go of the cached functions first, then lets the scripts tear themselves down, and
 * frees the interpreter last.
 */
#include "client/framework/script/lua_manager.h"

#include "client/framework/asset/load_manager.h"
#include "client/framework/util/text.h"
#include "client/lua/modules/native_modules.h"
#include "client/published_classes.h"
#include "core/base/arith.h"
#include "core/base/format.h"
#include "platform/scene/scene.h"
#include "platform/system/application.h"
#include "platform/system/clock.h"

namespace Brask {
namespace {

constexpr std::string_view kScriptEnding = ".lua";

// Keeps a failing tear-down step from stopping the next one or the release of the interpreter.
void LogFailure(const std::function<void()>& call) {
  try {
    call();
  } catch (const std::exception& failure) {
    Engine::LogError(failure.what());
  }
}

// The copy keeps the function while it runs, as it may tear the manager down.
void CallIfBound(Lua::Value function, const auto&... args) {
  if (function) function.Call(args...);
}

}  // namespace

std::optional<std::string> LuaCustomLoader::LuaLoad(std::string& path) {
  // Rewrites the caller's string in place. Every dot becomes a slash, so names must come without
  // the ending: "A.lua" would turn into "Lua/A/lua.lua".
  path = "Lua/" + ReplaceAll(path, ".", "/") + std::string(kScriptEnding);
  auto bytes = Vessa::VessaLoadManager::Instance().LoadFileBytesAsset(path);
  if (!bytes) Engine::LogWarning(LoadLuaError(path));
  return bytes;
}

std::string LuaCustomLoader::LoadLuaError(const std::string& fileName) {
  const size_t ending = fileName.ends_with(kScriptEnding) ? kScriptEnding.size() : 0;
  return Format("\n\tno file '{0}'", fileName.substr(0, fileName.size() - ending));
}

void LuaManager::OnCreate() {
  Engine::LogInfo("LuaManager Awake");
  BecomeInstance(*this, "LuaManager is a Singleton Class!");
  _luaEnv = MakeShared<Lua::Interpreter>();
  PublishClasses(*_luaEnv);
  LuaEnvExtension::Extend(*_luaEnv);
  _luaEnv->AddLoader(LuaCustomLoader::LuaLoad);
  // Registered under this manager because the lambda holds a bare `this`; Destroy removes it by
  // that owner.
  Engine::Scenes().loaded.Add(
      *this, [this](Engine::Scene& scene, Engine::SceneLoadMode mode) { OnLevelWasLoaded(scene.name(), ToInt(mode)); });
}

void LuaManager::StartupLua() {
  // Has to run before the lookups, which take the functions as they are at that moment; a global
  // that is replaced later does not change the cached value.
  DoFile("Library.LuaInit");
  _luaUpdateFunction = GetGlobalLuaFunctionDelegate("Update");
  _luaLateUpdateFunction = GetGlobalLuaFunctionDelegate("LateUpdate");
  _luaFixedUpdateFunction = GetGlobalLuaFunctionDelegate("FixedUpdate");
  _bindLuaClassFun = GetGlobalLuaFunctionDelegate("CreateObject");
}

Lua::Values LuaManager::DoFile(const std::string& fileName) {
  // Lua's standard require remembers loaded modules, so a second call with the same name gives the
  // stored result and does not run the script again.
  if (!fileName.empty()) return _luaEnv->Find("require").CallForAll(fileName);
  Engine::LogError("can't do lua file with a null filename");
  return {};
}

Lua::Values LuaManager::DoString(std::string_view chunk) { return _luaEnv->DoString(chunk); }

Lua::Value LuaManager::Global(const std::string& name, int type) const {
  const Lua::Value value = _luaEnv->globals().Get(name);
  return value.type() == type ? value : Lua::Value();
}

Lua::Value LuaManager::BindLuaClass(const std::string& scriptPath, Engine::SceneObject& object) const {
  return _bindLuaClassFun ? _bindLuaClassFun.Call(scriptPath, object) : Lua::Value();
}

void LuaManager::RunLuaOnMainThread(std::function<void()> action) {
  if (action && _luaEnv) _mainThreadActions.push_back(std::move(action));
}

void LuaManager::LuaGC() const {
  if (_luaEnv) _luaEnv->CollectGarbage();
}

void LuaManager::HotReload(const std::vector<std::string>& fileNames) const {
  Lua::Values names;
  for (const std::string& name : fileNames) names.push_back(_luaEnv->ToValue(name));
  CallIfBound(GetGlobalLuaFunctionDelegate("ReloadLuaFiles"), names);
}

void LuaManager::OnUpdate() {
  const Engine::Clock& time = Engine::Time();
  RunMainThreadActions();
  // After a collection at 300.02 the next one comes in the first update past 600.02.
  if (time.time() - lastGCTime > GCInterval) {
    LuaGC();
    lastGCTime = time.time();
  }
  CallIfBound(_luaUpdateFunction, time.deltaTime(), time.unscaledDeltaTime());
}

void LuaManager::OnLateUpdate() { CallIfBound(_luaLateUpdateFunction); }

void LuaManager::OnFixedUpdate() { CallIfBound(_luaFixedUpdateFunction, Engine::Time().fixedDeltaTime); }

// An action that an action adds runs in the same pass.
void LuaManager::RunMainThreadActions() {
  // The index and the fresh size() stay valid when an action queues another or calls Destroy,
  // which empties the vector. The copy keeps the running action alive in both cases.
  for (size_t i = 0; i < _mainThreadActions.size(); ++i) Engine::Guarded(std::function(_mainThreadActions[i]));
  _mainThreadActions.clear();
}

void LuaManager::OnLevelWasLoaded(const std::string& sceneName, int32_t mode) {
  // Looked up again at each scene load until the scripts define it, then kept until Destroy.
  if (!_levelWasLoadedHandler) _levelWasLoadedHandler = GetGlobalLuaFunctionDelegate("OnLevelWasLoaded");
  CallIfBound(_levelWasLoadedHandler, sceneName, mode);
}

void LuaManager::OnDisable() {
  if (Engine::Application().isEditor()) Destroy();
}

void LuaManager::Destroy() {
  for (Lua::Value* function : {&_bindLuaClassFun, &_levelWasLoadedHandler, &_luaUpdateFunction, &_luaLateUpdateFunction,
                               &_luaFixedUpdateFunction}) {
    *function = {};
  }
  _mainThreadActions.clear();
  lastGCTime = 0;
  Engine::Scenes().loaded.RemoveOwnedBy(*this);
  // Ends a repeated call, as when OnDestroy follows an OnDisable in the editor.
  if (!_luaEnv) return;
  TearDownScripts();
  _luaEnv.reset();
}

void LuaManager::TearDownScripts() const {
  LogFailure([this] { CallIfBound(GetGlobalLuaFunctionDelegate("TearDownSystem")); });
  LogFailure([this] {
    // Passes the table as its own first argument, as `Modules:ReleaseAll()` does in Lua.
    if (const Lua::Value modules = GetGlobalLuaTable("Modules")) modules.Get("ReleaseAll").Call(modules);
  });
}

}  // namespace Brask
