// The console through which a tester types commands into the running battle. Commands are not recorded and ask for
// no right, so a process that checks battles must never be fed one.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>

namespace Brask {

// The words after a command's name.
using GmParams = std::span<const std::string_view>;

// One command. Its handler gives 0 on success and -1 on failure.
struct ILGmCmdInfo {
  using Handler = std::function<int32_t(GmParams)>;

  std::string Cmd;
  std::string HelpDesc;
  Handler Function;
};

// The registry of commands, whose names match in any case. Logic thread only.
class ILGmCmdMgr {
 public:
  ILGmCmdMgr() { RegisterAllGmCmd(); }

  static ILGmCmdMgr& Instance();

  void RegisterAllGmCmd();
  // The first registration of a name stays.
  void Register(std::string_view cmd, std::string_view helpDesc, ILGmCmdInfo::Handler function);
  void ClearAll();

  // Every single space ends a word, so two in a row make an empty one.
  int32_t HandleGmCommand(std::string_view text);

 private:
  std::map<std::string, ILGmCmdInfo> cmdMap;  // By the name in lower case.
};

}  // namespace Brask
