/*
 * Carries errors both ways between Lua and C++. Protect runs a body through lua_pcall, where a
 * std::exception becomes a Lua error in Catch, gains a traceback in the message handler and leaves
 * as a ScriptError. ForEachElement walks sequences for the list converters.
 */
#include "client/lua/stack.h"

namespace Brask::Lua {
namespace {

int AddTraceback(lua_State* state) {
  const std::string_view message = luaL_tolstring(state, 1, nullptr);
  // An error that has crossed the boundary before already has one.
  if (message.find("stack traceback:") == message.npos) luaL_traceback(state, state, message.data(), 1);
  return 1;
}

int RunBody(lua_State* state) {
  const auto& body = *static_cast<const std::function<void()>*>(lua_touserdata(state, 1));
  // With the pointer gone the stack is empty, so the first value the body pushes is at index 1.
  lua_pop(state, 1);
  return Catch(state, [&body] {
    body();
    return 0;
  });
}

}  // namespace

void Protect(lua_State* state, const std::function<void()>& body) {
  if (!lua_checkstack(state, 3)) throw ScriptError("stack overflow");
  const int top = lua_gettop(state);
  lua_pushcfunction(state, AddTraceback);
  lua_pushcfunction(state, RunBody);
  lua_pushlightuserdata(state, const_cast<std::function<void()>*>(&body));
  const bool failed = lua_pcall(state, 1, 0, top + 1) != LUA_OK;
  const std::string message = failed && lua_isstring(state, -1) ? lua_tostring(state, -1) : "";
  // Drops the handler, and the error value if there is one, once the text has been copied out of
  // Lua's memory.
  lua_settop(state, top);
  if (failed) throw ScriptError(message);
}

int Catch(lua_State* state, const std::function<int()>& body) {
  std::string message;
  try {
    return body();
  } catch (const std::exception& error) {
    message = error.what();
  }
  return luaL_error(state, "%s", message.c_str());
}

bool Detail::ForEachElement(lua_State* state, int index, const std::function<bool(int)>& visit) {
  if (!lua_istable(state, index)) return false;
  luaL_checkstack(state, 4, nullptr);
  // An empty table gives true, as no element was refused.
  bool goOn = true;
  for (size_t position = 1, length = lua_rawlen(state, index); goOn && position <= length; ++position) {
    lua_rawgeti(state, index, static_cast<lua_Integer>(position));
    goOn = visit(lua_gettop(state));
    lua_pop(state, 1);
  }
  return goOn;
}

}  // namespace Brask::Lua
