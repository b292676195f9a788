/*
 * Lets Lua scripts use published C++ classes. An instance crosses as a userdata box, and one
 * metatable shared by the boxes looks up members in the box's class and then its bases. A
 * published path is a Lua table whose own metatable serves statics and construction. Calls end in
 * an OverloadSet, which runs the first overload that accepts the arguments on the stack. The
 * registry is reached through the Lua state, so it must be attached to the interpreter before
 * members are looked up.
 */
#include "client/lua/class_registry.h"

#include "client/lua/interpreter.h"

namespace Brask::Lua {
namespace {

constexpr const char* kRootName = "Brask";
constexpr const char* kBoxMetatable = "Brask.Box";
constexpr const char* kObjectCache = "Brask.Objects";
constexpr const char* kClassOfTable = "Brask.Classes";

// The memory behind every published instance in Lua.
struct Box {
  // Null marks a box that the collector has emptied; BoxAt then treats it as no box at all.
  const ClassInfo* info = nullptr;
  Engine::Handle<Engine::Object> object;
  std::shared_ptr<void> instance;

  // The id outlasts the object, so the box of a destroyed object still counts as one and is not
  // mistaken for an instance.
  bool isObject() const { return object.id() != 0; }
};

Box* BoxAt(lua_State* state, int index) {
  luaL_checkstack(state, 2, nullptr);
  auto* box = static_cast<Box*>(luaL_testudata(state, index, kBoxMetatable));
  return box && box->info ? box : nullptr;
}

void PushBox(lua_State* state, Box box) {
  // The Box is built before the metatable is set, so that "__gc" cannot meet raw memory.
  new (lua_newuserdata(state, sizeof(Box))) Box(std::move(box));
  luaL_setmetatable(state, kBoxMetatable);
}

template <class T>
T& Upvalue(lua_State* state) {
  return *static_cast<T*>(lua_touserdata(state, lua_upvalueindex(1)));
}

// Lua keeps the bare address, so its target must neither move nor go away while the function can
// be called.
void PushClosure(lua_State* state, lua_CFunction function, const void* upvalue) {
  lua_pushlightuserdata(state, const_cast<void*>(upvalue));
  lua_pushcclosure(state, function, 1);
}

int CallOverloads(lua_State* state) {
  return Catch(state, [state] { return Upvalue<const OverloadSet>(state).Call(state); });
}

// Made once, so that a call allocates nothing and the function has one identity.
int PushMethod(lua_State* state, const OverloadSet& method) {
  if (lua_rawgetp(state, LUA_REGISTRYINDEX, &method) == LUA_TNIL) {
    PushClosure(state, CallOverloads, &method);
    lua_pushvalue(state, -1);
    lua_rawsetp(state, LUA_REGISTRYINDEX, &method);
  }
  return 1;
}

std::string_view KeyAt(lua_State* state, int index) {
  // Only a true string counts: a number key gives an empty name, so that box[3] goes on to the
  // "__index" member.
  return lua_type(state, index) == LUA_TSTRING ? Get<std::string_view>(state, index) : std::string_view();
}

const Member* MemberOf(lua_State* state, int index, std::string_view name) {
  Box* box = BoxAt(state, index);
  if (!box) return nullptr;
  ClassRegistry& registry = ClassRegistry::Of(state);
  // A transform changes its class when it becomes a rectangle.
  if (box->object) box->info = &registry.ClassOf(*box->object);
  return registry.FindMember(*box->info, name);
}

// The stack holds the owner, the key and the value; a static setter takes the value alone.
int Assign(lua_State* state, const Member* member, const std::string& owner, bool isStatic) {
  if (!member || member->setter.overloads.empty()) {
    throw ArgumentError(owner + " has no writable member '" + luaL_tolstring(state, 2, nullptr) + "'");
  }
  lua_remove(state, 2);
  if (isStatic) lua_remove(state, 1);
  return member->setter.Call(state);
}

// Getters come before methods, and "__index" is asked last. A name found nowhere gives no result,
// which Lua reads as nil.
int IndexBox(lua_State* state) {
  const Member* member = MemberOf(state, 1, KeyAt(state, 2));
  if (member && !member->getter.overloads.empty()) {
    // The key has to go, since a typed overload refuses more arguments than it has parameters.
    lua_settop(state, 1);
    return member->getter.Call(state);
  }
  if (member && !member->method.overloads.empty()) return PushMethod(state, member->method);
  const Member* fallback = MemberOf(state, 1, "__index");
  return fallback ? fallback->method.Call(state) : 0;
}

int AssignBox(lua_State* state) {
  const Member* member = MemberOf(state, 1, KeyAt(state, 2));
  // The fallback is only for names with no member; a member without a setter raises the error in
  // Assign.
  const Member* fallback = member ? nullptr : MemberOf(state, 1, "__newindex");
  return fallback ? fallback->method.Call(state) : Assign(state, member, KindAt(state, 1), false);
}

// Every other metamethod is the member of its name, of either operand.
int ApplyOperator(lua_State* state) {
  const std::string_view name = &Upvalue<const char>(state);
  // Lua passes the operand of a unary operator twice, and the copy would keep a one-parameter
  // overload from matching.
  if (name == "__unm" || name == "__len") lua_settop(state, 1);
  const Member* member = MemberOf(state, 1, name);
  // In 2 * v the left operand is no box, so the right one's class is asked; the arguments keep
  // their order.
  if (!member) member = MemberOf(state, 2, name);

  if (name == "__eq") {
    const Box* a = BoxAt(state, 1);
    const Box* b = BoxAt(state, 2);
    // Without an "__eq" member, or with two different classes, plain instances are equal when they
    // share one C++ object. Engine objects give false: Lua asks only when the two boxes differ,
    // and PushObject reuses an object's box.
    if (!member || !a || !b || a->info != b->info) {
      Push(state, a && b && !a->isObject() && a->instance == b->instance);
      return 1;
    }
  }
  if (member) return member->method.Call(state);
  if (name != "__tostring") throw ArgumentError(KindAt(state, 1) + " does not support " + std::string(name));
  const auto* object = Detail::ObjectAt(state, 1);
  Push(state, object && *object ? (*object)->name() + " (" + KindAt(state, 1) + ")" : KindAt(state, 1));
  return 1;
}

// A finalised value can still be reached from other finalisers, so it is emptied rather than ended.
int CollectBox(lua_State* state) {
  if (Box* box = BoxAt(state, 1)) *box = {};
  return 0;
}

// Looks at the class's own statics only; those of a base are not inherited.
const Member* StaticOf(lua_State* state) {
  const auto& statics = Upvalue<const ClassInfo>(state).statics;
  const auto found = statics.find(KeyAt(state, 2));
  return found == statics.end() ? nullptr : &found->second;
}

int IndexClass(lua_State* state) {
  // Lua comes here only for keys that the table itself lacks, so nested tables stored in it by
  // PushTable are found first.
  const Member* member = StaticOf(state);
  if (!member) return 0;
  if (member->getter.overloads.empty()) return PushMethod(state, member->method);
  lua_settop(state, 0);
  return member->getter.Call(state);
}

int AssignClass(lua_State* state) { return Assign(state, StaticOf(state), Upvalue<const ClassInfo>(state).name, true); }

int Construct(lua_State* state) {
  if (lua_gettop(state) > 0) lua_remove(state, 1);
  return Upvalue<const ClassInfo>(state).constructor.Call(state);
}

template <lua_CFunction Function>
void SetMetamethod(lua_State* state, const char* name, const void* upvalue) {
  PushClosure(
      state, [](lua_State* s) { return Catch(s, [s] { return Function(s); }); }, upvalue);
  lua_setfield(state, -2, name);
}

// Scripts can neither read nor replace the metatable on top of the stack.
void Seal(lua_State* state) {
  lua_pushboolean(state, false);
  lua_setfield(state, -2, "__metatable");
}

// The index has to be counted from the bottom, as the table pushed first would shift a negative
// one.
const ClassInfo* ClassOfTable(lua_State* state, int index) {
  luaL_checkstack(state, 2, nullptr);
  if (!lua_istable(state, index)) return nullptr;
  lua_getfield(state, LUA_REGISTRYINDEX, kClassOfTable);
  lua_pushvalue(state, index);
  lua_rawget(state, -2);
  const auto* info = static_cast<const ClassInfo*>(lua_touserdata(state, -1));
  lua_pop(state, 2);
  return info;
}

}  // namespace

std::string KindAt(lua_State* state, int index) {
  const Box* box = BoxAt(state, index);
  if (!box) return lua_isnone(state, index) ? "nothing" : luaL_typename(state, index);
  return box->isObject() && !box->object ? "destroyed " + box->info->name : box->info->name;
}

// While a script holds an object's box, each push gives that same userdata, so == and table keys
// work by identity.
void Detail::PushObject(lua_State* state, Engine::Object* object) {
  if (!object || object->destroyed()) return lua_pushnil(state);
  const ClassInfo& info = ClassRegistry::Of(state).ClassOf(*object);
  lua_getfield(state, LUA_REGISTRYINDEX, kObjectCache);
  if (lua_rawgeti(state, -1, object->id()) == LUA_TNIL) {
    lua_pop(state, 1);
    PushBox(state, {&info, object});
    lua_pushvalue(state, -1);
    lua_rawseti(state, -3, object->id());
  }
  lua_remove(state, -2);
}

const Engine::Handle<Engine::Object>* Detail::ObjectAt(lua_State* state, int index) {
  const Box* box = BoxAt(state, index);
  return box && box->isObject() ? &box->object : nullptr;
}

void Detail::PushInstance(lua_State* state, std::type_index type, std::shared_ptr<void> instance) {
  if (!instance) return lua_pushnil(state);
  PushBox(state, {&ClassRegistry::Of(state).Info(type), nullptr, std::move(instance)});
}

std::shared_ptr<void> Detail::InstanceAt(lua_State* state, int index, std::type_index type) {
  const Box* box = BoxAt(state, index);
  if (!box || !box->instance) return nullptr;
  void* pointer = box->instance.get();
  for (const ClassInfo* info = box->info; info; info = ClassRegistry::Of(state).BaseOf(*info)) {
    if (info->type == type) return {box->instance, pointer};
    // A base can lie at another address than the derived object, so the pointer is adjusted at
    // each step up.
    if (info->toBase) pointer = info->toBase(pointer);
  }
  return nullptr;
}

// The closure holds the box as its upvalue, so the C++ function lives until Lua collects the
// closure.
void Converter<RawFunction>::Push(lua_State* state, RawFunction function) {
  Detail::PushInstance(state, typeid(RawFunction), std::make_shared<RawFunction>(std::move(function)));
  const auto call = [](lua_State* s) {
    return Catch(s, [s] { return (*Ptr(Detail::PointerAt<RawFunction>(s, lua_upvalueindex(1))))(s); });
  };
  lua_pushcclosure(state, call, 1);
}

bool Converter<Engine::ObjectType>::Matches(lua_State* state, int index) {
  const ClassInfo* info = ClassOfTable(state, index);
  return info && info->objectType;
}

Engine::ObjectType Converter<Engine::ObjectType>::Get(lua_State* state, int index) {
  return *ClassOfTable(state, index)->objectType;
}

int OverloadSet::Call(lua_State* state) const {
  for (const Overload& overload : overloads) {
    // The first fit wins. A raw function has no `accepts` and takes anything, so overloads after
    // it are never reached.
    if (!overload.accepts || overload.accepts(state)) return overload.call(state);
  }
  std::string kinds;
  for (int index = 1; index <= lua_gettop(state); ++index) kinds += (index > 1 ? ", " : "") + KindAt(state, index);
  throw ArgumentError(name + " does not take (" + kinds + ")");
}

ClassRegistry::ClassRegistry(lua_State* state) {
  luaL_newmetatable(state, kBoxMetatable);
  SetMetamethod<IndexBox>(state, "__index", nullptr);
  SetMetamethod<AssignBox>(state, "__newindex", nullptr);
  SetMetamethod<CollectBox>(state, "__gc", nullptr);
  for (const char* name : {"__add", "__sub", "__mul", "__div", "__unm", "__eq", "__lt", "__le", "__len", "__call",
                           "__pairs", "__tostring"}) {
    SetMetamethod<ApplyOperator>(state, name, name);
  }
  Seal(state);

  luaL_getsubtable(state, LUA_REGISTRYINDEX, kClassOfTable);
  luaL_getsubtable(state, LUA_REGISTRYINDEX, kObjectCache);
  // Weak values let an unused box be collected; the next push of its object makes a new one.
  lua_newtable(state);
  lua_pushliteral(state, "v");
  lua_setfield(state, -2, "__mode");
  lua_setmetatable(state, -2);
}

ClassRegistry& ClassRegistry::Of(lua_State* state) { return *Interpreter::AttachmentOf(state).classes; }

ClassInfo& ClassRegistry::Info(std::type_index type) {
  auto& info = classes_[type];
  // An unknown type gets a placeholder, so a class can name a base that is published later. The
  // unique_ptr keeps its address the same while the map grows.
  if (!info) info = std::make_unique<ClassInfo>(ClassInfo{.name = "unpublished class", .type = type});
  return *info;
}

void ClassRegistry::Publish(lua_State* state, ClassInfo& info, const std::string& path) {
  if (!byPath_.emplace(path, &info).second) throw StateError("Published twice: " + path);
  info.name = path;
  info.constructor.name = path;
  // The new class may fit known objects better than the one cached for them.
  classOfObject_.clear();
  Protect(state, [&] {
    lua_getfield(state, LUA_REGISTRYINDEX, kClassOfTable);
    PushTable(state, path);
    lua_newtable(state);
    SetMetamethod<IndexClass>(state, "__index", &info);
    SetMetamethod<AssignClass>(state, "__newindex", &info);
    SetMetamethod<Construct>(state, "__call", &info);
    Seal(state);
    lua_setmetatable(state, -2);
    lua_pushlightuserdata(state, &info);
    lua_rawset(state, -3);
  });
}

ClassInfo& ClassRegistry::Statics(lua_State* state, const std::string& path) {
  if (!byPath_.contains(path)) {
    // Kept apart from classes_, where these would all share the key void. A path that is published
    // already gives its existing class, to which more statics can be added.
    Publish(state, *staticsOnly_.emplace_back(std::make_unique<ClassInfo>(ClassInfo{.type = typeid(void)})), path);
  }
  return *byPath_[path];
}

void ClassRegistry::PushTable(lua_State* state, std::string_view path) {
  lua_pushglobaltable(state);
  // The dot at the end lets the last name be cut like the others: "Town.Door" is walked as Brask,
  // Town, Door.
  const std::string whole = std::string(kRootName) + "." + std::string(path) + ".";
  for (size_t start = 0, dot = whole.find('.'); dot != whole.npos; start = dot + 1, dot = whole.find('.', start)) {
    const std::string_view name = std::string_view(whole).substr(start, dot - start);
    Push(state, name);
    // Raw access passes by the class metatables, whose "__newindex" refuses unknown names. A value
    // found here that is no table is replaced by one.
    if (lua_rawget(state, -2) != LUA_TTABLE) {
      lua_pop(state, 1);
      lua_newtable(state);
      Push(state, name);
      lua_pushvalue(state, -2);
      lua_rawset(state, -4);
    }
    lua_remove(state, -2);
  }
}

const ClassInfo& ClassRegistry::ClassOf(const Engine::Object& object) {
  const ClassInfo*& best = classOfObject_[typeid(object)];
  if (best) return *best;
  best = &Info(typeid(Engine::Object));
  int32_t bestDepth = 0;
  for (const auto& [path, info] : byPath_) {
    if (!info->objectType || !info->objectType->Matches(object)) continue;
    int32_t depth = 0;
    for (const ClassInfo* step = info; step; step = BaseOf(*step)) ++depth;
    // The longest base chain wins: a class with one base counts 2 and beats that base, which
    // counts 1. Equal depths keep the first one found.
    if (depth > bestDepth) std::tie(best, bestDepth) = std::pair(info, depth);
  }
  return *best;
}

const ClassInfo* ClassRegistry::BaseOf(const ClassInfo& info) { return info.base ? &Info(*info.base) : nullptr; }

const Member* ClassRegistry::FindMember(const ClassInfo& info, std::string_view name) {
  for (const ClassInfo* step = &info; step; step = BaseOf(*step)) {
    // A member hides the base's member of that name as a whole; overloads, getters and setters are
    // not merged.
    if (const auto found = step->members.find(name); found != step->members.end()) return &found->second;
  }
  return nullptr;
}

}  // namespace Brask::Lua
