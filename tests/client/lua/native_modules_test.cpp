/*
 * Exercises the JSON, protobuf, SQLite and socket modules that scripts load with require. Each
 * test runs Lua in a started client and compares the returned values as text. Globals such as pb,
 * bytes, db and insert stay in the interpreter, so later scripts of a test build on earlier ones.
 * The fixture empties package.cpath, which keeps installed libraries out unless a test brings them
 * back.
 */
#include "client/lua/modules/native_modules.h"

#include <google/protobuf/descriptor.pb.h>
#include <google/protobuf/text_format.h>

#include "tests/support/client/client_test.h"

namespace Brask {
namespace {

// A FileDescriptorSet in text form. Fields with a type_name state no type, so the loader has to
// find out whether the name is an enum or a message. The map_entry option turns the repeated bag
// into a map, and Hero contains itself through pets and mount.
constexpr const char* kDescriptorSet = R"(
  file {
    name: "game.proto" package: "game" syntax: "proto3"
    enum_type { name: "Job" value { name: "NONE" number: 0 } value { name: "MAGE" number: 2 } }
    message_type {
      name: "Hero"
      field { name: "id" number: 1 type: TYPE_INT64 }
      field { name: "name" number: 2 type: TYPE_STRING }
      field { name: "job" number: 3 type_name: "Job" }
      field { name: "pets" number: 4 label: LABEL_REPEATED type_name: "Hero" }
      field { name: "bag" number: 5 label: LABEL_REPEATED type_name: "BagEntry" }
      field { name: "mount" number: 6 type_name: "Hero" }
      nested_type {
        name: "BagEntry" options { map_entry: true }
        field { name: "key" number: 1 type: TYPE_STRING }
        field { name: "value" number: 2 type: TYPE_INT32 }
      }
    }
  })";

class NativeModulesTest : public ClientTest {
 protected:
  NativeModulesTest() {
    StartClient();
    // Whatever this machine has installed stays out of the tests of our own modules.
    RunLua("installed, package.cpath = package.cpath, ''");
  }

  void ExpectErrors(std::initializer_list<const char*> scripts) const {
    for (const char* script : scripts) EXPECT_THROW(RunLua(script), Lua::ScriptError) << script;
  }
};

TEST_F(NativeModulesTest, AnInstalledModuleComesBeforeOurOwn) {
  RunLua(R"(
    package.searchpath = function(library) return "/modules/" .. library .. ".so" end
    package.loadlib = function(file, entryPoint) return function() return file .. " " .. entryPoint end end)");
  EXPECT_EQ(RunLua("return require 'lsqlite', require 'pb.conv'"),
            "/modules/lsqlite3.so luaopen_lsqlite3 /modules/pb.so luaopen_pb_conv");
}

TEST_F(NativeModulesTest, LuaSocketIsTheInstalledOne) {
  // Port 0 lets the system choose a free one. The trailing "or 0" cuts getsockname's several
  // results down to the address.
  EXPECT_EQ(RunLua("package.cpath = installed return require('socket').bind('127.0.0.1', 0):getsockname() or 0"),
            "127.0.0.1");
}

TEST_F(NativeModulesTest, JsonKeepsIntegersNullsAndEmptyArrays) {
  RunLua("json = require 'rapidjson'");
  // 9007199254740993 is 2^53 + 1, which a double cannot hold. The empty array and the empty object
  // must also stay distinct.
  const std::string text = R"({"big":9007199254740993,"empty":[],"list":[1.5,null,"a\"b"],"none":{}})";
  EXPECT_EQ(RunLua("return json.encode(json.decode([==[" + text + "]==]))"), text);
  EXPECT_EQ(RunLua("return json.encode({json.array(), true}, {pretty = true})"), "[\n    [],\n    true\n]");
  // The 3 is the offset just past '[1,', where a value is missing.
  EXPECT_EQ(RunLua("return json.decode('[null]')[1] == json.null, json.decode('[1,')"), "true nil Invalid value. (3)");

  ExpectErrors({"local t = {} t.self = t json.encode(t)", "json.encode({[true] = 1})", "json.encode(0 / 0)",
                "json.encode(print)", "json.decode(('['):rep(100000) .. (']'):rep(100000))"});
}

TEST_F(NativeModulesTest, ProtobufSpeaksTheWireFormatOfALoadedSchema) {
  google::protobuf::FileDescriptorSet set;
  ASSERT_TRUE(google::protobuf::TextFormat::ParseFromString(kDescriptorSet, &set));
  SetGlobal("schema", set.SerializeAsString());
  SetGlobal("path", root() + "/game.pb");
  // The schema goes to disk and back before it is loaded, so its binary bytes have to survive dump
  // and read.
  EXPECT_EQ(RunLua(R"(
    pb, files = require 'pb', require 'pb.io'
    return pb.load('junk'), files.dump(path, schema), pb.load(files.read(path)))"),
            "false true true");

  // Field 1 has the tag 08, and 300 becomes ac 02, since 0x2c + 2 * 128 = 300. MAGE is written as
  // its number 2, the map entry as a nested message of key and value, and the unknown key is left
  // out.
  EXPECT_EQ(RunLua(R"(
    bytes = pb.encode('game.Hero', {id = 300, job = 'MAGE', pets = {{name = 'owl'}}, bag = {gem = 3}, unknown = 1})
    return bytes == '\x08\xac\x02\x18\x02\x22\x05\x12\x03owl\x2a\x07\x0a\x03gem\x10\x03')"),
            "true");
  // Unset fields differ by kind: a string reads as empty, a repeated field as an empty table and a
  // message as nil.
  EXPECT_EQ(RunLua(R"(
    local hero = pb.decode('.game.Hero', require('pb.slice').new(bytes):result())
    return hero.id, #hero.name, hero.job, hero.pets[1].name, #hero.pets[1].pets, hero.bag.gem, hero.mount)"),
            "300 0 MAGE owl 0 3 nil");
  // Zigzag maps -2 to 3 and 5 back to -3; 1065353216 is 0x3f800000, the bits of the float 1.
  EXPECT_EQ(RunLua("local c = require 'pb.conv' return c.encode_sint32(-2), c.decode_sint64(5), c.encode_float(1)"),
            "3 -3 1065353216");

  // Job defines no value 1, the truncated input promises nine bytes that do not follow, and the
  // last message would nest forever.
  ExpectErrors({"pb.encode('game.Villain', {})", "pb.encode('game.Hero', {id = 'x'})",
                "pb.encode('game.Hero', {job = 1})", "pb.encode('game.Hero', {pets = 1})", "pb.encode('game.Hero')",
                "pb.decode('game.Hero', '\\x22\\x09')", "local t = {} t.mount = t pb.encode('game.Hero', t)"});
}

TEST_F(NativeModulesTest, SqliteBindsValuesAndWalksRows) {
  SetGlobal("path", root() + "/mail.db");
  // SQLite refuses new values for a statement that has been stepped, hence the reset between the
  // rows. In bind_names the nameless first parameter is taken from the array part of the table.
  // The close returns 0 although insert has not been finalized.
  EXPECT_EQ(RunLua(R"lua(
    sqlite = require 'lsqlite'
    db = sqlite.open(path)
    db:exec('CREATE TABLE mail(id INTEGER PRIMARY KEY, text, gold)')
    insert = db:prepare('INSERT INTO mail(text, gold) VALUES(?, :gold)')
    insert:bind_values("it's", 1 << 40) insert:step() insert:reset()
    insert:bind_names{'', gold = 0.5}
    return insert:step() == sqlite.DONE, db:last_insert_rowid(), db:exec('nonsense') == sqlite.ERROR, db:close())lua"),
            "true 2 true 0");

  // A Lua for loop ends when its first variable is nil, so the NULL column has to come second.
  EXPECT_EQ(RunLua(R"(
    local again, seen = sqlite.open(path), {}
    for mail in again:nrows('SELECT * FROM mail') do seen[#seen + 1] = mail.id .. mail.text .. ':' .. mail.gold end
    for count, none in again:urows('SELECT count(*), NULL FROM mail') do seen[#seen + 1] = count .. tostring(none) end
    return table.unpack(seen))"),
            "1it's:1099511627776 2:0.5 2nil");
  EXPECT_EQ(RunLua("return sqlite.open(path .. '/below')"), "nil 14 unable to open database file");

  // The first two scripts use the database that was closed above and a statement that belonged to
  // it.
  ExpectErrors({"db:exec('SELECT 1')", "insert:bind(1, {})", "insert:finalize() insert:step()",
                "sqlite.open_memory():rows('SELECT * FROM nothing')"});
}

}  // namespace
}  // namespace Brask
