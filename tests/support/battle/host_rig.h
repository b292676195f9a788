// A stand-in for the client and its scripts, for tests that go through the battle host.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "battle/host/machine/ai_machine.h"
#include "battle/host/machine/host_client.h"
#include "battle/host/record/io_type.h"

namespace Brask {

// Serves files from memory, and has a data folder that lasts as long as it does.
class MemoryHostClient : public IHostClient {
 public:
  MemoryHostClient();
  ~MemoryHostClient() override;

  // Writes the rows that the battle's tables hold now into table files, and adds the sample grid.
  void AddBattleFiles();

  std::optional<Bytes> LoadFileToBytes(const std::string& path) override;
  std::string PersistentDataPath() const override { return dataFolder.string(); }
  void ConsoleLog(const std::string& line) override { console.push_back(line); }
  void ConsoleError(const std::string& line) override { console.push_back(line); }
  std::optional<Bytes> GetDLLBytes() override { return hotFixLibrary; }
  bool IsAndroid() const override { return android; }

  std::map<std::string, Bytes> files;
  std::map<std::string, int32_t> reads;  // Attempts by path, whether or not the file is there.
  std::filesystem::path dataFolder;
  std::vector<std::string> console;
  std::optional<Bytes> hotFixLibrary;
  bool android = false;
};

struct HostEvent {
  BattleIOType code;
  Payload data;
};

// Polls the host until a pass brings the code, and gives every event up to the end of that pass. With `stepping` it
// asks for frames meanwhile; `answer` sees each event as it comes, and may send inputs. Throws when the code has not
// come within a minute.
std::vector<HostEvent> PollUntil(AIMachine& host, BattleIOType code, bool stepping = false,
                                 const std::function<void(const HostEvent&)>& answer = {});

}  // namespace Brask
