// Publishes C++ classes to the scripts, one line a member. Everything appears below the global table Brask.
//
//   void PublishDoors(Lua::Binder& binder) {
//     binder.Class<Door, Engine::Component>("Town.Door")
//         .Field("locked", &Door::locked)
//         .Property("angle", &Door::angle, &Door::SetAngle)
//         .Method("Open", &Door::Open)
//         .Method("Open", [](Door& door, float seconds) { door.OpenOver(seconds); })
//         .Event("opened", &Door::opened)
//         .StaticProperty("count", [] { return Door::Count(); });
//   }
//
// Members of one name are overloads, tried in the order given. A parameter that can be none (std::optional, Ptr,
// Handle, Shared, std::function) may be nil or left out at the end. client/lua/stack.h says how each type crosses.
#pragma once

#include <initializer_list>
#include <string>
#include <type_traits>
#include <utility>

#include "client/lua/class_registry.h"
#include "client/lua/interpreter.h"
#include "platform/scene/event.h"

namespace Brask::Lua {
namespace Detail {

template <class Result, class... Args>
struct Invoker {
  using Function = std::function<Result(Args...)>;
  using Indexes = std::make_integer_sequence<int, sizeof...(Args)>;
  static constexpr bool kVariadic = (std::is_same_v<std::decay_t<Args>, Values> || ...);

  static bool Accepts(lua_State* state) {
    return (kVariadic || lua_gettop(state) <= static_cast<int>(sizeof...(Args))) && AllMatch(state, Indexes{});
  }

  template <int... I>
  static bool AllMatch([[maybe_unused]] lua_State* state, std::integer_sequence<int, I...>) {
    return (ConverterOf<Args>::Matches(state, I + 1) && ...);
  }

  template <int... I>
  static Result Apply(const Function& function, [[maybe_unused]] lua_State* state, std::integer_sequence<int, I...>) {
    return function(ConverterOf<Args>::Get(state, I + 1)...);
  }

  int operator()(lua_State* state) const {
    const int top = lua_gettop(state);
    if constexpr (std::is_void_v<Result>) {
      Apply(function, state, Indexes{});
    } else {
      Push(state, Apply(function, state, Indexes{}));
    }
    return lua_gettop(state) - top;
  }

  Function function;
};

inline Overload MakeOverload(RawFunction function) { return {nullptr, std::move(function)}; }

template <class Result, class... Args>
Overload MakeOverload(std::function<Result(Args...)> function) {
  return {&Invoker<Result, Args...>::Accepts, Invoker<Result, Args...>{std::move(function)}};
}

template <class Self, class Callable>
Overload Wrap(Callable callable) {
  return MakeOverload(std::function(std::move(callable)));
}

template <class Self, class Owner, class Result, class... Args, bool kNoExcept>
Overload Wrap(Result (Owner::*method)(Args...) noexcept(kNoExcept)) {
  return MakeOverload(std::function<Result(Self&, Args...)>(method));
}

template <class Self, class Owner, class Result, class... Args, bool kNoExcept>
Overload Wrap(Result (Owner::*method)(Args...) const noexcept(kNoExcept)) {
  return MakeOverload(std::function<Result(const Self&, Args...)>(method));
}

template <class T>
struct Untransient {
  using Type = T;
};

template <class T>
struct Untransient<Engine::Transient<T>> {
  using Type = T;
};

void AddOverload(ClassInfo& info, ClassInfo::Members& members, const std::string& name, OverloadSet Member::*slot,
                 Overload overload);

}  // namespace Detail

// What scripts get for an event: AddListener gives the number that RemoveListener takes.
struct EventAccess {
  std::function<Engine::ListenerId(Value)> add;
  std::function<void(Engine::ListenerId)> remove;
  std::function<void()> clear;
};

// A Lua function that calls a C++ one.
template <class Callable>
RawFunction ToFunction(std::string name, Callable callable) {
  return [set = OverloadSet{std::move(name), {Detail::Wrap<void>(std::move(callable))}}](lua_State* state) {
    return set.Call(state);
  };
}

// Every callable may be a member function, a function or a lambda; for an instance member, the instance comes first.
// One of the form int(lua_State*) gets the raw stack.
template <class T>
class ClassBinder {
 public:
  explicit ClassBinder(ClassInfo& info) : info_(info) {}

  // Operators go by Lua's names, such as "__add"; "__index" and "__newindex" get the keys that no member has.
  ClassBinder& Method(const std::string& name, auto callable) {
    return Add(info_.members, name, &Member::method, callable);
  }

  ClassBinder& Property(const std::string& name, auto getter) {
    return Add(info_.members, name, &Member::getter, getter);
  }
  ClassBinder& Property(const std::string& name, auto getter, auto setter) {
    return Property(name, getter).Add(info_.members, name, &Member::setter, setter);
  }

  // Read and written by value.
  template <class Stored, class Owner>
  ClassBinder& Field(const std::string& name, Stored Owner::*field) {
    using Plain = typename Detail::Untransient<Stored>::Type;
    return Property(
        name, [field](const T& self) -> Plain { return self.*field; },
        [field](T& self, const Plain& value) { self.*field = value; });
  }

  template <class Owner, class... Args>
  ClassBinder& Event(const std::string& name, Engine::Event<Args...> Owner::*event) {
    return Property(name, [event](T& self) {
      const auto target = [ event, owner = Engine::Handle<T>(self) ]() -> auto& { return (*owner).*event; };
      const auto add = [target](Value listener) {
        return target().Add([listener](Args... args) {
          if (listener) listener.Call(args...);
        });
      };
      return EventAccess{add, [target](Engine::ListenerId id) { target().Remove(id); }, [target] { target().Clear(); }};
    });
  }

  ClassBinder& Static(const std::string& name, auto callable) {
    return Add(info_.statics, name, &Member::method, callable);
  }

  // A getter that gives a singleton returns a Ptr to it; a reference would be copied.
  ClassBinder& StaticProperty(const std::string& name, auto getter) {
    return Add(info_.statics, name, &Member::getter, getter);
  }
  ClassBinder& StaticProperty(const std::string& name, auto getter, auto setter) {
    return StaticProperty(name, getter).Add(info_.statics, name, &Member::setter, setter);
  }

  // `access` gives a reference to the variable.
  ClassBinder& StaticField(const std::string& name, auto access) {
    using Stored = std::remove_reference_t<decltype(access())>;
    return StaticProperty(
        name, [access]() -> Stored { return access(); }, [access](const Stored& value) { access() = value; });
  }

  // Scripts call the class table; the callable gives the new instance.
  ClassBinder& Constructor(auto callable) {
    info_.constructor.overloads.push_back(Detail::Wrap<T>(callable));
    return *this;
  }

 private:
  ClassBinder& Add(ClassInfo::Members& members, const std::string& name, OverloadSet Member::*slot, auto callable) {
    Detail::AddOverload(info_, members, name, slot, Detail::Wrap<T>(callable));
    return *this;
  }

  ClassInfo& info_;
};

// Publishes members of a singleton as statics, for a class that scripts know as static.
template <class T>
class SingletonBinder {
 public:
  SingletonBinder(ClassBinder<void> statics, T& (*instance)()) : statics_(statics), instance_(instance) {}

  template <class Result, class... Args>
  SingletonBinder& Static(const std::string& name, Result (T::*method)(Args...)) {
    return Bound<Result, Args...>(name, method);
  }
  template <class Result, class... Args>
  SingletonBinder& Static(const std::string& name, Result (T::*method)(Args...) const) {
    return Bound<Result, Args...>(name, method);
  }
  SingletonBinder& Static(const std::string& name, auto callable) {
    statics_.Static(name, callable);
    return *this;
  }

  template <class Stored>
  SingletonBinder& StaticField(const std::string& name, Stored T::*field) {
    statics_.StaticField(name, [instance = instance_, field]() -> Stored& { return instance().*field; });
    return *this;
  }

  SingletonBinder& StaticProperty(const std::string& name, auto... accessors) {
    statics_.StaticProperty(name, accessors...);
    return *this;
  }

 private:
  template <class Result, class... Args>
  SingletonBinder& Bound(const std::string& name, auto method) {
    return Static(name, [instance = instance_, method](Args... args) -> Result {
      return (instance().*method)(std::forward<Args>(args)...);
    });
  }

  ClassBinder<void> statics_;
  T& (*instance_)();
};

class Binder {
 public:
  explicit Binder(const Interpreter& interpreter);

  const Interpreter& interpreter() const { return interpreter_; }

  // The path is the class's namespaces and name, joined with dots. It has the members of Base too.
  template <class T, class Base = void>
  ClassBinder<T> Class(const std::string& path) {
    ClassInfo& info = registry_.Info(typeid(T));
    if constexpr (Detail::EngineObject<T>) info.objectType = Engine::ObjectType::Of<T>();
    if constexpr (!std::is_void_v<Base>) {
      info.base = typeid(Base);
      info.toBase = [](void* instance) -> void* { return static_cast<Base*>(static_cast<T*>(instance)); };
    }
    registry_.Publish(interpreter_.state(), info, path);
    return ClassBinder<T>(info);
  }

  // More members for a class that is published elsewhere.
  template <class T>
  ClassBinder<T> Extend() {
    return ClassBinder<T>(registry_.Info(typeid(T)));
  }

  // A class of static members alone.
  ClassBinder<void> Statics(const std::string& path) {
    return ClassBinder<void>(registry_.Statics(interpreter_.state(), path));
  }

  template <class T>
  SingletonBinder<T> StaticsOf(const std::string& path, T& (*instance)()) {
    return {Statics(path), instance};
  }

  // Enumerations are tables of numbers.
  template <class E>
  void Enum(const std::string& path, std::initializer_list<std::pair<const char*, E>> members) {
    const Value table = Table(path);
    for (const auto& [name, value] : members) table.Set(name, value);
  }

  // For one declared with BRASK_ENUM.
  template <class E>
  void Enum(const std::string& path) {
    const Value table = Table(path);
    for (const auto& member : NamesOf(E{}).Members()) table.Set(member.name, member.value);
  }

  // The plain table at a path, made if it is missing.
  Value Table(const std::string& path) const;

 private:
  const Interpreter& interpreter_;
  ClassRegistry& registry_;
};

}  // namespace Brask::Lua
