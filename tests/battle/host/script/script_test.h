// The fixture of the campaign scripts: the sample stage under a script, through the game's whole set-up.
#pragma once

#include "battle/host/battle_obj_ext.h"
#include "battle/host/record/statistics_records.h"
#include "config/battle/monster_prop_desc.h"
#include "tests/support/battle/scene.h"

namespace Brask {

using testing::Each;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Pair;
using testing::SizeIs;

// Tests edit the config rows and the record first, then call Begin, or SetUp alone when they need
// to look at the battle before it starts. Later edits to the record come too late for the battle
// already built.
class ScriptTest : public BattleTest {
 protected:
  // Frames after which a battle may have a result.
  static constexpr int32_t FirstSecond = 32;
  static constexpr int32_t KeepSlots = 1;  // As LineupPosMode.

  void Use(MainlandScriptID id) { scene.stage.scriptId = ToInt(id); }

  BattleObj& Begin() {
    BattleObj& battle = scene.SetUp();
    scene.Start();
    return battle;
  }

  static void AddFeatureRow(int32_t id) {
    // A copy of the sample row under another id, so the sample itself stays as it is.
    MonsterFeatureDesc row = MonsterFeatureDescMgr::Instance().Require(Sample::Feature);
    row.monsterFeatureId = id;
    AddRow(row);
  }

  static void AddPropRow(int32_t id, int32_t hp) {
    MonsterPropDesc row = MonsterPropDescMgr::Instance().Require(Sample::Prop);
    row.monsterPropId = id;
    row.baseHP = hp;
    AddRow(row);
  }

  static HeroList Living(const HeroList& heroes) {
    // Filters a copy, so the battle's own list is left alone.
    HeroList living = heroes;
    std::erase_if(living, [](Ptr<BattleHero> hero) { return BattleHeroExt::IsDead(*hero); });
    return living;
  }

  void KillAll(const HeroList& heroes) {
    // Living returns a separate list, so a kill may change the battle's list during the loop.
    // Monsters that arrive because of these deaths are not killed.
    for (const auto hero : Living(heroes)) scene.Kill(*hero);
  }

  static std::vector<int32_t> DescIdsOf(const HeroList& heroes) {
    std::vector<int32_t> ids;
    for (const auto hero : heroes) ids.push_back(hero->DescId);
    return ids;
  }

  BattleStatistics& stats() { return *scene.battle().battleStats; }
  // Stays None until the battle is decided.
  BattleResultType result() { return scene.battle().finishType; }
};

}  // namespace Brask
