/*
 * Converts between JSON text and Lua values for scripts. Decoding parses the text into a document
 * and then walks it recursively onto the stack; encoding walks the Lua value and feeds a writer.
 * Two things Lua cannot express by itself are carried by markers: null is a light userdata, and an
 * array has a metatable of its own. Decode sets both and Encode recognises both, so empty arrays
 * and nulls survive a round trip.
 */
#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <set>

#include "client/lua/modules/own_modules.h"
#include "core/base/format.h"

namespace Brask::Lua {
namespace {

// The metatable of that name marks a table as an array, so that an empty one is written as "[]".
constexpr const char* kArrayMark = "Brask.JsonArray";

// Null is the light userdata with no address.
void PushNull(lua_State* state) { lua_pushlightuserdata(state, nullptr); }

// luaL_newmetatable leaves the metatable on the stack whether it was just created or existed
// already, so the same one is shared by the arrays of a state.
void MarkAsArray(lua_State* state) {
  luaL_newmetatable(state, kArrayMark);
  lua_setmetatable(state, -2);
}

// The outermost value has depth 0, so depth 100 still passes and 101 throws. The four slots cover
// a table, a key, a value and a metatable at this level.
void Enter(lua_State* state, int32_t depth) {
  if (depth > kMaxNesting) throw DataError("The JSON value is nested too deeply");
  luaL_checkstack(state, 4, nullptr);
}

void PushJson(lua_State* state, const rapidjson::Value& value, int32_t depth) {
  Enter(state, depth);
  switch (value.GetType()) {
    case rapidjson::kNullType: return PushNull(state);
    case rapidjson::kFalseType:
    case rapidjson::kTrueType: return Push(state, value.GetBool());
    case rapidjson::kNumberType:
      // 5 becomes a Lua integer and 5.0 a float. Whole numbers beyond the signed 64-bit range
      // become floats as well.
      return value.IsInt64() ? Push(state, value.GetInt64()) : Push(state, value.GetDouble());
    case rapidjson::kStringType: return Push(state, std::string_view(value.GetString(), value.GetStringLength()));
    case rapidjson::kArrayType:
      lua_createtable(state, static_cast<int>(value.Size()), 0);
      for (rapidjson::SizeType i = 0; i < value.Size(); ++i) {
        PushJson(state, value[i], depth + 1);
        // JSON counts from 0 and Lua from 1. A null element is stored as a userdata, so it leaves
        // no hole in the array.
        lua_rawseti(state, -2, i + 1);
      }
      return MarkAsArray(state);
    case rapidjson::kObjectType:
      lua_createtable(state, 0, static_cast<int>(value.MemberCount()));
      for (const auto& member : value.GetObject()) {
        // The name is a text and cannot nest, so it keeps the depth. When a name occurs twice, the
        // later member overwrites the earlier.
        PushJson(state, member.name, depth);
        PushJson(state, member.value, depth + 1);
        lua_rawset(state, -3);
      }
  }
}

int Decode(lua_State* state) {
  const std::string_view text = Get<std::string_view>(state, 1);
  rapidjson::Document document;
  document.Parse<rapidjson::kParseIterativeFlag | rapidjson::kParseFullPrecisionFlag>(text.data(), text.size());
  // Bad text is an ordinary result for the script, nil and a message with the offset, whereas too
  // deep nesting throws.
  if (document.HasParseError()) {
    lua_pushnil(state);
    Push(state, Format("{0} ({1})", GetParseError_En(document.GetParseError()), document.GetErrorOffset()));
    return 2;
  }
  PushJson(state, document, 0);
  return 1;
}

// The functions below work on the value at the top of the stack, and leave it there.

bool IsArray(lua_State* state) {
  // Any table with a sequence part counts as an array, marked or not: {1, 2, x = 3} is written as
  // [1,2]. The mark decides only when the raw length is 0.
  if (lua_rawlen(state, -1) > 0) return true;
  if (!lua_getmetatable(state, -1)) return false;
  luaL_getmetatable(state, kArrayMark);
  const bool marked = lua_rawequal(state, -1, -2);
  lua_pop(state, 2);
  return marked;
}

// The set puts the keys in byte order, so equal tables give equal text although lua_next has no
// fixed order.
std::set<std::string> SortedKeys(lua_State* state) {
  std::set<std::string> keys;
  for (lua_pushnil(state); lua_next(state, -2); lua_pop(state, 1)) {
    // The type is checked before the key is read, since converting a number key to text in place
    // would confuse lua_next.
    if (lua_type(state, -2) != LUA_TSTRING) throw ArgumentError("The keys of a JSON object must be texts");
    keys.insert(Get<std::string>(state, -2));
  }
  return keys;
}

void WriteValue(lua_State* state, auto& writer, int32_t depth);

void WriteTable(lua_State* state, auto& writer, int32_t depth) {
  if (IsArray(state)) {
    writer.StartArray();
    for (size_t i = 1, count = lua_rawlen(state, -1); i <= count; ++i, lua_pop(state, 1)) {
      lua_rawgeti(state, -1, static_cast<lua_Integer>(i));
      WriteValue(state, writer, depth + 1);
    }
    writer.EndArray();
    return;
  }
  writer.StartObject();
  for (const std::string& key : SortedKeys(state)) {
    writer.String(key);
    Push(state, key);
    lua_rawget(state, -2);
    WriteValue(state, writer, depth + 1);
    lua_pop(state, 1);
  }
  writer.EndObject();
}

void WriteValue(lua_State* state, auto& writer, int32_t depth) {
  Enter(state, depth);
  bool written = true;
  switch (lua_type(state, -1)) {
    case LUA_TNIL:
    case LUA_TLIGHTUSERDATA: writer.Null(); break;
    case LUA_TBOOLEAN: writer.Bool(lua_toboolean(state, -1)); break;
    case LUA_TSTRING: writer.String(Get<std::string>(state, -1)); break;
    case LUA_TTABLE: WriteTable(state, writer, depth); break;
    case LUA_TNUMBER:
      // The writer refuses NaN and infinity by returning false, which ends in the error below.
      written =
          lua_isinteger(state, -1) ? writer.Int64(lua_tointeger(state, -1)) : writer.Double(lua_tonumber(state, -1));
      break;
    default: written = false;
  }
  if (!written) throw ArgumentError("JSON cannot hold this " + KindAt(state, -1));
}

int Encode(lua_State* state) {
  // lua_getfield returns the type of the member, and that of nil is 0, so a missing "pretty"
  // counts as false.
  const bool pretty = lua_istable(state, 2) && lua_getfield(state, 2, "pretty") && lua_toboolean(state, -1);
  // Drops the options, so that the value is on top, where WriteValue expects it. A missing
  // argument becomes nil and is written as null.
  lua_settop(state, 1);
  rapidjson::StringBuffer text;
  if (pretty) {
    rapidjson::PrettyWriter writer(text);
    WriteValue(state, writer, 0);
  } else {
    rapidjson::Writer writer(text);
    WriteValue(state, writer, 0);
  }
  Push(state, std::string_view(text.GetString(), text.GetSize()));
  return 1;
}

int Array(lua_State* state) {
  lua_settop(state, 1);
  // A given table is marked in place, replacing its metatable; anything else yields a new empty
  // array.
  if (!lua_istable(state, 1)) lua_newtable(state);
  MarkAsArray(state);
  return 1;
}

}  // namespace

Value MakeJsonModule(Binder& binder) {
  const Value module = binder.interpreter().NewTable();
  module.Set("encode", RawFunction(Encode));
  module.Set("decode", RawFunction(Decode));
  module.Set("array", RawFunction(Array));
  // Scripts need this value because assigning nil to a table member would remove the member.
  module.Set("null", binder.interpreter().Make(PushNull));
  return module;
}

}  // namespace Brask::Lua
