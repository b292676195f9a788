// One Lua state.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "client/lua/value.h"

namespace Brask::Lua {

class ClassRegistry;

// Opens the standard libraries. Destroying it closes the state as soon as no script is running.
class Interpreter {
 public:
  // Gives a module's source or precompiled chunk, or nothing. It may rewrite the name, which then names the chunk.
  using Loader = std::function<std::optional<std::string>(std::string& name)>;

  Interpreter();

  Value globals() const;
  // A global, or a member of one: "package.loaded". Nil when a step is not a table.
  Value Find(std::string_view dottedPath) const;
  Value NewTable() const;
  template <class T>
  Value ToValue(const T& value) const {
    return Make([&](lua_State* state) { Push(state, value); });
  }

  // Runs a chunk and gives its results.
  Values DoString(std::string_view chunk, const std::string& name = "chunk") const;
  // The module is opened when a script first requires it.
  void AddModule(const std::string& name, lua_CFunction open) const;
  // Asked for every module that was not added, before Lua's own search paths.
  void AddLoader(Loader loader) const;
  void CollectGarbage() const;
  int64_t bytesInUse() const;

  // Works on the raw stack, protected, and gives the value left on top.
  Value Make(const std::function<void(lua_State*)>& push) const;

  // What hangs off the state itself, and so lasts as long as any script can run.
  struct Attachment {
    std::weak_ptr<lua_State> state;
    std::shared_ptr<ClassRegistry> classes;
  };
  static Attachment& AttachmentOf(lua_State* state) { return **static_cast<Attachment**>(lua_getextraspace(state)); }
  lua_State* state() const { return state_.get(); }

 private:
  std::shared_ptr<lua_State> state_;
};

}  // namespace Brask::Lua
