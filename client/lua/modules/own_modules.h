// Small bindings of our own, for the native modules that are not installed. docs/lua.md lists what they offer.
#pragma once

#include "client/lua/binder.h"

namespace Brask::Lua {

// Each gives the module's table.
Value MakeJsonModule(Binder& binder);
Value MakeSqliteModule(Binder& binder);
Value MakeProtobufModule(Binder& binder);
// A table of the modules "io", "conv", "buffer" and "slice".
Value MakeProtobufSubModules(Binder& binder);

// How deep tables may nest in what is encoded or decoded. It is also what stops a table that contains itself.
inline constexpr int32_t kMaxNesting = 100;

}  // namespace Brask::Lua
