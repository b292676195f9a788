// The engine's small value types that scripts see as plain Lua values. Include it wherever one of them crosses.
#pragma once

#include "client/lua/stack.h"
#include "platform/render/properties.h"
#include "platform/scene/layers.h"

namespace Brask::Lua {

// By its name or its number.
template <>
struct Converter<Engine::PropertyId> {
  static bool Matches(lua_State* state, int index) {
    return Converter<std::string_view>::Matches(state, index) || Converter<int32_t>::Matches(state, index);
  }
  static Engine::PropertyId Get(lua_State* state, int index) {
    if (lua_type(state, index) == LUA_TSTRING) return Converter<std::string_view>::Get(state, index);
    return Engine::PropertyId::FromNumber(Converter<int32_t>::Get(state, index));
  }
  static void Push(lua_State* state, Engine::PropertyId id) { lua_pushinteger(state, id.number()); }
};

// Its bits.
template <>
struct Converter<Engine::LayerMask> : Converter<int32_t> {
  static Engine::LayerMask Get(lua_State* state, int index) { return {Converter<int32_t>::Get(state, index)}; }
  static void Push(lua_State* state, Engine::LayerMask mask) { lua_pushinteger(state, mask.value); }
};

}  // namespace Brask::Lua
