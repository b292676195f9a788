// The host's side of the external script runtime: its start, its calls, its log and its files.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Brask {

class IHostClient;

namespace ScriptEngine {

inline constexpr char MonoDLL[] = "HotFix_Project.dll.bytes";

inline std::atomic<bool> IsInit = false;
inline std::atomic<int32_t> monoInitStat = 0;  // 0 not started, 1 started, -1 failed to start.

// Makes "HotFixBytes" in the data folder the runtime's private folder, and fills it from the client's files. The two
// libraries of the game are replaced each time; the runtime's own are copied only once. Nothing in the built-in mode.
void CopyMonoFile(IHostClient& client, const std::string& persistentDataPath);

// Starts the runtime afresh in its private folder. Nothing in the built-in mode.
void ScriptEngine_Init();
bool ScriptEngine_InitMono(const std::string& envPath, const std::string& interpDll);
void ScriptEngine_ReloadMono();
// Later calls go nowhere.
void ScriptEngine_Close();

// A failure is logged, and the caller goes on as if the call had worked.
void ScriptEngine_Invoke(const char* const* classInfo, int32_t inLen, void* const* args);

void ScriptEngine_ShowLog();
void ScriptEngine_LogMessageFromCpp(const char* message, int32_t length);

// The first 100 lines of the runtime's log, without those of its memory collector. Any thread may call these.
void AddLog(std::string_view line);
std::vector<std::string> RecordedLog();

void Reset();

}  // namespace ScriptEngine
}  // namespace Brask
