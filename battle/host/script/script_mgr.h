// The registry of campaign scripts.
#pragma once

#include <array>

#include "battle/fwd.h"
#include "battle/host/state/host_enums.h"

namespace Brask {

// Scripts keep no state, so one object for each id serves every battle.
class ScriptMgr {
 public:
  static ScriptMgr& Instance() {
    static ScriptMgr instance;
    return instance;
  }

  // None for an id without a script.
  Ptr<const ScriptMainlandBase> GetMainlandScript(MainlandScriptID id) const {
    if (id <= MainlandScriptID::None || id >= MainlandScriptID::Max) return nullptr;
    return mainlandScript[static_cast<size_t>(id)];
  }

 private:
  std::array<Ptr<const ScriptMainlandBase>, static_cast<size_t>(MainlandScriptID::Max)> mainlandScript;
};

}  // namespace Brask
