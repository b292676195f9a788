// The components through which scene objects get their behaviour from Lua tables.
#pragma once

#include <string>
#include <vector>

#include "client/framework/script/lua_manager.h"
#include "client/framework/script/scene_variable.h"
#include "platform/ui/pointer.h"

namespace Brask {

// Binds its object to the table that the scripts' "CreateObject" makes, and forwards the life cycle to it.
class LuaSceneComponent : public Engine::Component {
 public:
  enum class UpdateFlag { None = 0, FixedUpdate = 1, Update = 2, LateUpdate = 4 };

  // Binds m_LuaFilePath; the given path replaces that once the binding has succeeded.
  void Initilize(const std::string& luaFilePath);

  // The table's function of that name, looked up anew; nil when there is none or no table is bound.
  Lua::Value GetLuaFunctionDelegate(std::string_view name) const;

  // With the table as the first argument. A missing function does nothing and gives nil.
  Lua::Value CallLuaFunction(std::string_view name, const auto&... args) const {
    const Lua::Value table = LuaModule;
    const Lua::Value function = GetLuaFunctionDelegate(name);
    return function ? function.Call(table, args...) : Lua::Value();
  }

  // For scene events: "Function" or "Function;argument".
  void CallLuaFunc(std::string_view call) const;
  void SendLuaEvent(const std::string& name) const;
  bool EnvExist() const { return LuaManager::EnvExist(); }

  std::string m_LuaFilePath;
  std::vector<Variable> blackboard;  // Stored into the table when it is bound.
  Engine::Transient<Lua::Value> LuaModule;

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnStart() override;
  void OnDisable() override;
  void OnDestroy() override;
};

// What the components that forward to a LuaSceneComponent share. When none is set, it is the one beside them.
class LuaForwarder : public Engine::Component {
 public:
  void CallLuaFunction(std::string_view name, const auto&... args) const {
    if (luaSceneComponent) luaSceneComponent->CallLuaFunction(name, args...);
  }

  Engine::Handle<LuaSceneComponent> luaSceneComponent;

 protected:
  void OnCreate() override;
};

class LuaPointerHandler : public LuaForwarder, public Engine::PointerHandler {
 public:
  // It takes every event, also those that it does not forward.
  bool Handles(Engine::PointerEventKind kind) const override { return true; }
  void OnPointerEvent(Engine::PointerEventKind kind, const Engine::PointerData& data) override;

  bool isSwallowEvent = true;  // Otherwise each event also goes to the next such handler under the pointer.
  bool enableEnter = false;
  bool enableExit = false;
  bool enableDown = false;
  bool enableUp = false;
  bool enableClick = false;
  bool enableInitDrag = false;
  bool enableBeginDrag = false;
  bool enableDrag = false;
  bool enableEndDrag = false;
  bool enableDrop = false;
  bool enableScroll = false;

 private:
  void PassOn(Engine::PointerEventKind kind, const Engine::PointerData& data) const;
};

class LuaApplicationHandler : public LuaForwarder {
 protected:
  void OnApplicationPause(bool paused) override { CallLuaFunction("OnApplicationPause", paused); }
  void OnApplicationFocus(bool focused) override { CallLuaFunction("OnApplicationFocus", focused); }
  void OnApplicationQuit() override { CallLuaFunction("OnApplicationQuit"); }
};

// The phone's three hardware keys.
class LuaInputHandler : public LuaForwarder {
 protected:
  void OnCreate() override;
  void OnUpdate() override;
};

// Lets scene events reach the scripts' event centre.
class LuaEventSender : public Engine::Component {
 public:
  // Sends the name and this object.
  void SendEventToLua(const std::string& eventName) const;
  // Sends the parts of "Event;1;2" as texts.
  void SendEventToLuaParms(std::string_view text) const;
  bool EnvExist() const { return LuaManager::EnvExist(); }
};

}  // namespace Brask
