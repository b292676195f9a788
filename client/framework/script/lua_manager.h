// The owner of the client's one Lua state, and the only way into it.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "client/framework/util/singleton.h"
#include "client/lua/interpreter.h"
#include "platform/scene/event.h"
#include "platform/scene/scene_object.h"

namespace Brask {

// Finds the scripts among the client's assets.
struct LuaCustomLoader {
  // Turns "A.B" into "Lua/A/B.lua" and gives that asset's bytes.
  static std::optional<std::string> LuaLoad(std::string& path);
  static std::string LoadLuaError(const std::string& fileName);
};

// An error in a script reaches the caller as a Lua::ScriptError. After the tear-down the frame calls do nothing.
class LuaManager : public Engine::Component, public ComponentInstance<LuaManager> {
 public:
  static constexpr float GCInterval = 300;  // Seconds of game time.

  // Whether there is a manager that still has its state.
  static bool EnvExist() { return Instance() && Instance()->Env(); }
  const Shared<Lua::Interpreter>& Env() const { return _luaEnv; }

  // Runs "Library.LuaInit" and takes the globals that are called from then on.
  void StartupLua();
  // Requires a module.
  Lua::Values DoFile(const std::string& fileName);
  Lua::Values DoString(std::string_view chunk);

  // Nil when the global is missing or of another kind.
  Lua::Value GetGlobalLuaTable(const std::string& name) const { return Global(name, LUA_TTABLE); }
  Lua::Value GetGlobalLuaFunctionDelegate(const std::string& name) const { return Global(name, LUA_TFUNCTION); }
  Lua::Value CreateNewTable() const { return _luaEnv->NewTable(); }

  // What the scripts' "CreateObject" gives.
  Lua::Value BindLuaClass(const std::string& scriptPath, Engine::SceneObject& object) const;
  // To GM.EventCenter.DispatchEvent, if the scripts have it.
  void SendEvent(const auto&... values) const {
    if (const Lua::Value dispatch = _luaEnv->Find("GM.EventCenter.DispatchEvent")) dispatch.Call(values...);
  }
  // At the start of the manager's next update. Despite its name, for the main thread only.
  void RunLuaOnMainThread(std::function<void()> action);
  void LuaGC() const;
  void HotReload(const std::vector<std::string>& fileNames) const;
  void Destroy();

  float lastGCTime = 0;

 protected:
  void OnCreate() override;
  void OnUpdate() override;
  void OnLateUpdate() override;
  void OnFixedUpdate() override;
  void OnDisable() override;
  void OnDestroy() override { Destroy(); }

 private:
  Lua::Value Global(const std::string& name, int type) const;
  void RunMainThreadActions();
  void OnLevelWasLoaded(const std::string& sceneName, int32_t mode);
  void TearDownScripts() const;

  Engine::Transient<Shared<Lua::Interpreter>> _luaEnv;
  Lua::Value _bindLuaClassFun;
  Lua::Value _levelWasLoadedHandler;
  Lua::Value _luaUpdateFunction;
  Lua::Value _luaLateUpdateFunction;
  Lua::Value _luaFixedUpdateFunction;
  std::vector<std::function<void()>> _mainThreadActions;
};

}  // namespace Brask
