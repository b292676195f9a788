/*
 * Answers the runtime's calls from a table that maps method names to functions on the program's
 * own AIScriptBattle. InitMono creates the runner, RunFunction finds the entry, checks the
 * argument count and hands over the raw argument pointers, and ReloadMono drops the runner.
 * Getters leave their answer in one shared string. That string, the runner and the callback are
 * globals without a lock, so calls must not overlap.
 */
#include "battle/host/bridge/script_runtime.h"

#include <filesystem>
#include <memory>
#include <string_view>

#include "battle/host/bridge/input_block.h"
#include "battle/host/payload_text.h"
#include "battle/host/runner/script_battle.h"
#include "core/base/format.h"
#include "core/record/serialize.h"

namespace Brask::ScriptRuntime {
namespace {

using Args = void* const*;

LogCallback logCallback = nullptr;
std::unique_ptr<AIScriptBattle> runner;
std::string lastAnswer;

void Log(const std::string& line) {
  if (logCallback) logCallback(line.data(), Count(line));
}

std::string Text(void* arg) { return arg ? static_cast<const char*>(arg) : ""; }

// The pointer carries no type and is not tested for null, so the caller must pass the address of a
// live T.
template <class T>
const T& Value(void* arg) {
  return *static_cast<const T*>(arg);
}

// The slot receives a pointer into lastAnswer, which keeps the text alive after the call; the next
// getter overwrites it.
template <RecordStruct Record>
void Answer(void* slot, const Record& record) {
  lastAnswer = PayloadAsText(SerializeObj::Serialize(record));
  *static_cast<const char**>(slot) = lastAnswer.c_str();
}

struct EntryPoint {
  std::string_view name;
  int32_t argumentCount;
  void (*run)(Args args);
};

// The count must equal inLen even where a function reads fewer arguments: SendInputMsg demands 2
// and uses only the first.
constexpr EntryPoint kEntryPoints[] = {
    {"Update", 0, [](Args) { runner->Update(); }},
    {"SendInputMsg", 2, [](Args args) { runner->SendInputMsg(Value<InputBlock>(args[0]).Read()); }},
    {"GetOutAllAIViewEventSerialize", 1,
     [](Args args) { Answer(args[0], IAIViewEventArray{runner->GetOutAllAIViewEvent()}); }},
    {"GetFileList", 1, [](Args args) { Answer(args[0], IListString{AIScriptBattle::GetFileList()}); }},
    {"GetGridMapList", 1, [](Args args) { Answer(args[0], IListString{AIScriptBattle::GetGridMapList()}); }},
    {"SetMonoLogLevel", 2, [](Args args) { AIScriptBattle::SetMonoLogLevel(Value<int32_t>(args[0]), Text(args[1])); }},
    {"SetFileContent", 3,
     [](Args args) { AIScriptBattle::SetFileByteContent(Text(args[0]), FromBase64(Text(args[1]))); }},
    {"StaticInit", 0, [](Args) { AIScriptBattle::StaticInit(); }},
    {"SetConfigParams", 3, [](Args args) { runner->SetConfigParams(Text(args[0]), Text(args[1])); }},
    {"SetGridMapFileContent", 3,
     [](Args args) { runner->SetGridMapFileContent(Text(args[0]), FromBase64(Text(args[1]))); }},
    {"OnILRuntimeInitFinished", 2,
     [](Args args) { runner->OnILRuntimeInitFinished(Value<int32_t>(args[0]), Value<uint8_t>(args[1]) != 0); }},
};

Ptr<const EntryPoint> FindEntryPoint(const char* const* classInfo) {
  // Null is tested first and the parts are checked in order, so a list that ends early in null is
  // not read past its end.
  const auto is = [&](size_t part, std::string_view name) { return classInfo[part] && classInfo[part] == name; };
  if (!is(0, "GameLogic") || !is(1, "AIScriptBattle")) return nullptr;
  for (const EntryPoint& entry : kEntryPoints) {
    if (is(2, entry.name)) return &entry;
  }
  return nullptr;
}

}  // namespace

void InitScriptDelegate(LogCallback callback) { logCallback = callback; }

Code ReloadMono() {
  runner.reset();
  return Ok;
}

Code InitMono(const char* hotfixPath, const char* dllName, int32_t /*monoInterp*/) {
  // With an error_code, a path that cannot be examined counts as no folder and does not throw. An
  // existing runner survives this failure.
  if (std::error_code ignored; !std::filesystem::is_directory(hotfixPath, ignored)) {
    Log(Format("InitMono: no folder {0}", hotfixPath));
    return NoPrivateFolder;
  }
  runner = std::make_unique<AIScriptBattle>();
  Log(Format("InitMono: the program's own battle logic stands in for {0}", dllName));
  return Ok;
}

Code RunFunction(const char* const* classInfo, int32_t inLen, void* const* args) {
  // This holds for the static entry points too: even GetFileList needs a runner. Whatever an entry
  // point throws passes on to the caller.
  if (!runner) return NotStarted;
  const auto entry = FindEntryPoint(classInfo);
  if (!entry) return UnknownMethod;
  if (entry->argumentCount != inLen) return WrongArgumentCount;
  entry->run(args);
  return Ok;
}

}  // namespace Brask::ScriptRuntime
