/*
 * Runs one battle through numbered stages, with a pause between them. The finish check notices a
 * beaten stage, marks it in finishStage, and either reports success on the last stage or pauses
 * and announces the stage end. The stage-finish hook then lifts the pause, lets the field settle,
 * removes what does not carry over and sets up the next stage. nowStage and finishStage together
 * tell whether the current stage has already been ended.
 */
#include "battle/hero/battle_hero_ext.h"
#include "battle/hero/rules/death.h"
#include "battle/hero/rules/hero_state_svc.h"
#include "battle/host/battle_log.h"
#include "battle/host/frame/battle_logic_update.h"
#include "battle/host/frame/battle_outputs.h"
#include "battle/host/frame/finish_rules.h"
#include "battle/host/rules/battle_map_svc.h"
#include "battle/host/script/campaign/scripts.h"
#include "battle/host/script/script_steps.h"
#include "battle/host/setup/line_pos_svc.h"
#include "battle/host/setup/monster_creation.h"
#include "battle/host/state/runner_state.h"
#include "config/world/mainland_desc.h"

namespace Brask {
namespace {

constexpr int32_t kSettleFrames = 330;

void SetPaused(BattleObj& battle, bool paused) { battle._scriptBattle->_pauseBattle = paused; }

template <class Action>
void ForEachLiving(BattleObj& battle, Action action) {
  for (int32_t i = 0; i < Count(battle.creatures); ++i) {
    BattleHero& hero = *battle.creatures[i];
    if (!BattleHeroExt::IsDead(hero)) action(hero);
  }
}

int32_t OnBattleInit(BattleObj& battle) {
  battle.nowStage = 1;
  battle.maxStage = battle.mainlandDesc->maxStage;
  return ScriptSteps::Done;
}

bool IsStageBeaten(const BattleObj& battle) {
  // Side B may be wiped out while monster groups are still waiting, so an empty field alone does
  // not win; effectWin skips both conditions.
  return battle.effectWin ||
         (battle.monsterGroupInfos.empty() && BattleHeroSvc::SideHeroAllDead(battle, BattleSide::SideB));
}

void EndStage(BattleObj& battle) {
  battle.finishStage = battle.nowStage;
  // The last stage gets no pause or stage-end notice, because GetBattleFinishType reports Success
  // in the same call.
  if (battle.nowStage == battle.maxStage) return;
  BattleObjExt::NotifyBattleStageEnd(battle);
  SetPaused(battle, true);
}

BattleResultType GetBattleFinishType(BattleObj& battle) {
  // The order decides ties: a timeout outranks everything, and if both sides are dead the battle
  // is lost.
  if (BattleControl::IsOutOfTime(battle)) return BattleResultType::FailedTimeout;
  if (BattleHeroSvc::SideHeroAllDead(battle, BattleSide::SideA)) return BattleResultType::Failed;
  if (!IsStageBeaten(battle)) return BattleResultType::None;

  // Ends each stage once, however often the check runs. With three stages, beating the first sets
  // finishStage to 1 and yields None; beating the third sets it to 3 and yields Success.
  if (battle.finishStage < battle.nowStage) EndStage(battle);
  return battle.finishStage >= battle.maxStage ? BattleResultType::Success : BattleResultType::None;
}

// Lets casts, bullets and buffs run out. Show time passes, and counts against the time limit; logic time does not.
void BattleStageEndDealHero(BattleObj& battle) {
  ForEachLiving(battle, [](BattleHero& hero) { HeroStateSvc::AddState(hero, HeroStateID::SystemNoAction); });
  for (int32_t frame = 0; frame < kSettleFrames; ++frame) {
    // Reset before each update, so a freeze time set in one settling frame does not carry into the
    // next.
    battle._playerHeroCastSuperSpellFreezeOtherResumeTime = 0;
    BattleLogicUpdate::Update(battle);
  }
  ForEachLiving(battle, [](BattleHero& hero) { HeroStateSvc::SubState(hero, HeroStateID::SystemNoAction); });
}

void ClearField(BattleObj& battle) {
  for (int32_t i = 0; i < Count(battle.creatures); ++i) {
    BattleHero& hero = *battle.creatures[i];
    if (hero.initSide != BattleSide::SideA || BattleHeroExt::GetLinepos(hero) < 1)
      BattleHeroSvc::RemoveHero(hero, HeroDieReason::SKillRemove);
  }
}

void InitBattleStage(BattleObj& battle) {
  ForEachLiving(battle, [&](BattleHero& hero) {
    const auto entry = BattleLinePosSvc::GetCreateLinePos(battle, hero.initSide, BattleHeroExt::GetLinepos(hero));
    if (entry) BattleMapSvc::ForceSetPosition(hero, Vec3Ref(entry->IntFloatToFixedPos()));
  });
  BattleInitSvc::BattleStageInitMonster(battle);
  BattleLogExtension::Debug(battle, "InitBattleStage battle {0} {1} stage {2}", battle.BattleId(), battle.MainlandId(),
                            battle.nowStage);
}

void OnEnterNewStage(BattleObj& battle, int32_t newStage) {
  // Left set, it would make IsStageBeaten true for the new stage at once.
  battle.effectWin = false;
  SetPaused(battle, false);
  if (newStage > battle.maxStage || newStage == battle.nowStage) {
    BattleLogExtension::Error(battle, "OnBattleEnterNextStage error stage {0} {1}", newStage, battle.maxStage);
    return;
  }
  // Must precede InitBattleStage, whose monsters and log belong to the new stage.
  battle.nowStage = newStage;
  InitBattleStage(battle);
  BattleObjExt::NotifyBattleStageInitFinish(battle);
}

void OnBattleStageFinish(BattleObj& battle) {
  SetPaused(battle, false);
  BattleStageEndDealHero(battle);
  ClearField(battle);
  OnEnterNewStage(battle, battle.nowStage + 1);
}

}  // namespace

ScriptManyStageRaid::ScriptManyStageRaid() {
  _OnBattleInit = OnBattleInit;
  _GetBattleFinishType = GetBattleFinishType;
  _OnBattleStageFinish = OnBattleStageFinish;
}

}  // namespace Brask
