// The registry of the tables that a battle needs.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/table/config_manager.h"

namespace Brask {

// A table file and the manager that reads it.
struct ConfigRegistration {
  std::string fileName;
  std::reference_wrapper<IConfigManager> manager;
};

namespace GameConfigRegisterSvc {

// Whether the largest tables load only their keys at first. It counts when the registry is first used.
inline constinit bool m_readKeyOnly = false;

// Appends the battle's tables in the order in which they load.
void RegisterBinAll(std::vector<ConfigRegistration>& registrations);

}  // namespace GameConfigRegisterSvc

// Tells the host which files it needs, keeps their bytes and loads them in one pass. It is used by one thread.
class GameConfigMgr {
 public:
  static GameConfigMgr& Instance();
  // Drops the registry and puts the key-only switch back. The tables keep their rows.
  static void Reset();

  std::vector<std::string> GetFileList() const;
  const std::vector<ConfigRegistration>& allConfigMgr() const { return m_allConfigMgr; }

  // The first bytes handed in under a name stay until they have been read without a fault.
  void SetFileContentByte(std::string_view fileName, std::vector<uint8_t> content);

  // A missing or faulty file is logged and the pass goes on. Only a file that cannot be parsed stops it, by raising.
  void ReadAllConfig();
  // 0 on success, -1 on failure.
  int32_t ReadConfigByte(IConfigManager& manager, std::string_view fileName);
  void ReadOneConfig(std::string_view fileName);
  // Needs the file to be handed in again.
  void ReloadConfig(IConfigManager& manager);

  // Set once ReadAllConfig has been through all files, whether or not they loaded.
  bool LoadedConfig = false;

 private:
  GameConfigMgr();

  std::vector<ConfigRegistration> m_allConfigMgr;
  std::map<std::string, std::vector<uint8_t>, std::less<>> m_Bytecontents;
};

}  // namespace Brask
