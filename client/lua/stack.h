// The crossing between C++ and Lua, and how each C++ type is carried over it.
//
// Lua is linked in its C++ build, so its errors are exceptions and unwind through destructors.
#pragma once

#include <array>
#include <concepts>
#include <functional>
#include <lua.hpp>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <typeindex>
#include <utility>
#include <vector>

#include "core/base/error.h"
#include "platform/scene/object.h"

namespace Brask::Lua {

// An error raised in a script, with its traceback.
class ScriptError : public Error {
 public:
  using Error::Error;
};

// Runs the body on an empty stack of its own; whatever Lua raises comes out as a ScriptError.
void Protect(lua_State* state, const std::function<void()>& body);

// For functions that Lua calls: an exception becomes a Lua error. Gives the body's number of results.
int Catch(lua_State* state, const std::function<int()>& body);

// Each specialisation has Matches (can the value at an index become a T?), Get (after Matches) and Push.
// The primary template serves the classes published through a Binder.
template <class T>
struct Converter;

template <class T>
using ConverterOf = Converter<std::decay_t<T>>;

template <class T>
void Push(lua_State* state, T&& value) {
  luaL_checkstack(state, 4, nullptr);
  ConverterOf<T>::Push(state, std::forward<T>(value));
}

// "number", or the published name of an object's class.
std::string KindAt(lua_State* state, int index);

// Raises an ArgumentError for a value of another kind.
template <class T>
decltype(auto) Get(lua_State* state, int index) {
  index = lua_absindex(state, index);
  if (!ConverterOf<T>::Matches(state, index))
    throw ArgumentError("Unexpected " + KindAt(state, index) + " from a script");
  return ConverterOf<T>::Get(state, index);
}

namespace Detail {

// An engine object always crosses as the same Lua value, which stays valid, as a destroyed object, when it is gone.
void PushObject(lua_State* state, Engine::Object* object);
// Null for any other value; the handle reads as none for a destroyed object.
const Engine::Handle<Engine::Object>* ObjectAt(lua_State* state, int index);

// Instances of other published classes. A pointer that owns nothing lends the instance.
void PushInstance(lua_State* state, std::type_index type, std::shared_ptr<void> instance);
std::shared_ptr<void> InstanceAt(lua_State* state, int index, std::type_index type);

template <class T>
concept EngineObject = std::derived_from<T, Engine::Object>;

template <class T>
T* PointerAt(lua_State* state, int index) {
  if constexpr (std::is_polymorphic_v<T>) {
    if (const auto* object = ObjectAt(state, index)) return dynamic_cast<T*>(object->get());
  }
  return static_cast<T*>(InstanceAt(state, index, typeid(T)).get());
}

template <class T>
void PushPointer(lua_State* state, T* pointer) {
  auto* writable = const_cast<std::remove_const_t<T>*>(pointer);
  if constexpr (EngineObject<T>) {
    PushObject(state, writable);
  } else {
    PushInstance(state, typeid(T), std::shared_ptr<void>(std::shared_ptr<void>(), writable));
  }
}

// Nil and destroyed objects are none.
template <class Pointer, class T>
struct NullableConverter {
  static bool Matches(lua_State* state, int index) {
    const auto* object = ObjectAt(state, index);
    return lua_isnoneornil(state, index) || (object && !*object) || PointerAt<T>(state, index);
  }
  static Pointer Get(lua_State* state, int index) { return PointerAt<T>(state, index); }
  static void Push(lua_State* state, const Pointer& pointer) { PushPointer(state, pointer.get()); }
};

// Calls visit with the stack index of each element of a sequence, until it gives false.
bool ForEachElement(lua_State* state, int index, const std::function<bool(int)>& visit);

template <class List>
void PushList(lua_State* state, const List& list) {
  lua_createtable(state, Count(list), 0);
  lua_Integer position = 0;
  for (const auto& element : list) {
    Lua::Push(state, element);
    lua_rawseti(state, -2, ++position);
  }
}

}  // namespace Detail

// An engine object crosses as a weak handle and anything else as a copy.
template <class T>
struct Converter {
  static_assert(std::is_class_v<T>, "This type cannot cross to Lua");

  static bool Matches(lua_State* state, int index) { return Detail::PointerAt<T>(state, index) != nullptr; }
  static T& Get(lua_State* state, int index) { return *Detail::PointerAt<T>(state, index); }
  static void Push(lua_State* state, const T& value) {
    if constexpr (Detail::EngineObject<T>) {
      Detail::PushPointer(state, &value);
    } else {
      Detail::PushInstance(state, typeid(T), std::make_shared<T>(value));
    }
  }
  static void Push(lua_State* state, T&& value) requires(!Detail::EngineObject<T>) {
    Detail::PushInstance(state, typeid(T), std::make_shared<T>(std::move(value)));
  }
};

template <class T>
struct Converter<Engine::Handle<T>> : Detail::NullableConverter<Engine::Handle<T>, T> {};

// Unless T is an engine object this only lends it, which is safe for what outlives the Lua state, such as State<T>().
template <class T>
struct Converter<Ptr<T>> : Detail::NullableConverter<Ptr<T>, T> {};

template <Detail::EngineObject T>
struct Converter<T*> {
  static void Push(lua_State* state, T* object) { Detail::PushPointer(state, object); }
};

// Scripts share in the instance.
template <class T>
struct Converter<Shared<T>> {
  static bool Matches(lua_State* state, int index) { return lua_isnoneornil(state, index) || Get(state, index); }
  static Shared<T> Get(lua_State* state, int index) {
    return std::static_pointer_cast<T>(Detail::InstanceAt(state, index, typeid(T)));
  }
  static void Push(lua_State* state, const Shared<T>& value) {
    Detail::PushInstance(state, typeid(T), std::const_pointer_cast<std::remove_const_t<T>>(value.shared()));
  }
};

template <>
struct Converter<std::nullptr_t> {
  static void Push(lua_State* state, std::nullptr_t) { lua_pushnil(state); }
};

template <>
struct Converter<bool> {
  static bool Matches(lua_State* state, int index) { return lua_isboolean(state, index); }
  static bool Get(lua_State* state, int index) { return lua_toboolean(state, index); }
  static void Push(lua_State* state, bool value) { lua_pushboolean(state, value); }
};

// Any whole number that fits; unsigned 64-bit values keep their bits.
template <std::integral T>
struct Converter<T> {
  static bool Matches(lua_State* state, int index) {
    int isWhole = 0;
    const lua_Integer value = lua_type(state, index) == LUA_TNUMBER ? lua_tointegerx(state, index, &isWhole) : 0;
    return isWhole && static_cast<lua_Integer>(static_cast<T>(value)) == value;
  }
  static T Get(lua_State* state, int index) { return static_cast<T>(lua_tointeger(state, index)); }
  static void Push(lua_State* state, T value) { lua_pushinteger(state, static_cast<lua_Integer>(value)); }
};

template <std::floating_point T>
struct Converter<T> {
  static bool Matches(lua_State* state, int index) { return lua_type(state, index) == LUA_TNUMBER; }
  static T Get(lua_State* state, int index) { return static_cast<T>(lua_tonumber(state, index)); }
  static void Push(lua_State* state, T value) { lua_pushnumber(state, value); }
};

template <class T>
requires std::is_enum_v<T>
struct Converter<T> : Converter<int32_t> {
  static T Get(lua_State* state, int index) { return static_cast<T>(lua_tointeger(state, index)); }
  static void Push(lua_State* state, T value) { lua_pushinteger(state, static_cast<lua_Integer>(value)); }
};

// Texts and byte arrays are both Lua strings.
template <>
struct Converter<std::string_view> {
  static bool Matches(lua_State* state, int index) { return lua_type(state, index) == LUA_TSTRING; }
  static std::string_view Get(lua_State* state, int index) {
    size_t size = 0;
    const char* text = lua_tolstring(state, index, &size);
    return {text, size};
  }
  static void Push(lua_State* state, std::string_view text) { lua_pushlstring(state, text.data(), text.size()); }
};

template <>
struct Converter<const char*> : Converter<std::string_view> {};

template <>
struct Converter<std::string> : Converter<std::string_view> {
  static std::string Get(lua_State* state, int index) {
    return std::string(Converter<std::string_view>::Get(state, index));
  }
};

template <>
struct Converter<std::vector<uint8_t>> : Converter<std::string_view> {
  static std::vector<uint8_t> Get(lua_State* state, int index) {
    const std::string_view bytes = Converter<std::string_view>::Get(state, index);
    return {bytes.begin(), bytes.end()};
  }
  static void Push(lua_State* state, const std::vector<uint8_t>& bytes) {
    lua_pushlstring(state, reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
};

// Nil, or an argument that was left out.
template <class T>
struct Converter<std::optional<T>> {
  static bool Matches(lua_State* state, int index) {
    return lua_isnoneornil(state, index) || Converter<T>::Matches(state, index);
  }
  static std::optional<T> Get(lua_State* state, int index) {
    if (lua_isnoneornil(state, index)) return std::nullopt;
    return Converter<T>::Get(state, index);
  }
  static void Push(lua_State* state, const std::optional<T>& value) {
    value ? Lua::Push(state, *value) : lua_pushnil(state);
  }
};

// Lists cross as copies, in Lua tables that count from 1.
template <class T>
struct Converter<std::vector<T>> {
  static bool Matches(lua_State* state, int index) {
    return Detail::ForEachElement(state, index, [state](int element) { return Converter<T>::Matches(state, element); });
  }
  static std::vector<T> Get(lua_State* state, int index) {
    std::vector<T> list;
    Detail::ForEachElement(state, index, [&](int element) {
      list.push_back(Converter<T>::Get(state, element));
      return true;
    });
    return list;
  }
  static void Push(lua_State* state, const std::vector<T>& list) { Detail::PushList(state, list); }
};

template <class T, size_t N>
struct Converter<std::array<T, N>> {
  static bool Matches(lua_State* state, int index) {
    return Converter<std::vector<T>>::Matches(state, index) && lua_rawlen(state, index) >= N;
  }
  static std::array<T, N> Get(lua_State* state, int index) {
    std::array<T, N> array;
    std::copy_n(Converter<std::vector<T>>::Get(state, index).begin(), N, array.begin());
    return array;
  }
  static void Push(lua_State* state, const std::array<T, N>& array) { Detail::PushList(state, array); }
};

template <class Key, class Value>
struct Converter<std::map<Key, Value>> {
  static bool Matches(lua_State* state, int index) { return lua_istable(state, index); }
  static std::map<Key, Value> Get(lua_State* state, int index) {
    std::map<Key, Value> map;
    luaL_checkstack(state, 2, nullptr);
    for (lua_pushnil(state); lua_next(state, index); lua_pop(state, 1)) {
      map.emplace(Lua::Get<Key>(state, -2), Lua::Get<Value>(state, -1));
    }
    return map;
  }
  static void Push(lua_State* state, const std::map<Key, Value>& map) {
    lua_createtable(state, 0, Count(map));
    for (const auto& [key, value] : map) {
      Lua::Push(state, key);
      Lua::Push(state, value);
      lua_rawset(state, -3);
    }
  }
};

// A result that is a tuple gives several Lua results; that is how out values come back.
template <class... Ts>
struct Converter<std::tuple<Ts...>> {
  static void Push(lua_State* state, const std::tuple<Ts...>& values) {
    std::apply([state](const auto&... value) { (Lua::Push(state, value), ...); }, values);
  }
};

}  // namespace Brask::Lua
