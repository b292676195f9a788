// The host's way to its runner, the same in both placements.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/base/checked.h"
#include "core/record/battle_traffic.h"

namespace Brask {

class AIScriptBattle;

// The runner's entry points, in the order of their first use. Destroying the link drops the runner and its battle.
class IRunnerLink {
 public:
  virtual ~IRunnerLink() = default;

  // False when the runner's surroundings did not come up.
  virtual bool Start() = 0;
  virtual std::vector<std::string> GetFileList() = 0;
  virtual void SetLogLevel(int32_t logLevel, const std::string& logPath) = 0;
  virtual void SetFileByteContent(const std::string& fileName, Bytes content) = 0;
  virtual void StaticInit() = 0;
  virtual void SetConfigParams(const std::string& key, const std::string& value) = 0;
  virtual std::vector<std::string> GetGridMapList() = 0;
  virtual void SetGridMapFileContent(const std::string& fileName, Bytes content) = 0;
  virtual void OnILRuntimeInitFinished() = 0;

  virtual void SendInputMsg(InputMsg msg) = 0;
  virtual void Update() = 0;
  virtual std::vector<AVE_JsonIO> GetOutAllAIViewEvent() = 0;

  // None when the runner is in the external runtime.
  virtual Ptr<AIScriptBattle> BuiltInRunner() = 0;
};

// Calls a runner of its own.
std::unique_ptr<IRunnerLink> MakeBuiltInLink();

// Calls the external runtime's runner by name. Only one may exist at a time.
std::unique_ptr<IRunnerLink> MakeExternalLink();

}  // namespace Brask
