#include "battle/host/script/script_mgr.h"

#include <initializer_list>
#include <utility>

#include "battle/host/script/script_base.h"
#include "core/base/arith.h"

namespace Brask {
namespace {

struct ScriptEntry {
  MainlandScriptID id;
  std::unique_ptr<const ScriptMainlandBase> (*create)();
};

template <class Script>
std::unique_ptr<const ScriptMainlandBase> Create() {
  return std::make_unique<Script>();
}

// One line a script: {MainlandScriptID::Name, Create<Class>}.
constexpr std::initializer_list<ScriptEntry> kScripts = {};

}  // namespace

ScriptMgr::ScriptMgr() = default;
ScriptMgr::~ScriptMgr() = default;

ScriptMgr& ScriptMgr::Instance() {
  static ScriptMgr instance;
  return instance;
}

void ScriptMgr::Init() {
  for (const ScriptEntry& entry : kScripts) Register(entry.id, entry.create());
}

void ScriptMgr::Reset() {
  for (auto& script : mainlandScript) script.reset();
}

void ScriptMgr::Register(MainlandScriptID id, std::unique_ptr<const ScriptMainlandBase> script) {
  auto& entry = At(mainlandScript, ToInt(id));
  if (!entry) entry = std::move(script);
}

Ptr<const ScriptMainlandBase> ScriptMgr::GetMainlandScript(MainlandScriptID id) const {
  return IsValidMainlandScriptID(id) ? At(mainlandScript, ToInt(id)).get() : nullptr;
}

}  // namespace Brask
