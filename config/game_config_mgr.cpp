/*
 * Builds the battle's table registry on first use, holds each file's raw bytes by name and feeds
 * them to the managers in registration order. The host takes the names from GetFileList, hands in
 * bytes through SetFileContentByte and then calls ReadAllConfig. Full passes, single reads and
 * reloads all end in ReadConfigByte, which removes the bytes from the shared map once a read has
 * succeeded.
 */
#include "config/game_config_mgr.h"

#include <memory>
#include <utility>

#include "core/log/trace_log.h"
#include "core/time/stopwatch.h"

namespace Brask {
namespace {

constexpr int32_t kRead = 0;
constexpr int32_t kFailed = -1;

// Constant initialisation makes this null before any dynamic initialiser runs, so a static object
// elsewhere can already call Instance.
constinit std::unique_ptr<GameConfigMgr> instance;

// Asked here because an external log function receives messages of every level.
bool Logs(int32_t level) { return TraceLog::GetLogLevel() <= level; }

}  // namespace

GameConfigMgr& GameConfigMgr::Instance() {
  // Plain new, because std::make_unique cannot reach the private constructor.
  if (!instance) instance.reset(new GameConfigMgr);
  return *instance;
}

void GameConfigMgr::Reset() {
  // References obtained from Instance dangle after this.
  instance.reset();
  GameConfigRegisterSvc::m_readKeyOnly = false;
}

GameConfigMgr::GameConfigMgr() { GameConfigRegisterSvc::RegisterBinAll(m_allConfigMgr); }

std::vector<std::string> GameConfigMgr::GetFileList() const {
  std::vector<std::string> names;
  for (const ConfigRegistration& registration : m_allConfigMgr) names.push_back(registration.fileName);
  return names;
}

void GameConfigMgr::SetFileContentByte(std::string_view fileName, std::vector<uint8_t> content) {
  m_Bytecontents.try_emplace(std::string(fileName), std::move(content));
}

void GameConfigMgr::ReadAllConfig() {
  Stopwatch watch;
  int64_t totalMs = 0;
  for (const auto& [fileName, manager] : m_allConfigMgr) {
    watch.Restart();
    if (ReadConfigByte(manager, fileName) != kRead) {
      TraceLog::Error("GameConfigMgr.ReadAllConfig.ReadConfig Byte desc file {0} read failed", fileName);
    }
    watch.Stop();
    totalMs += watch.ElapsedMilliseconds();
    if (Logs(LogLevel::Trace)) {
      TraceLog::Trace("GameConfigMgr.ReadAllConfig desc file {0} ms {1}", fileName, watch.ElapsedMilliseconds());
    }
  }
  if (Logs(LogLevel::Debug)) TraceLog::Debug("GameConfigMgr.ReadAllConfig desc file use  ms {0}", totalMs);
  LoadedConfig = true;
}

int32_t GameConfigMgr::ReadConfigByte(IConfigManager& manager, std::string_view fileName) {
  // The map's transparent std::less<> lets find take the view without building a std::string.
  const auto stored = m_Bytecontents.find(fileName);
  if (stored == m_Bytecontents.end() || stored->second.empty()) {
    TraceLog::Error("GameConfigMgr.ReadConfigByte desc file {0} no content", fileName);
    return kFailed;
  }
  if (!manager.InitBin(fileName, stored->second)) {
    TraceLog::Error("GameConfigMgr.ReadConfigByte desc file {0} read failed, content.length: {1}", fileName,
                    stored->second.size());
    return kFailed;
  }
  // Parsing can succeed and still leave counted errors. That is a failure too, so the bytes stay
  // in the map.
  if (manager.GetErrorCount() > 0) return kFailed;

  // Comes after InitBin, which reads from this entry. Erasing also frees the name: try_emplace in
  // SetFileContentByte ignores new bytes while an entry exists.
  m_Bytecontents.erase(stored);
  if (Logs(LogLevel::Trace)) TraceLog::Trace("GameConfigMgr.ReadConfig desc file {0} read success", fileName);
  return kRead;
}

void GameConfigMgr::ReadOneConfig(std::string_view fileName) {
  for (const ConfigRegistration& registration : m_allConfigMgr) {
    if (registration.fileName != fileName) continue;
    ReadConfigByte(registration.manager, fileName);
    return;
  }
  TraceLog::Error("GameConfigMgr.ReadConfig desc file {0} not in config file list ", fileName);
}

void GameConfigMgr::ReloadConfig(IConfigManager& manager) {
  for (const auto& [fileName, registered] : m_allConfigMgr) {
    // Matches by address, not by name. A manager outside the registry matches nothing, and the
    // call does nothing.
    if (&registered.get() != &manager) continue;
    if (Logs(LogLevel::Trace)) TraceLog::Trace("GameConfigMgr.ReloadConfig desc file {0} reload begin", fileName);
    ReadConfigByte(manager, fileName);
    return;
  }
}

}  // namespace Brask
