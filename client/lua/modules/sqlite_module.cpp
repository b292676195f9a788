/*
 * Gives scripts SQLite databases and prepared statements as two classes, with rows in three forms.
 * Opening wraps the raw handle in an Owned, preparing makes a second one for the statement, and
 * the SQLite calls receive the handle through its conversion, which checks that it is still open.
 * Most methods hand SQLite's result code to the script, while the row iterators raise an error.
 * Binding comes before stepping, and a row can be read only while a step has it current.
 */
#include <sqlite3.h>

#include "client/lua/modules/own_modules.h"

namespace Brask::Lua {
namespace {

// Once closed, either raises an error when it is used. A database stays open until its last statement is finalised.
template <class Resource, int (*Release)(Resource*)>
class Owned {
 public:
  // A null resource is allowed: it counts as closed, and the destructor then releases nothing.
  explicit Owned(Resource* resource) : resource_(resource, Release) {}

  bool isOpen() const { return resource_ != nullptr; }
  // Ownership is given up before the release, so the destructor cannot release the handle again.
  // Closing twice passes null, which both SQLite functions accept and answer with SQLITE_OK.
  int Close() { return Release(resource_.release()); }
  // Lets an Owned be passed straight to the SQLite functions, with the check made at each such
  // use.
  operator Resource*() const {
    if (!resource_) throw StateError("The database or statement is closed");
    return resource_.get();
  }

 private:
  std::unique_ptr<Resource, decltype(Release)> resource_;
};

using Database = Owned<sqlite3, sqlite3_close_v2>;
using Statement = Owned<sqlite3_stmt, sqlite3_finalize>;

// What a row becomes: several results, a list, or a table by column name.
enum class RowForm { Results, List, Named };

// A failure gives nil, the code and the message.
int Open(lua_State* state, const std::string& path) {
  sqlite3* opened = nullptr;
  const int code = sqlite3_open(path.c_str(), &opened);
  // SQLite usually gives a handle even when opening fails, and that must be closed too. Wrapping
  // it before the code is looked at takes care of both outcomes.
  const auto database = MakeShared<Database>(opened);
  if (code != SQLITE_OK) {
    Push(state, std::tuple(nullptr, code, sqlite3_errstr(code)));
    return 3;
  }
  Push(state, database);
  return 1;
}

// Only the first statement in the text is compiled. The statement is null after an error, but also
// for text with nothing to run, such as a comment, where the code is SQLITE_OK.
std::tuple<Shared<Statement>, int> Prepare(Database& database, const std::string& sql) {
  sqlite3_stmt* prepared = nullptr;
  const int code = sqlite3_prepare_v2(database, sql.c_str(), -1, &prepared, nullptr);
  return {prepared ? MakeShared<Statement>(prepared) : nullptr, code};
}

int Bind(lua_State* state, Statement& statement, int parameter, int index) {
  switch (lua_type(state, index)) {
    case LUA_TNONE:
    case LUA_TNIL: return sqlite3_bind_null(statement, parameter);
    case LUA_TBOOLEAN: return sqlite3_bind_int(statement, parameter, lua_toboolean(state, index));
    case LUA_TNUMBER:
      // Integers are told from floats, so 3 is stored as an integer and 3.0 as a real. Booleans
      // become 0 or 1.
      if (lua_isinteger(state, index)) return sqlite3_bind_int64(statement, parameter, lua_tointeger(state, index));
      return sqlite3_bind_double(statement, parameter, lua_tonumber(state, index));
    default:
      const std::string_view text = Get<std::string_view>(state, index);
      // SQLITE_TRANSIENT makes SQLite copy the text, which is needed because Lua may collect its
      // string before the statement runs.
      return sqlite3_bind_text64(statement, parameter, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
  }
}

int BindOne(lua_State* state) {
  Push(state, Bind(state, Get<Statement>(state, 1), Get<int>(state, 2), 3));
  return 1;
}

int BindValues(lua_State* state) {
  Statement& statement = Get<Statement>(state, 1);
  int code = SQLITE_OK;
  for (int index = 2; index <= lua_gettop(state) && code == SQLITE_OK; ++index) {
    // Argument 1 is the statement, so argument 2 goes to parameter 1. A value too many gives
    // SQLITE_RANGE and ends the loop. Parameters without a value keep what was bound before.
    code = Bind(state, statement, index - 1, index);
  }
  Push(state, code);
  return 1;
}

// ":name" takes the table's member "name", and "?" the entry at its own position.
int BindNames(lua_State* state) {
  Statement& statement = Get<Statement>(state, 1);
  luaL_checktype(state, 2, LUA_TTABLE);
  int code = SQLITE_OK;
  for (int parameter = 1; parameter <= sqlite3_bind_parameter_count(statement) && code == SQLITE_OK; ++parameter) {
    const char* name = sqlite3_bind_parameter_name(statement, parameter);
    // The first character is the prefix and is skipped, so ":id" reads the member "id". A plain
    // "?" has no name at all, and "?3" starts with a question mark, so both go by position. A
    // missing entry is nil and binds null.
    name&& name[0] != '?' ? lua_getfield(state, 2, name + 1) : lua_geti(state, 2, parameter);
    code = Bind(state, statement, parameter, -1);
    lua_pop(state, 1);
  }
  Push(state, code);
  return 1;
}

void PushColumn(lua_State* state, Statement& statement, int column) {
  switch (sqlite3_column_type(statement, column)) {
    case SQLITE_NULL: return Push(state, nullptr);
    case SQLITE_INTEGER: return Push(state, sqlite3_column_int64(statement, column));
    case SQLITE_FLOAT: return Push(state, sqlite3_column_double(statement, column));
    default:
      // Texts and blobs both become Lua strings. Passing the length keeps zero bytes inside them.
      const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement, column));
      return Push(state, std::string_view(bytes, sqlite3_column_bytes(statement, column)));
  }
}

int PushRow(lua_State* state, Statement& statement, RowForm form) {
  // The count is 0 unless the last step gave a row, so asking too early or too late gives an empty
  // table or no results.
  const int count = sqlite3_data_count(statement);
  if (form != RowForm::Results) lua_newtable(state);
  for (int column = 0; column < count; ++column) {
    PushColumn(state, statement, column);
    if (form == RowForm::List) lua_rawseti(state, -2, column + 1);
    // Of two columns with the same name, the later one remains. A null column leaves its name out
    // of the table.
    if (form == RowForm::Named) lua_setfield(state, -2, sqlite3_column_name(statement, column));
  }
  return form == RowForm::Results ? count : 1;
}

// For a `for` loop. The statement is reset after its last row.
RawFunction RowIterator(Shared<Statement> statement, RowForm form) {
  // The closure shares the statement and so keeps it from being finalised while the loop runs.
  return [statement, form](lua_State* state) {
    const int code = sqlite3_step(*statement);
    if (code == SQLITE_ROW) return PushRow(state, *statement, form);
    // Resetting comes before the error check, so a failed statement can be run again too. SQLite's
    // message is still there after it.
    sqlite3_reset(*statement);
    if (code != SQLITE_DONE) throw Error(sqlite3_errmsg(sqlite3_db_handle(*statement)));
    return 0;
  };
}

void PublishClasses(Binder& binder) {
  auto databases =
      binder.Class<Database>("SQLite.Database")
          .Method("isopen", &Database::isOpen)
          .Method("close", &Database::Close)
          .Method("prepare", Prepare)
          .Method("exec",
                  [](Database& self, const std::string& sql) { return sqlite3_exec(self, sql.c_str(), {}, {}, {}); })
          .Method("errcode", [](Database& self) { return sqlite3_errcode(self); })
          .Method("errmsg", [](Database& self) { return sqlite3_errmsg(self); })
          .Method("changes", [](Database& self) { return sqlite3_changes(self); })
          .Method("last_insert_rowid", [](Database& self) { return sqlite3_last_insert_rowid(self); });
  auto statements = binder.Class<Statement>("SQLite.Statement")
                        .Method("finalize", &Statement::Close)
                        .Method("bind", BindOne)
                        .Method("bind_values", BindValues)
                        .Method("bind_names", BindNames)
                        .Method("step", [](Statement& self) { return sqlite3_step(self); })
                        .Method("reset", [](Statement& self) { return sqlite3_reset(self); });

  // Each form has one name for iterating over rows and one for reading the current row. Both
  // classes get the iterating name, but only statements the other.
  const std::tuple<RowForm, const char*, const char*> forms[] = {{RowForm::Results, "urows", "get_uvalues"},
                                                                 {RowForm::List, "rows", "get_values"},
                                                                 {RowForm::Named, "nrows", "get_named_values"}};
  for (const auto& [rowForm, allRows, currentRow] : forms) {
    const RowForm form = rowForm;
    statements.Method(currentRow, [form](lua_State* state) { return PushRow(state, Get<Statement>(state, 1), form); });
    statements.Method(allRows, [form](Shared<Statement> self) { return RowIterator(self, form); });
    databases.Method(allRows, [form](Database& self, const std::string& sql) {
      // The statement belongs to the iterator alone, and is finalised once Lua collects it. Its
      // code is dropped, as a null statement already tells of the failure.
      const Shared<Statement> statement = std::get<0>(Prepare(self, sql));
      if (!statement) throw Error(sqlite3_errmsg(self));
      return RowIterator(statement, form);
    });
  }
}

}  // namespace

Value MakeSqliteModule(Binder& binder) {
  PublishClasses(binder);
  const Value module = binder.interpreter().NewTable();
  module.Set("open", RawFunction([](lua_State* state) { return Open(state, Get<std::string>(state, 1)); }));
  module.Set("open_memory", RawFunction([](lua_State* state) { return Open(state, ":memory:"); }));
  const std::pair<const char*, int> codes[] = {
      {"OK", SQLITE_OK},         {"ERROR", SQLITE_ERROR}, {"BUSY", SQLITE_BUSY}, {"CONSTRAINT", SQLITE_CONSTRAINT},
      {"MISUSE", SQLITE_MISUSE}, {"RANGE", SQLITE_RANGE}, {"ROW", SQLITE_ROW},   {"DONE", SQLITE_DONE}};
  // Scripts compare the codes from step and the other methods with these: a step that yields a row
  // returns 100, which is the module's ROW.
  for (const auto& [name, code] : codes) module.Set(name, code);
  return module;
}

}  // namespace Brask::Lua
