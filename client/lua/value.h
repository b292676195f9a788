// Lua values held from C++.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/lua/stack.h"

namespace Brask::Lua {

class Value;

// Pushed as that many values. As the last parameter of a published function, it takes all remaining arguments.
struct Values : std::vector<Value> {
  using std::vector<Value>::vector;
};

// Keeps any Lua value alive. It may outlive the Lua state, and is nil from then on. For the main thread only.
// Indexing or calling a value that does not allow it raises a ScriptError, as any error in the script does.
class Value {
 public:
  Value() = default;
  // The value at a stack index.
  Value(lua_State* state, int index);

  int type() const;  // LUA_TNIL, LUA_TTABLE ...
  bool IsTable() const { return type() == LUA_TTABLE; }
  bool IsFunction() const { return type() == LUA_TFUNCTION; }
  // Anything but nil.
  explicit operator bool() const { return type() != LUA_TNIL; }
  // Lua's raw equality.
  bool operator==(const Value& other) const;
  // As Lua's tostring.
  std::string ToString() const;

  // Nothing for nil and for a value of another kind.
  template <class T>
  std::optional<T> As() const {
    std::optional<T> result;
    if (!*this) return result;
    Use([&](lua_State* state) {
      if (Converter<T>::Matches(state, 1)) result.emplace(Converter<T>::Get(state, 1));
    });
    return result;
  }

  template <class Key>
  Value Get(const Key& key) const {
    Value result;
    Use([&](lua_State* state) {
      Push(state, key);
      lua_gettable(state, 1);
      result = Value(state, -1);
    });
    return result;
  }

  template <class Key, class T>
  void Set(const Key& key, const T& value) const {
    Use([&](lua_State* state) {
      Push(state, key);
      Push(state, value);
      lua_settable(state, 1);
    });
  }

  // A table's keys and values, in Lua's own order.
  std::vector<std::pair<Value, Value>> Entries() const;

  template <class... Args>
  Values CallForAll(const Args&... args) const {
    return CallWith([&]([[maybe_unused]] lua_State* state) { (Push(state, args), ...); });
  }

  // Gives the first result.
  template <class... Args>
  Value Call(const Args&... args) const {
    const Values results = CallForAll(args...);
    return results.empty() ? Value() : results.front();
  }

  void PushOnto(lua_State* state) const;

 private:
  struct Reference;

  // Protected, with the value at index 1.
  void Use(const std::function<void(lua_State*)>& body) const;
  Values CallWith(const std::function<void(lua_State*)>& pushArguments) const;

  std::shared_ptr<const Reference> reference_;
};

template <>
struct Converter<Value> {
  static bool Matches(lua_State* state, int index) { return true; }
  static Value Get(lua_State* state, int index) { return {state, index}; }
  static void Push(lua_State* state, const Value& value) { value.PushOnto(state); }
};

template <>
struct Converter<Values> {
  static bool Matches(lua_State* state, int index) { return true; }
  static Values Get(lua_State* state, int index);
  static void Push(lua_State* state, const Values& values);
};

// A Lua function as a callback; nil is the empty one. Once the state is gone it does nothing and gives Result{}.
template <class Result, class... Args>
struct Converter<std::function<Result(Args...)>> {
  static bool Matches(lua_State* state, int index) {
    return lua_isnoneornil(state, index) || lua_isfunction(state, index);
  }
  static std::function<Result(Args...)> Get(lua_State* state, int index) {
    if (lua_isnoneornil(state, index)) return nullptr;
    return Callback{Value(state, index)};
  }
  // Only a callback that came from a script goes back to one; any other reads as nil.
  static void Push(lua_State* state, const std::function<Result(Args...)>& function) {
    const Callback* callback = function.template target<Callback>();
    callback ? callback->function.PushOnto(state) : lua_pushnil(state);
  }

 private:
  struct Callback {
    Result operator()(Args... args) const {
      const Value result = function ? function.Call(args...) : Value();
      if constexpr (!std::is_void_v<Result>) return result.As<Result>().value_or(Result{});
    }

    Value function;
  };
};

}  // namespace Brask::Lua
