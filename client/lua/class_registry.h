// The published classes of one Lua state, and the Lua values that stand for their instances. Used through Binder.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "client/lua/value.h"
#include "platform/scene/object_type.h"

namespace Brask::Lua {

// A function that works on the Lua stack itself and gives its number of results.
using RawFunction = std::function<int(lua_State*)>;

template <>
struct Converter<RawFunction> {
  static void Push(lua_State* state, RawFunction function);
};

struct Overload {
  bool (*accepts)(lua_State*) = nullptr;
  RawFunction call;
};

// The first overload that accepts the arguments is called.
struct OverloadSet {
  std::string name;  // For messages.
  std::vector<Overload> overloads;

  int Call(lua_State* state) const;
};

struct Member {
  OverloadSet method;
  OverloadSet getter;
  OverloadSet setter;
};

struct ClassInfo {
  using Members = std::map<std::string, Member, std::less<>>;

  std::string name;
  std::type_index type;
  std::optional<std::type_index> base;
  void* (*toBase)(void*) = nullptr;
  std::optional<Engine::ObjectType> objectType;
  Members members;
  Members statics;
  OverloadSet constructor;
};

class ClassRegistry {
 public:
  explicit ClassRegistry(lua_State* state);
  static ClassRegistry& Of(lua_State* state);

  ClassInfo& Info(std::type_index type);
  // Gives the class its table under the root: "xFrame.XLog".
  void Publish(lua_State* state, ClassInfo& info, const std::string& path);
  // A table of statics alone.
  ClassInfo& Statics(lua_State* state, const std::string& path);
  // Pushes the table at that path, making what is missing.
  static void PushTable(lua_State* state, std::string_view path);

  // The most derived published class of the object.
  const ClassInfo& ClassOf(const Engine::Object& object);
  const ClassInfo* BaseOf(const ClassInfo& info);
  const Member* FindMember(const ClassInfo& info, std::string_view name);

 private:
  std::unordered_map<std::type_index, std::unique_ptr<ClassInfo>> classes_;
  std::unordered_map<std::type_index, const ClassInfo*> classOfObject_;
  std::map<std::string, ClassInfo*> byPath_;
  std::vector<std::unique_ptr<ClassInfo>> staticsOnly_;
};

// A script names a type by its class table: object:GetComponent(Brask.Engine.Camera).
template <>
struct Converter<Engine::ObjectType> {
  static bool Matches(lua_State* state, int index);
  static Engine::ObjectType Get(lua_State* state, int index);
};

}  // namespace Brask::Lua
