/*
 * Checks the seam between the battle rules and a stage script: the registry that finds a script by
 * id, the optional hooks each script fills, and the moments at which the rules call them. Install
 * replaces the registered scripts with one blank script, whose hooks a test then fills, often with
 * Note, before it sets up or runs the scene. The calls made are gathered in one list, so their
 * order can be compared.
 */
#include "battle/host/script/script_mgr.h"
#include "battle/host/script/script_svc.h"
#include "tests/support/battle/scene.h"

namespace Brask {
namespace {

using testing::ElementsAre;

class ScriptHooksTest : public BattleTest {
 protected:
  // Makes it the only script, and that of the stage.
  ScriptMainlandBase& Install() {
    auto script = std::make_unique<ScriptMainlandBase>();
    // Taken before the move below. The registry then owns the object, and the reference holds
    // until the script is dropped from it.
    ScriptMainlandBase& installed = *script;
    ScriptMgr::Instance().Reset();
    ScriptMgr::Instance().Register(MainlandScriptID::NewbieSpell, std::move(script));
    scene.stage.scriptId = ToInt(MainlandScriptID::NewbieSpell);
    return installed;
  }

  // A hook of any signature that notes its call.
  auto Note(const char* name) {
    // The generic parameters fit any hook, and the 0 converts to whatever a hook returns. The
    // lambda holds the fixture and the bare name pointer, so both must outlive the hook.
    return [this, name](auto&&...) {
      calls.emplace_back(name);
      return 0;
    };
  }

  std::vector<std::string> calls;
};

TEST_F(ScriptHooksTest, OnlyARegisteredIdHasAScript) {
  const ScriptMainlandBase& script = Install();
  const ScriptMgr& registry = ScriptMgr::Instance();
  EXPECT_EQ(registry.GetMainlandScript(MainlandScriptID::NewbieSpell), &script);
  for (const int32_t id : {-1, 0, 4, 10}) EXPECT_FALSE(registry.GetMainlandScript(MainlandScriptID{id})) << id;
}

TEST_F(ScriptHooksTest, EachGameScriptFillsOnlyItsOwnSlots) {
  // d: data, i: init, m: monster init, h: hero death, u: update, b: before a hit, a: after it, c: buff created,
  // r: buff removed, s: spell damage, f: finish, k: cast, e: stage end.
  const std::pair<MainlandScriptID, std::string> scripts[] = {
      {MainlandScriptID::Hangup, "dihubaf"},     {MainlandScriptID::NewbieXiuXing, "i"},
      {MainlandScriptID::NewbieSpell, "is"},     {MainlandScriptID::Dungeon, "ihf"},
      {MainlandScriptID::SummonFirstHero, "k"},  {MainlandScriptID::ManyStageRaid, "ife"},
      {MainlandScriptID::TowerDefence, "diuf"},  {MainlandScriptID::UnionHunt, "if"},
      {MainlandScriptID::UnionExpedition, "if"},
  };
  for (const auto& [id, expected] : scripts) {
    const auto script = ScriptMgr::Instance().GetMainlandScript(id);
    ASSERT_TRUE(script) << ToString(id);
    std::string filled;
    // Adds a letter only for a filled hook, so the expected strings must list their letters in the
    // order of the calls below, not in the order of the legend.
    const auto note = [&](char slot, const auto& hook) {
      if (hook) filled += slot;
    };
    note('d', script->_CreateScriptData);
    note('i', script->_OnBattleInit);
    note('m', script->_OnMonsterInit);
    note('h', script->_OnHeroDie);
    note('u', script->_OnUpdate);
    note('b', script->_OnDoHurt);
    note('a', script->_OnHurt);
    note('c', script->_CreateBuff);
    note('r', script->_RemoveBuff);
    note('s', script->_ReviseSpellDamage);
    note('f', script->_GetBattleFinishType);
    note('k', script->_OnCastSpell);
    note('e', script->_OnBattleStageFinish);
    EXPECT_EQ(filled, expected) << ToString(id);
  }
  // None and Max only bound the range, so neither is valid.
  EXPECT_TRUE(ScriptMgr::IsValidMainlandScriptID(MainlandScriptID::UnionExpedition));
  EXPECT_FALSE(ScriptMgr::IsValidMainlandScriptID(MainlandScriptID::None));
  EXPECT_FALSE(ScriptMgr::IsValidMainlandScriptID(MainlandScriptID::Max));
}

TEST_F(ScriptHooksTest, TheInitHookFindsItsDataAndTheCreaturesBeforeAnyOutput) {
  ScriptMainlandBase& script = Install();
  script._CreateScriptData = [] { return std::make_unique<IScriptData>(); };
  script._OnBattleInit = [&](BattleObj& battle) {
    calls.emplace_back("init");
    EXPECT_TRUE(battle.mainlandScriptData);
    // Five enemies stand on the field by default, so index 4 proves that the last of them is
    // already placed.
    EXPECT_TRUE(battle.herosB.at(4)->enterMapStopPos);
    EXPECT_THAT(scene.OutputCodes(), testing::Not(testing::Contains(BattleIOType::BattleInit)));
    // Even a negative answer does not stop the set-up, as initCompleted shows below.
    return -1;
  };

  EXPECT_TRUE(scene.SetUp().initCompleted);
  // Without this check the expectations inside the hook would pass unseen if it were never called.
  EXPECT_THAT(calls, ElementsAre("init"));
}

TEST_F(ScriptHooksTest, AnEmptyFinishSlotDiffersFromAnAnswerOfNone) {
  EXPECT_EQ(MainlandScriptSvc::GetBattleFinishType(scene.battle()), BattleResultType::None);
  // With no hook the answer is an empty optional, which callers can tell from a hook that answers
  // None.
  scene.script._GetBattleFinishType = nullptr;
  EXPECT_EQ(MainlandScriptSvc::GetBattleFinishType(scene.battle()), std::nullopt);
}

TEST_F(ScriptHooksTest, TheRulesCallTheHooksInOrder) {
  ScriptMainlandBase& script = Install();
  script._OnUpdate = Note("update");
  script._OnCastSpell = Note("cast");
  script._ReviseSpellDamage = Note("revise");
  script._OnDoHurt = Note("before hurt");
  script._OnHurt = Note("after hurt");
  script._OnHeroDie = Note("die");
  script._CreateBuff = Note("add buff");
  script._RemoveBuff = Note("remove buff");
  auto& hero = scene.Hero();

  scene.Buff(hero, {.duration = 50});
  // One hit point makes the hit deadly, so the death falls between the hooks before and after the
  // hurt.
  scene.Apply(hero, scene.Monster({.hp = 1}), {Effect(EffectType::Damage, {0, 0, 1000})});
  scene.Frames(3);

  // The buff of 50 ms outlasts two frames of 33 ms and goes in the third, behind that frame's
  // update hook.
  EXPECT_THAT(calls, ElementsAre("add buff", "cast", "revise", "before hurt", "die", "after hurt", "update", "update",
                                 "update", "remove buff"));
}

}  // namespace
}  // namespace Brask
