/*
 * Registers modules in package.preload so that the choice of implementation is made at the first
 * require. For most of them a Lua closure tries an entry point already linked in, then a library
 * on package.cpath, and falls back to a table built here beforehand. The socket modules have no
 * such table and raise an error when nothing is found.
 */
#include "client/lua/modules/native_modules.h"

#include <dlfcn.h>

#include "client/lua/modules/own_modules.h"

namespace Brask::LuaEnvExtension {
namespace {

// Gives a function that adds one module. The entry point is looked for in the program, then on package.cpath.
constexpr const char* kAddModule = R"(
  return function(name, library, entryPoint, own, findLinked)
    package.preload[name] = function()
      local open = findLinked(entryPoint)
      local file = not open and package.searchpath(library, package.cpath)
      open = open or file and package.loadlib(file, entryPoint)
      return open and open(name) or own
    end
  end)";

// LuaSocket is found on Lua's own search paths, without asking the client's assets first.
constexpr const char* kAddSocketModules = R"(
  local searchers = {table.unpack(package.searchers, 2)}
  for _, name in ipairs{"socket", "socket.core"} do
    package.preload[name] = function()
      for _, search in ipairs(searchers) do
        local open, file = search(name)
        if type(open) == "function" then return open(name, file) end
      end
      error("LuaSocket is not installed")
    end
  end)";

// Looks the symbol up in the program and the libraries it has loaded. Returning no result gives
// the script nil, which sends it on to package.cpath.
int FindLinked(lua_State* state) {
  void* const entryPoint = dlsym(RTLD_DEFAULT, luaL_checkstring(state, 1));
  if (!entryPoint) return 0;
  lua_pushcfunction(state, reinterpret_cast<lua_CFunction>(entryPoint));
  return 1;
}

}  // namespace

void Extend(const Lua::Interpreter& interpreter) {
  Lua::Binder binder(interpreter);
  const Lua::Value add = interpreter.DoString(kAddModule, "native modules").front();
  const Lua::Value findLinked = interpreter.ToValue(Lua::RawFunction(FindLinked));
  // The four parts come from one table and are built even if a native library later takes their
  // place.
  const Lua::Value protobufParts = Lua::MakeProtobufSubModules(binder);

  add.Call("rapidjson", "rapidjson", "luaopen_rapidjson", Lua::MakeJsonModule(binder), findLinked);
  add.Call("pb", "pb", "luaopen_pb", Lua::MakeProtobufModule(binder), findLinked);
  add.Call("pb.io", "pb", "luaopen_pb_io", protobufParts.Get("io"), findLinked);
  add.Call("pb.conv", "pb", "luaopen_pb_conv", protobufParts.Get("conv"), findLinked);
  add.Call("pb.buffer", "pb", "luaopen_pb_buffer", protobufParts.Get("buffer"), findLinked);
  add.Call("pb.slice", "pb", "luaopen_pb_slice", protobufParts.Get("slice"), findLinked);
  // The module and library names differ: scripts require "lsqlite", while the file looked for is
  // "lsqlite3".
  add.Call("lsqlite", "lsqlite3", "luaopen_lsqlite3", Lua::MakeSqliteModule(binder), findLinked);
  // The chunk copies the searchers as they are now, from the second on. A loader added afterwards
  // is not in the copy, but one added earlier would be, so Extend has to come before AddLoader.
  interpreter.DoString(kAddSocketModules, "socket modules");
}

}  // namespace Brask::LuaEnvExtension
