/*
 * Connects engine events to Lua. LuaSceneComponent binds a table when it is created, calls that
 * table's functions through the life cycle and lets go of it on destruction. The forwarders hold
 * no table: they go through a LuaSceneComponent, which looks the function up by name at each call,
 * so a missing function or environment makes the call do nothing. LuaEventSender bypasses the
 * tables and sends through the LuaManager.
 */
#include "client/framework/script/lua_components.h"

#include "core/table/string_utils.h"
#include "platform/system/input.h"

namespace Brask {
namespace {

using Kind = Engine::PointerEventKind;

struct PointerRoute {
  Kind kind;
  bool LuaPointerHandler::*enabled;
  const char* function;
};

// A kind without a row here never reaches Lua, though it can still be passed on. A new kind needs
// a row and a flag in LuaPointerHandler.
constexpr PointerRoute kPointerRoutes[] = {
    {Kind::Enter, &LuaPointerHandler::enableEnter, "OnPointerEnter"},
    {Kind::Exit, &LuaPointerHandler::enableExit, "OnPointerExit"},
    {Kind::Down, &LuaPointerHandler::enableDown, "OnPointerDown"},
    {Kind::Up, &LuaPointerHandler::enableUp, "OnPointerUp"},
    {Kind::Click, &LuaPointerHandler::enableClick, "OnPointerClick"},
    {Kind::PotentialDrag, &LuaPointerHandler::enableInitDrag, "OnInitializePotentialDrag"},
    {Kind::BeginDrag, &LuaPointerHandler::enableBeginDrag, "OnBeginDrag"},
    {Kind::Drag, &LuaPointerHandler::enableDrag, "OnDrag"},
    {Kind::EndDrag, &LuaPointerHandler::enableEndDrag, "OnEndDrag"},
    {Kind::Drop, &LuaPointerHandler::enableDrop, "OnDrop"},
    {Kind::Scroll, &LuaPointerHandler::enableScroll, "OnScroll"},
};

}  // namespace

void LuaSceneComponent::Initilize(const std::string& luaFilePath) {
  if (LuaModule) return Engine::LogError("已绑定Lua脚本：" + name());
  if (m_LuaFilePath.empty()) return Engine::LogError("luaFilePath is Empty! " + name());
  const Ptr<LuaManager> manager = LuaManager::Instance();
  const Lua::Value table = manager->BindLuaClass(m_LuaFilePath, object());
  if (!table.IsTable()) return Engine::LogError("Lua脚本没有返回Table对象：" + m_LuaFilePath);

  LuaModule = table;
  // Loops over a copy, so that a change to the blackboard while storing cannot upset the loop.
  for (const Variable& variable : std::vector(blackboard)) variable.StoreInto(table, *manager->Env());
  m_LuaFilePath = luaFilePath;
}

Lua::Value LuaSceneComponent::GetLuaFunctionDelegate(std::string_view name) const {
  // The environment is tested before the lookup, because the table handle can outlive it.
  const Lua::Value function = LuaModule && EnvExist() ? LuaModule.Get(name) : Lua::Value();
  return function.IsFunction() ? function : Lua::Value();
}

// "Open;3" calls Open with the text "3"; with three or more parts nothing is called.
void LuaSceneComponent::CallLuaFunc(std::string_view call) const {
  const auto parts = StringUtils::Split(call, ";");
  if (parts.size() == 1) CallLuaFunction(parts[0]);
  if (parts.size() == 2) CallLuaFunction(parts[0], parts[1]);
}

void LuaSceneComponent::SendLuaEvent(const std::string& name) const {
  if (EnvExist()) LuaManager::Instance()->SendEvent(name);
}

void LuaSceneComponent::OnCreate() {
  // Binding comes first, since Awake is looked up in the table; if it fails, this and later calls
  // do nothing.
  Initilize(m_LuaFilePath);
  CallLuaFunction("Awake");
}

void LuaSceneComponent::OnEnable() {
  CallLuaFunction("InternalOnEnable");
  CallLuaFunction("OnEnable");
}

void LuaSceneComponent::OnStart() {
  CallLuaFunction("Start");
  CallLuaFunction("Register");
}

void LuaSceneComponent::OnDisable() {
  CallLuaFunction("InternalOnDisable");
  CallLuaFunction("OnDisable");
}

void LuaSceneComponent::OnDestroy() {
  CallLuaFunction("Unregister");
  CallLuaFunction("OnDestroy");
  // Released last, because both calls above still need the table.
  LuaModule = Lua::Value();
}

void LuaForwarder::OnCreate() {
  if (!luaSceneComponent) luaSceneComponent = object().GetComponent<LuaSceneComponent>();
}

void LuaPointerHandler::OnPointerEvent(Kind kind, const Engine::PointerData& data) {
  for (const PointerRoute& route : kPointerRoutes) {
    if (route.kind == kind && this->*route.enabled) CallLuaFunction(route.function, data);
  }
  // Read after the Lua call, so a function that changes the flag affects this same event. An event
  // whose own switch is off is passed on too.
  if (!isSwallowEvent) PassOn(kind, data);
}

// Hits listed before this object are skipped. For hits A, this, B without a handler and C with
// one, only C receives the event. When this object is not among the hits, nobody does.
void LuaPointerHandler::PassOn(Kind kind, const Engine::PointerData& data) const {
  bool passedSelf = false;
  for (const Ptr<Engine::Graphic> hit : Engine::PointerRouter::HitsAt(data.position)) {
    Engine::SceneObject& target = hit->object();
    if (&target == &object()) {
      passedSelf = true;
    } else if (passedSelf && target.GetComponent<LuaPointerHandler>()) {
      return Engine::PointerRouter::Deliver(target, kind, data);
    }
  }
}

// Replaces a component that was set beforehand, whereas LuaForwarder's version keeps it.
void LuaInputHandler::OnCreate() { luaSceneComponent = object().GetComponent<LuaSceneComponent>(); }

void LuaInputHandler::OnUpdate() {
  if (Engine::Input().WasReleased(Engine::Key::Escape)) CallLuaFunction("OnKeyUpEscape");
  if (Engine::Input().WasReleased(Engine::Key::Home)) CallLuaFunction("OnKeyUpHome");
  if (Engine::Input().WasReleased(Engine::Key::Menu)) CallLuaFunction("OnKeyUpMenu");
}

void LuaEventSender::SendEventToLua(const std::string& eventName) const {
  if (EnvExist()) LuaManager::Instance()->SendEvent(eventName, object());
}

void LuaEventSender::SendEventToLuaParms(std::string_view text) const {
  if (!EnvExist()) return;
  const Ptr<LuaManager> manager = LuaManager::Instance();
  Lua::Values values;
  for (const std::string_view part : StringUtils::Split(text, ";")) values.push_back(manager->Env()->ToValue(part));
  manager->SendEvent(values);
}

}  // namespace Brask
