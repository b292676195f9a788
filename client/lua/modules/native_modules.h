// The native modules that the scripts can require.
#pragma once

#include "client/lua/interpreter.h"

namespace Brask::LuaEnvExtension {

// Adds "rapidjson", "pb" with its four sub-modules, "lsqlite", "socket" and "socket.core". Each is opened when it is
// first required: from an installed module where there is one, and else from the small one of our own.
void Extend(const Lua::Interpreter& interpreter);

}  // namespace Brask::LuaEnvExtension
