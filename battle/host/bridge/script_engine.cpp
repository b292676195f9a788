/*
 * Puts the script runtime's files into a private folder, starts it, passes calls on to it and
 * records what it logs. CopyMonoFile has to run before ScriptEngine_Init, which reads the folder
 * path that it stores. IsInit is the gate for calls: ScriptEngine_Invoke does nothing until a
 * start has worked, and again nothing after ScriptEngine_Close. Log lines come back through a
 * callback into a capped list, which a mutex guards.
 */
#include "battle/host/bridge/script_engine.h"

#include <filesystem>
#include <fstream>
#include <mutex>

#include "battle/host/bridge/hot_fix_invoke.h"
#include "battle/host/bridge/script_runtime.h"
#include "battle/host/machine/host_client.h"
#include "battle/host/runner/error_origin.h"
#include "core/base/error.h"
#include "core/log/trace_log.h"

namespace Brask::ScriptEngine {
namespace {

namespace fs = std::filesystem;

constexpr size_t kMaxRecordedLines = 100;
constexpr char kCoreLibrary[] = "GameCore.dll.bytes";
const std::string kHotFixFolder = "HotFixBytes/";
const std::string fromDllPath = kHotFixFolder + "android";

// The runtime's class libraries. It has no native ones.
constexpr const char* dllFiles[] = {"Runtime.dll.bytes", "Runtime.Collections.dll.bytes", "Runtime.IO.dll.bytes",
                                    "Runtime.Numerics.dll.bytes", "Runtime.Text.dll.bytes"};

fs::path MonoDllPath;  // Set before the logic thread starts.

std::mutex logMutex;
std::vector<std::string> errorlogRecord;

// Absent content leaves a file from an earlier copy as it is. A failed write throws, which ends
// the copying in CopyMonoFile.
void WriteIfPresent(const fs::path& path, const std::optional<Bytes>& content) {
  if (!content) return;
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(content->data()), std::ssize(*content));
  // The stream reports errors only through its state, so the flush pushes the buffered bytes out
  // before the check.
  if (!file.flush()) throw DataError("cannot write " + path.string());
}

}  // namespace

void CopyMonoFile(IHostClient& client, const std::string& persistentDataPath) {
  if (HotFixInvoke::IsUseEditorHotfixDll()) return;
  MonoDllPath = fs::path(persistentDataPath) / "HotFixBytes";
  const fs::path toDllPath = MonoDllPath / "lib" / "mono";
  try {
    TraceLog::Debug("=====>>>ScriptEngine.CopyMonoFile from:{0} to {1}", fromDllPath, toDllPath.string());
    fs::create_directories(toDllPath);
    WriteIfPresent(toDllPath / MonoDLL, client.GetDLLBytes());
    WriteIfPresent(toDllPath / kCoreLibrary, client.LoadFileToBytes(kHotFixFolder + kCoreLibrary));
    for (const char* name : dllFiles) {
      if (!fs::exists(toDllPath / name))
        WriteIfPresent(toDllPath / name, client.LoadFileToBytes(fromDllPath + "/" + name));
    }
  } catch (const std::exception& error) {
    // The caller learns of a failure only from the log, and files written before it stay in the
    // folder.
    TraceLog::Error("=====>>>CopyMonoFile error:{0}", error.what());
  }
}

void ScriptEngine_Init() {
  IsInit = false;
  if (HotFixInvoke::IsUseEditorHotfixDll()) return;
  // The callback goes in first, so that what InitMono logs is already recorded. The reload then
  // drops the old runner, so a failed start leaves none behind.
  ScriptEngine_ShowLog();
  ScriptEngine_ReloadMono();
  IsInit = ScriptEngine_InitMono(MonoDllPath.string(), MonoDLL);
  if (!IsInit) AddLog("ScriptEngine_Init fail");
  monoInitStat = IsInit ? 1 : -1;
}

bool ScriptEngine_InitMono(const std::string& envPath, const std::string& interpDll) {
  const int32_t code = ScriptRuntime::InitMono(envPath.c_str(), interpDll.c_str(), /*monoInterp=*/1);
  if (code != 0) TraceLog::Error("=====>>>InitMono errorCode:{0}", code);
  return code == 0;
}

void ScriptEngine_ReloadMono() { ScriptRuntime::ReloadMono(); }

void ScriptEngine_Close() { IsInit = false; }

void ScriptEngine_Invoke(const char* const* classInfo, int32_t inLen, void* const* args) {
  if (!IsInit) return;
  try {
    const int32_t code = ScriptRuntime::RunFunction(classInfo, inLen, args);
    if (code != 0) TraceLog::Error("=====>>>RunFunction errorCode:{0}", code);
  } catch (const std::exception& error) {
    TraceLog::Error("=====>>>ScriptEngine._Invoke error:{0} \n {1}", error.what(), OriginOf(error));
  }
}

void ScriptEngine_ShowLog() { ScriptRuntime::InitScriptDelegate(ScriptEngine_LogMessageFromCpp); }

void ScriptEngine_LogMessageFromCpp(const char* message, int32_t length) {
  const std::string_view line(message, length);
  AddLog(line);
  TraceLog::Debug("{0}", line);
}

void AddLog(std::string_view line) {
  if (line.empty() || line.find("<<GC") != std::string_view::npos) return;
  const std::lock_guard lock(logMutex);
  // Once the list is full, new lines are dropped and the oldest stay.
  if (errorlogRecord.size() < kMaxRecordedLines) errorlogRecord.emplace_back(line);
}

std::vector<std::string> RecordedLog() {
  const std::lock_guard lock(logMutex);
  return errorlogRecord;
}

void Reset() {
  ScriptEngine_Close();
  ScriptEngine_ReloadMono();
  monoInitStat = 0;
  MonoDllPath.clear();
  // The lock is taken last because the mutex is not recursive: a step that logged through AddLog
  // while it was held would deadlock.
  const std::lock_guard lock(logMutex);
  errorlogRecord.clear();
}

}  // namespace Brask::ScriptEngine
