// The registry of campaign scripts.
#pragma once

#include <array>
#include <memory>

#include "battle/fwd.h"
#include "battle/host/state/host_enums.h"

namespace Brask {

// Scripts keep no state, so one object for each id serves every battle.
class ScriptMgr {
 public:
  static ScriptMgr& Instance();
  static bool IsValidMainlandScriptID(MainlandScriptID id) {
    return id > MainlandScriptID::None && id < MainlandScriptID::Max;
  }

  // Registers the game's scripts; the static set-up calls it.
  void Init();
  // Empties the registry. No battle may outlive this.
  void Reset();

  // An id that has a script keeps it, since a running battle may point at it.
  void Register(MainlandScriptID id, std::unique_ptr<const ScriptMainlandBase> script);

  // None for an id without a script.
  Ptr<const ScriptMainlandBase> GetMainlandScript(MainlandScriptID id) const;

 private:
  ScriptMgr();
  ~ScriptMgr();

  std::array<std::unique_ptr<const ScriptMainlandBase>, static_cast<size_t>(MainlandScriptID::Max)> mainlandScript;
};

}  // namespace Brask
