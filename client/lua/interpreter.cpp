/*
 * Owns a Lua state and wraps raw stack work so that it runs under Protect and comes out as a
 * Value. Most operations go through Make, which runs a callback on the state and takes what is
 * left on top. The state's extra space points to an attachment that the state's deleter shares, so
 * it can be reached from a bare lua_State.
 */
#include "client/lua/interpreter.h"

#include "client/lua/binder.h"

namespace Brask::Lua {
namespace {

// On failure luaL_loadbuffer leaves its message on the stack, and lua_error raises it. The call
// must therefore run protected.
void Load(lua_State* state, std::string_view chunk, const std::string& name) {
  if (luaL_loadbuffer(state, chunk.data(), chunk.size(), name.c_str()) != LUA_OK) lua_error(state);
}

}  // namespace

Interpreter::Interpreter() {
  const auto attachment = std::make_shared<Attachment>();
  lua_State* const state = luaL_newstate();
  if (!state) throw std::bad_alloc();
  // The deleter holds the attachment, so finalizers run by lua_close can still reach the class
  // registry. It is emptied only afterwards.
  state_.reset(state, [attachment](lua_State* closing) {
    lua_close(closing);
    *attachment = {};
  });
  *static_cast<Attachment**>(lua_getextraspace(state)) = attachment.get();
  attachment->state = state_;
  Protect(state, [&] {
    luaL_openlibs(state);
    attachment->classes = std::make_shared<ClassRegistry>(state);
  });
}

Value Interpreter::globals() const {
  return Make([](lua_State* state) { lua_pushglobaltable(state); });
}

Value Interpreter::Find(std::string_view dottedPath) const {
  // "package.loaded" first gets "package" from the globals, then "loaded" from that table.
  for (Value step = globals(); step.IsTable();) {
    const size_t dot = dottedPath.find('.');
    step = step.Get(dottedPath.substr(0, dot));
    if (dot == dottedPath.npos) return step;
    dottedPath.remove_prefix(dot + 1);
  }
  return {};
}

Value Interpreter::NewTable() const {
  return Make([](lua_State* state) { lua_newtable(state); });
}

Values Interpreter::DoString(std::string_view chunk, const std::string& name) const {
  return Make([&](lua_State* state) { Load(state, chunk, name); }).CallForAll();
}

void Interpreter::AddModule(const std::string& name, lua_CFunction open) const {
  Find("package.preload").Set(name, Make([open](lua_State* state) { lua_pushcfunction(state, open); }));
}

void Interpreter::AddLoader(Loader loader) const {
  // Returning nothing makes require go on to the next searcher.
  const RawFunction search = [loader = std::move(loader)](lua_State* state) {
    std::string name = Get<std::string>(state, 1);
    const auto chunk = loader(name);
    if (!chunk) return 0;
    Load(state, *chunk, "@" + name);
    Push(state, name);
    return 2;
  };
  // Position 1 is Lua's preload searcher. Inserting at 2 also puts a later loader ahead of an
  // earlier one.
  constexpr int kAfterPreloaded = 2;
  Find("table.insert").Call(Find("package.searchers"), kAfterPreloaded, search);
}

void Interpreter::CollectGarbage() const {
  Make([](lua_State* state) { lua_gc(state, LUA_GCCOLLECT, 0); });
}

int64_t Interpreter::bytesInUse() const {
  // Lua reports whole kilobytes and the remainder apart: 3 and 100 give 3172 bytes.
  return int64_t{lua_gc(state(), LUA_GCCOUNT, 0)} * 1024 + lua_gc(state(), LUA_GCCOUNTB, 0);
}

Value Interpreter::Make(const std::function<void(lua_State*)>& push) const {
  // This copy keeps the state open even if the callback destroys the interpreter.
  const auto state = state_;
  Value result;
  Protect(state.get(), [&] {
    push(state.get());
    if (lua_gettop(state.get()) > 0) result = Value(state.get(), -1);
  });
  return result;
}

}  // namespace Brask::Lua
