/*
 * Holds Lua values from C++ by keeping them in the registry, with the slot number in a Reference
 * that copies of a Value share. Work on a held value goes through Use, which locks the state,
 * enters a protected call and puts the value at index 1 before the body runs. Once the state is
 * gone type() gives nil, and Use throws a ScriptError.
 */
#include "client/lua/value.h"

#include "client/lua/interpreter.h"

namespace Brask::Lua {

struct Value::Reference {
  Reference(lua_State* from, int index) : owner(Interpreter::AttachmentOf(from).state), type(lua_type(from, index)) {
    luaL_checkstack(from, 2, nullptr);
    lua_pushvalue(from, index);
    slot = luaL_ref(from, LUA_REGISTRYINDEX);
  }
  Reference(const Reference&) = delete;
  // If the state is gone, its registry went with it and there is nothing to release.
  ~Reference() {
    const auto state = owner.lock();
    if (state && lua_checkstack(state.get(), 2)) luaL_unref(state.get(), LUA_REGISTRYINDEX, slot);
  }

  std::weak_ptr<lua_State> owner;
  int type;
  int slot;
};

Value::Value(lua_State* state, int index) {
  if (!lua_isnoneornil(state, index)) reference_ = std::make_shared<Reference>(state, index);
}

int Value::type() const { return reference_ && !reference_->owner.expired() ? reference_->type : LUA_TNIL; }

bool Value::operator==(const Value& other) const {
  // Use throws for nil, so nil is compared by type: two nils are equal, even if one of them was a
  // table whose state is gone.
  if (!*this || !other) return type() == other.type();
  bool equal = false;
  Use([&](lua_State* state) {
    other.PushOnto(state);
    equal = lua_rawequal(state, 1, 2);
  });
  return equal;
}

std::string Value::ToString() const {
  std::string text = "nil";
  if (!*this) return text;
  Use([&](lua_State* state) {
    luaL_tolstring(state, 1, nullptr);
    text = Lua::Get<std::string>(state, -1);
  });
  return text;
}

std::vector<std::pair<Value, Value>> Value::Entries() const {
  std::vector<std::pair<Value, Value>> entries;
  Use([&](lua_State* state) {
    if (!lua_istable(state, 1)) throw ArgumentError("A table was expected, not a " + KindAt(state, 1));
    // lua_next needs the previous key, so the pop takes the value alone.
    for (lua_pushnil(state); lua_next(state, 1); lua_pop(state, 1))
      entries.emplace_back(Value(state, -2), Value(state, -1));
  });
  return entries;
}

void Value::PushOnto(lua_State* state) const {
  if (*this) {
    lua_rawgeti(state, LUA_REGISTRYINDEX, reference_->slot);
  } else {
    lua_pushnil(state);
  }
}

void Value::Use(const std::function<void(lua_State*)>& body) const {
  // The lock keeps the state open even if the script disposes of it.
  const auto state = reference_ ? reference_->owner.lock() : nullptr;
  if (!state) throw ScriptError("attempt to use a nil value");
  Protect(state.get(), [&] {
    PushOnto(state.get());
    body(state.get());
  });
}

Values Value::CallWith(const std::function<void(lua_State*)>& pushArguments) const {
  Values results;
  Use([&](lua_State* state) {
    pushArguments(state);
    // The function is at index 1: with two arguments the top is 3, which gives 3 - 1 = 2. The call
    // replaces them all with the results, so those start at index 1.
    lua_call(state, lua_gettop(state) - 1, LUA_MULTRET);
    results = Converter<Values>::Get(state, 1);
  });
  return results;
}

Values Converter<Values>::Get(lua_State* state, int index) {
  Values values;
  for (; index <= lua_gettop(state); ++index) values.emplace_back(state, index);
  return values;
}

void Converter<Values>::Push(lua_State* state, const Values& values) {
  for (const Value& value : values) Lua::Push(state, value);
}

}  // namespace Brask::Lua
