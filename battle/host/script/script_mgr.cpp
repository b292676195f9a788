/*
 * Keeps one script object for each campaign script id in an array indexed by the id. Init walks a
 * constant table and registers what each row's factory builds; a lookup by id then hands out a
 * plain pointer to an object that the registry still owns.
 */
#include "battle/host/script/script_mgr.h"

#include <utility>

#include "battle/host/script/campaign/scripts.h"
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

// An id without a row here has no script after Init, and GetMainlandScript gives null for it.
constexpr ScriptEntry kScripts[] = {
    {MainlandScriptID::Hangup, Create<ScriptMainlandSmall>},
    {MainlandScriptID::NewbieXiuXing, Create<ScriptMainlandNewbieXiuXing>},
    {MainlandScriptID::NewbieSpell, Create<ScriptMainlandNewbieSpell>},
    {MainlandScriptID::Dungeon, Create<ScriptMainlandDungeon>},
    {MainlandScriptID::SummonFirstHero, Create<ScriptMainlandSummonFirstHero>},
    {MainlandScriptID::ManyStageRaid, Create<ScriptManyStageRaid>},
    {MainlandScriptID::TowerDefence, Create<ScriptMainlandTowerDefence>},
    {MainlandScriptID::UnionHunt, Create<ScriptMainlandUnionHunt>},
    {MainlandScriptID::UnionExpedition, Create<ScriptMainlandUnionExpedition>},
};

}  // namespace

// Both are defined here because destroying the array's unique_ptrs needs the complete script type.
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
  // A script passed for a taken id is destroyed on return, so a second Init changes nothing.
  if (!entry) entry = std::move(script);
}

Ptr<const ScriptMainlandBase> ScriptMgr::GetMainlandScript(MainlandScriptID id) const {
  // The range check keeps None, Max and anything outside them from being used as an index.
  return IsValidMainlandScriptID(id) ? At(mainlandScript, ToInt(id)).get() : nullptr;
}

}  // namespace Brask
