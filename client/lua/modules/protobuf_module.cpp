/*
 * Encodes Lua tables to protobuf bytes and back, using message types that scripts load at run
 * time. Loaded descriptors go into a Schema, which creates an empty dynamic message by type name.
 * Encode fills that message from the table through reflection and serialises it; Decode parses
 * bytes into it and builds a table by the same route in reverse. The load, encode and decode
 * functions of a module share one Schema, so a type must be loaded before it is used. The
 * sub-modules are plain Lua and do not touch the Schema.
 */
#include <google/protobuf/descriptor.pb.h>
#include <google/protobuf/dynamic_message.h>
#include <google/protobuf/stubs/logging.h>

#include "client/lua/modules/own_modules.h"

namespace Brask::Lua {
namespace {

using google::protobuf::Message;
using google::protobuf::Reflection;
using Field = google::protobuf::FieldDescriptor;

// The message types that one Lua state has loaded.
class Schema {
 public:
  // A serialised descriptor set, whose files come after those that they import.
  bool Load(const std::string& bytes) {
    // Silences the library's own log while the set is parsed and built; the caller learns of a
    // failure from the result.
    const google::protobuf::LogSilencer quiet;
    google::protobuf::FileDescriptorSet set;
    // Building stops at the first file that fails. The files before it stay in the pool, so their
    // types can be used even though the result is false.
    return set.ParseFromString(bytes) && std::all_of(set.file().begin(), set.file().end(),
                                                     [this](const auto& file) { return pool_.BuildFile(file); });
  }

  std::unique_ptr<Message> New(const std::string& typeName) {
    // Both ".game.Item" and "game.Item" find the same type, since the pool knows full names
    // without the leading dot.
    const auto* type = pool_.FindMessageTypeByName(typeName.substr(typeName.starts_with('.') ? 1 : 0));
    if (!type) throw ArgumentError("type '" + typeName + "' does not exist");
    // The prototype belongs to the factory, and New makes a separate message that the caller owns.
    // That message must be gone before the Schema is, because its type lives there.
    return std::unique_ptr<Message>(factory_.GetPrototype(type)->New());
  }

 private:
  google::protobuf::DescriptorPool pool_;
  // Declared after the pool so that it is destroyed first, as its message types refer to the
  // pool's descriptors.
  google::protobuf::DynamicMessageFactory factory_{&pool_};
};

// Encoding: each function takes the value at the top of the stack, and leaves it there.

void ReadMessage(lua_State* state, Message& message, int32_t depth);

// Checks the type before converting, so that the error can name the field and the kind of value
// found.
template <class T>
T ValueFor(lua_State* state, const Field& field) {
  if (!Converter<T>::Matches(state, -1))
    throw ArgumentError(field.full_name() + " cannot hold this " + KindAt(state, -1));
  return Converter<T>::Get(state, -1);
}

// A text is looked up as a name, even one made of digits, and anything else as a number. A number
// that the enum does not declare is refused too.
int EnumNumber(lua_State* state, const Field& field) {
  const auto* value = lua_type(state, -1) == LUA_TSTRING
                          ? field.enum_type()->FindValueByName(Get<std::string>(state, -1))
                          : field.enum_type()->FindValueByNumber(ValueFor<int>(state, field));
  if (!value) throw ArgumentError(field.full_name() + " has no such value");
  return value->number();
}

// Sets a single field, or adds to a repeated one.
void ReadValue(lua_State* state, Message& message, const Field& field, int32_t depth) {
  const Reflection& access = *message.GetReflection();
  // T is deduced from the setter and then selects the conversion: SetInt32 makes ValueFor read an
  // int32_t. The adder has the same signature, so one call serves single and repeated fields.
  const auto store = [&]<class T>(void (Reflection::*set)(Message*, const Field*, T) const, decltype(set) add) {
    (access.*(field.is_repeated() ? add : set))(&message, &field, ValueFor<T>(state, field));
  };
  switch (field.cpp_type()) {
    case Field::CPPTYPE_INT32: return store(&Reflection::SetInt32, &Reflection::AddInt32);
    case Field::CPPTYPE_INT64: return store(&Reflection::SetInt64, &Reflection::AddInt64);
    case Field::CPPTYPE_UINT32: return store(&Reflection::SetUInt32, &Reflection::AddUInt32);
    case Field::CPPTYPE_UINT64: return store(&Reflection::SetUInt64, &Reflection::AddUInt64);
    case Field::CPPTYPE_DOUBLE: return store(&Reflection::SetDouble, &Reflection::AddDouble);
    case Field::CPPTYPE_FLOAT: return store(&Reflection::SetFloat, &Reflection::AddFloat);
    case Field::CPPTYPE_BOOL: return store(&Reflection::SetBool, &Reflection::AddBool);
    case Field::CPPTYPE_STRING: return store(&Reflection::SetString, &Reflection::AddString);
    case Field::CPPTYPE_ENUM:
      if (field.is_repeated()) return access.AddEnumValue(&message, &field, EnumNumber(state, field));
      return access.SetEnumValue(&message, &field, EnumNumber(state, field));
    case Field::CPPTYPE_MESSAGE:
      // Either call creates the inner message if needed, so an empty Lua table still makes the
      // field present. Only this step goes one level deeper.
      Message* inner =
          field.is_repeated() ? access.AddMessage(&message, &field) : access.MutableMessage(&message, &field);
      return ReadMessage(state, *inner, depth + 1);
  }
}

void ReadField(lua_State* state, Message& message, const Field& field, int32_t depth) {
  if (!field.is_repeated()) return ReadValue(state, message, field, depth);
  if (!lua_istable(state, -1)) throw ArgumentError(field.full_name() + " needs a table");
  if (field.is_map()) {
    // lua_next leaves the key below the value. The value is on top and is read first; once it is
    // popped the key is on top, is read, and stays there for the next lua_next. For {a = 1} the
    // entry gets 1 and then "a". The final lua_next removes the key itself, leaving the table on
    // top.
    for (lua_pushnil(state); lua_next(state, -2);) {
      Message& entry = *message.GetReflection()->AddMessage(&message, &field);
      ReadValue(state, entry, *entry.GetDescriptor()->map_value(), depth);
      lua_pop(state, 1);
      ReadValue(state, entry, *entry.GetDescriptor()->map_key(), depth);
    }
    return;
  }
  // The list ends at the first nil, so {1, nil, 3} adds only 1.
  for (lua_Integer i = 1; lua_rawgeti(state, -1, i) != LUA_TNIL; ++i, lua_pop(state, 1)) {
    ReadValue(state, message, field, depth);
  }
  // Removes the nil that ended the loop, which the loop header had no chance to pop.
  lua_pop(state, 1);
}

// Keys that name no field are passed over.
void ReadMessage(lua_State* state, Message& message, int32_t depth) {
  // Depth 100 is accepted and 101 is not. A table that contains itself through a recursive message
  // type ends here instead of recursing without limit.
  if (depth > kMaxNesting) throw DataError("The message is nested too deeply");
  if (!lua_istable(state, -1)) throw ArgumentError(message.GetTypeName() + " needs a table");
  luaL_checkstack(state, 4, nullptr);
  // Going through the declared fields, not the table's keys, is what ignores unknown keys. The pop
  // belongs to the loop header because lua_getfield pushes a value even when it is nil.
  for (int i = 0; i < message.GetDescriptor()->field_count(); ++i, lua_pop(state, 1)) {
    const Field& field = *message.GetDescriptor()->field(i);
    if (lua_getfield(state, -1, field.name().c_str()) != LUA_TNIL) ReadField(state, message, field, depth);
  }
}

// Decoding. The parser has limited the depth.

void PushMessage(lua_State* state, const Message& message);

// The index counts only for a repeated field.
void PushValue(lua_State* state, const Message& message, const Field& field, int index = 0) {
  const Reflection& access = *message.GetReflection();
  // The repeated getter takes an index as well, so unlike in ReadValue its type differs from the
  // single one and is left open.
  const auto fetch = [&]<class T>(T (Reflection::*single)(const Message&, const Field*) const, auto repeated) {
    return field.is_repeated() ? (access.*repeated)(message, &field, index) : (access.*single)(message, &field);
  };
  switch (field.cpp_type()) {
    case Field::CPPTYPE_INT32: return Push(state, fetch(&Reflection::GetInt32, &Reflection::GetRepeatedInt32));
    case Field::CPPTYPE_INT64: return Push(state, fetch(&Reflection::GetInt64, &Reflection::GetRepeatedInt64));
    case Field::CPPTYPE_UINT32: return Push(state, fetch(&Reflection::GetUInt32, &Reflection::GetRepeatedUInt32));
    case Field::CPPTYPE_UINT64: return Push(state, fetch(&Reflection::GetUInt64, &Reflection::GetRepeatedUInt64));
    case Field::CPPTYPE_DOUBLE: return Push(state, fetch(&Reflection::GetDouble, &Reflection::GetRepeatedDouble));
    case Field::CPPTYPE_FLOAT: return Push(state, fetch(&Reflection::GetFloat, &Reflection::GetRepeatedFloat));
    case Field::CPPTYPE_BOOL: return Push(state, fetch(&Reflection::GetBool, &Reflection::GetRepeatedBool));
    case Field::CPPTYPE_STRING: return Push(state, fetch(&Reflection::GetString, &Reflection::GetRepeatedString));
    // An enum is given to the script as its name, not its number.
    case Field::CPPTYPE_ENUM: return Push(state, fetch(&Reflection::GetEnum, &Reflection::GetRepeatedEnum)->name());
    case Field::CPPTYPE_MESSAGE:
      return PushMessage(state, field.is_repeated() ? access.GetRepeatedMessage(message, &field, index)
                                                    : access.GetMessage(message, &field));
  }
}

void PushRepeated(lua_State* state, const Message& message, const Field& field) {
  const Reflection& access = *message.GetReflection();
  lua_newtable(state);
  for (int i = 0; i < access.FieldSize(message, &field); ++i) {
    // A map is stored as a repeated field of entry messages, each with a key and a value. If a key
    // occurs twice, the later entry replaces the earlier. A plain list shifts the index by one:
    // element 0 goes to Lua index 1.
    if (field.is_map()) {
      const Message& entry = access.GetRepeatedMessage(message, &field, i);
      PushValue(state, entry, *entry.GetDescriptor()->map_key());
      PushValue(state, entry, *entry.GetDescriptor()->map_value());
    } else {
      Push(state, i + 1);
      PushValue(state, message, field, i);
    }
    lua_rawset(state, -3);
  }
}

// A field that can tell that it is absent stays nil then; any other has its default.
void PushMessage(lua_State* state, const Message& message) {
  luaL_checkstack(state, 4, nullptr);
  lua_newtable(state);
  for (int i = 0; i < message.GetDescriptor()->field_count(); ++i) {
    const Field& field = *message.GetDescriptor()->field(i);
    // Repeated fields and maps have no presence, so an empty one gets past this test and becomes
    // an empty table.
    if (field.has_presence() && !message.GetReflection()->HasField(message, &field)) continue;
    field.is_repeated() ? PushRepeated(state, message, field) : PushValue(state, message, field);
    lua_setfield(state, -2, field.name().c_str());
  }
}

int Encode(lua_State* state, Schema& schema) {
  const auto message = schema.New(Get<std::string>(state, 1));
  // Puts the table on top, where ReadMessage expects it. Without a second argument nil is there,
  // and is refused with an error.
  lua_settop(state, 2);
  ReadMessage(state, *message, 0);
  // The partial form does not insist on required fields, and neither does the parsing in Decode.
  Push(state, message->SerializePartialAsString());
  return 1;
}

int Decode(lua_State* state, Schema& schema) {
  const google::protobuf::LogSilencer quiet;
  const auto message = schema.New(Get<std::string>(state, 1));
  // Unparsable bytes raise an error, unlike the false that a failed load gives.
  if (!message->ParsePartialFromString(Get<std::string>(state, 2))) throw DataError("Not a " + message->GetTypeName());
  PushMessage(state, *message);
  return 1;
}

// The sub-modules only convert numbers and hold bytes, which Lua does by itself.
constexpr const char* kSubModules = R"(
  local function recast(from, to) return function(value) return (string.unpack(to, string.pack(from, value))) end end
  local function zigzag(value) return value << 1 ~ (value < 0 and -1 or 0) end
  local function unzigzag(value) return value >> 1 ~ -(value & 1) end

  local Bytes = {__len = function(self) return #self.bytes end}
  Bytes.__index = Bytes
  function Bytes:result(first, last) return self.bytes:sub(first or 1, last or -1) end
  function Bytes:reset(...) self.bytes = table.concat{...} return self end
  local function new(...) return setmetatable({}, Bytes):reset(...) end

  return {
    io = {
      read = function(path)
        local file, failure = io.open(path, "rb")
        if not file then return nil, failure end
        local bytes, failure = file:read("a")
        file:close()
        if not bytes then return nil, failure end
        return bytes
      end,
      dump = function(path, ...)
        local file, failure = io.open(path, "wb")
        if not file then return nil, failure end
        local written, failure = file:write(...)
        if not written then file:close() return nil, failure end
        return file:close()
      end,
    },
    conv = {
      encode_sint32 = zigzag, decode_sint32 = unzigzag, encode_sint64 = zigzag, decode_sint64 = unzigzag,
      encode_float = recast("f", "I4"), decode_float = recast("I4", "f"),
      encode_double = recast("d", "i8"), decode_double = recast("i8", "d"),
    },
    buffer = {new = new},
    slice = {new = new},
  })";

}  // namespace

Value MakeProtobufModule(Binder& binder) {
  // The three closures below hold the Schema together, so it lasts as long as one of them does. A
  // second call would make a module with types of its own.
  const auto schema = MakeShared<Schema>();
  const Value module = binder.interpreter().NewTable();
  module.Set("load", ToFunction("pb.load", [schema](const std::string& bytes) { return schema->Load(bytes); }));
  module.Set("encode", RawFunction([schema](lua_State* state) { return Encode(state, *schema); }));
  module.Set("decode", RawFunction([schema](lua_State* state) { return Decode(state, *schema); }));
  return module;
}

// The chunk returns one table, which is the first result. Its zigzag turns -3 into -6 ~ -1 = 5,
// and unzigzag turns 5 into 2 ~ -1 = -3. Its recast keeps the bits and changes the type: the float
// 1.0 becomes the integer 1065353216.
Value MakeProtobufSubModules(Binder& binder) { return binder.interpreter().DoString(kSubModules, "pb").front(); }

}  // namespace Brask::Lua
