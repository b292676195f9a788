#include "client/lua/modules/native_modules.h"

namespace Brask::LuaEnvExtension {

void Extend(const Lua::Interpreter& interpreter) {
  // LuaSocket is found on Lua's own search paths, without asking the client's assets first.
  interpreter.DoString(R"(
    local searchers = {table.unpack(package.searchers, 2)}
    for _, name in ipairs{"socket", "socket.core"} do
      package.preload[name] = function()
        for _, search in ipairs(searchers) do
          local open, file = search(name)
          if type(open) == "function" then return open(name, file) end
        end
        error("LuaSocket is not installed")
      end
    end)");
}

}  // namespace Brask::LuaEnvExtension
