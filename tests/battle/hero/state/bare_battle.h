// A battle with no map world and no runner, for tests of the state itself.
#pragma once

#include <gmock/gmock.h>

#include <memory>

#include "battle/hero/state/battle_hero.h"
#include "battle/host/record/battle_info.h"
#include "battle/host/state/battle_obj.h"
#include "battle/host/state/battle_switches.h"
#include "config/battle/battle_param_desc.h"
#include "config/world/mainland_desc.h"
#include "tests/support/config/table_rows.h"
#include "tests/support/log_capture.h"

namespace Brask {

// Each test gets fresh tables and a ready battle. Tests that change the stage row call Build
// again, because a battle reads it while being built.
class BareBattleTest : public testing::Test {
 protected:
  static constexpr int32_t kStage = 7;
  static constexpr int32_t kDefFloor = 200;

  BareBattleTest() {
    // Tables and switches are shared by the whole process, so they are cleared before use as well
    // as afterwards. The rows must exist before Build, which fails without the stage row.
    Reset();
    AddRow(BattleParamDesc{.defRataMin = kDefFloor});
    stage = &AddRow(MainlandDesc{.id = kStage});
    Build({});
  }
  ~BareBattleTest() override {
    // The battle goes first, while the rows it was built from still exist.
    battle.reset();
    Reset();
  }

  void Build(BattleInfoAll record) {
    record.MainlandId = kStage;
    // Create creatures after the last Build, since they come from the battle that is replaced
    // here.
    battle = std::make_unique<BattleObj>(std::move(record));
  }

  // At full health, and in no list.
  BattleHero& Creature(HeroType type = HeroType::Hero, int32_t side = BattleSide::SideA, int64_t hp = 1000) {
    BattleHero& hero = battle->NewHero();
    hero.NewHeroInfo();
    hero.objId = ++lastObjId_;
    hero.heroType = type;
    hero.initSide = hero.fightSide = side;
    // Written without recalculation, so the components of HpMax stay at 0.
    for (const auto id : {CSPropIDType::InitHpMax, CSPropIDType::HpMax, CSPropIDType::Hp}) {
      hero.prop.SetValue(id, hp, false);
    }
    return hero;
  }

  LogCapture log;
  Ptr<MainlandDesc> stage;
  std::unique_ptr<BattleObj> battle;

 private:
  static void Reset() {
    ResetTables();
    ResetBattleSwitches();
    ResetHeroPropRelations();
  }

  uint32_t lastObjId_ = 0;
};

}  // namespace Brask
