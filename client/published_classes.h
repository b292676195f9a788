// Everything that the scripts can reach. docs/lua.md says how.
#pragma once

namespace Brask {

namespace Lua {
class Interpreter;
}

void PublishClasses(const Lua::Interpreter& interpreter);

}  // namespace Brask
