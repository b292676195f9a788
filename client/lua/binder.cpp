/*
 * Adds named overloads to a class's member tables and publishes the event type through which
 * scripts add and remove listeners.
 */
#include "client/lua/binder.h"

namespace Brask::Lua {

void Detail::AddOverload(ClassInfo& info, ClassInfo::Members& members, const std::string& name,
                         OverloadSet Member::*slot, Overload overload) {
  OverloadSet& set = members[name].*slot;
  // The full name, such as "Town.Door.Open", heads the error when no overload fits.
  set.name = info.name + "." + name;
  set.overloads.push_back(std::move(overload));
}

Binder::Binder(const Interpreter& interpreter)
    : interpreter_(interpreter), registry_(ClassRegistry::Of(interpreter.state())) {
  // A second Binder on the same interpreter finds the members in the registry and stops;
  // publishing the path again would raise a StateError.
  if (!registry_.Info(typeid(EventAccess)).members.empty()) return;
  Class<EventAccess>("Engine.Event")
      .Method("AddListener",
              [](const EventAccess& event, Value listener) {
                if (!listener.IsFunction()) throw ArgumentError("A listener must be a function");
                return event.add(std::move(listener));
              })
      .Method("RemoveListener", [](const EventAccess& event, Engine::ListenerId id) { event.remove(id); })
      .Method("RemoveAllListeners", [](const EventAccess& event) { event.clear(); });
}

Value Binder::Table(const std::string& path) const {
  return interpreter_.Make([&](lua_State* state) { ClassRegistry::PushTable(state, path); });
}

}  // namespace Brask::Lua
