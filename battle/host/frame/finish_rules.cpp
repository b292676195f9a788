/*
 * Decides whether a battle has ended and how. `GetBattleFinishedType` asks the rule of the combat
 * type, and only a result other than `None` is then adjusted by the always-win setting or the
 * arena's time-out rule. The rules read the stage's desc, the battle's record and the living
 * creatures; the one thing they write is the `FinishCondition` of the statistics. The stage's desc
 * must be set, as it is used without a test.
 */
#include "battle/host/frame/finish_rules.h"

#include <algorithm>

#include "battle/hero/battle_hero_ext.h"
#include "battle/hero/rules/death.h"
#include "battle/host/array_utils.h"
#include "battle/host/battle_log.h"
#include "battle/host/frame/battle_control.h"
#include "battle/host/record/battle_info.h"
#include "battle/host/record/statistics_records.h"
#include "battle/host/script/script_svc.h"
#include "battle/host/state/battle_obj.h"
#include "config/world/mainland_desc.h"

namespace Brask::BattleControl {
namespace {

// How a record overrides a setting of its stage.
constexpr int32_t kKeepStageSetting = 0;
// Shared by the win condition and the always-win setting.
constexpr int32_t kCancelStageSetting = -1;

// As the statistics' FinishCondition.
constexpr int32_t kWinConditionMet = 1;
constexpr int32_t kFailConditionMet = 2;

enum class FailConditionType : int32_t { HeroDead = 1, EscortDead = 3 };

bool IsWinConditionMet(const BattleObj& battle, const MainlandDesc& stage) {
  const WinCondition condition = GetWinCondition(battle, stage);
  switch (condition.type) {
    // A desc id that is not among the creatures counts as dead, so this can win before that
    // creature has ever entered.
    case WinConditionType::HeroDead: return isHeroDie(battle, condition.param);
    case WinConditionType::Effect:
    case WinConditionType::KillHero: return battle.effectWin;
    case WinConditionType::AllMonstersDead: return BattleHeroSvc::IsMonsterAllDead(battle);
    default: return false;
  }
}

bool IsFailConditionMet(const BattleObj& battle, const MainlandDesc& stage) {
  const FailConditionType type{stage.failConditionType};
  // Both types ask the same question of their desc id; with any other number the stage has no fail
  // condition.
  return (type == FailConditionType::HeroDead || type == FailConditionType::EscortDead) &&
         isHeroDie(battle, stage.failConditionParam);
}

// The record comes first: -1 switches always-win off, 1 switches it on, and any other value, such
// as 0, leaves it to the stage.
bool AlwaysWins(const BattleObj& battle) {
  const int32_t setting = battle.initBattleData->AbTestMainlandAlwaysWin;
  return setting != kCancelStageSetting && (setting == 1 || battle.mainlandDesc->AlwaysWin == 1);
}

// With three waves this needs `waveIndex` 2 and every spawn of that wave done. Without waves it is
// false, so wiping out side B does not win.
bool HasLastWaveSpawned(const TDData& data) {
  if (data.waves.empty() || data.waveIndex != Count(data.waves) - 1) return false;
  return data.waves.back().spawnIndex >= Count(data.waves.back().spawns);
}

// A sum, not an average, so a side with more heroes can reach a higher total. Monsters and summons
// add nothing.
int32_t SumOfHeroHpRates(const HeroList& side) {
  int32_t sum = 0;
  for (const auto hero : side) {
    if (hero->heroType == HeroType::Hero) sum += BattleHeroExt::GetHpRateByInitMaxHp(*hero);
  }
  return sum;
}

// Other combat types never finish by these rules.
BattleResultType ResultByCombatType(BattleObj& battle) {
  switch (battle.combatType) {
    case MainlandCombatType::Normal: return GetBattleFinishedTypeNormal(battle);
    case MainlandCombatType::TowerDefense: return GetBattleFinishedTypeTD(battle);
    default: return BattleResultType::None;
  }
}

BattleResultType SideBWipedOut(const BattleObj& battle) {
  BattleLogExtension::Debug(battle, "BattleControl.GetBattleFinishedTypeNormal battle {0} succ", battle.BattleId());
  return BattleResultType::Success;
}

}  // namespace

// Type and parameter are replaced together: a record with type 5 and id 1203 makes it KillHero of
// 1203, whatever the stage says. Type 0 keeps the stage's pair, and -1 leaves no condition.
WinCondition GetWinCondition(const BattleObj& battle, const MainlandDesc& stage) {
  const TypeIDValue32& replacement = battle.initBattleData->AbTestMainlandWinCondition;
  switch (replacement.Type) {
    case kKeepStageSetting: return {WinConditionType{stage.passConditionType}, stage.passConditionParam};
    case kCancelStageSetting: return {};
    default: return {WinConditionType{replacement.Type}, replacement.Id};
  }
}

BattleResultType GetBattleFinishedType(BattleObj& battle) {
  const BattleResultType result = ResultByCombatType(battle);
  // Always-win does not end a running battle; it only turns a result that has been reached into a
  // success.
  if (result == BattleResultType::None) return result;
  if (AlwaysWins(battle)) return BattleResultType::Success;
  if (result == BattleResultType::FailedTimeout && battle.isPVP() && battle.mainlandDesc->pvpWin == 1) {
    return GetBattleFinishedTypePVPTimeout(battle);
  }
  return result;
}

// The first rule that answers decides. A script's answer is final even when it is `None`, which
// keeps the battle going past every rule below. Time comes before the conditions, so a win
// condition that is met only after the limit still gives a time-out.
BattleResultType GetBattleFinishedTypeNormal(BattleObj& battle) {
  if (const auto scripted = MainlandScriptSvc::GetBattleFinishType(battle)) return *scripted;
  if (IsOutOfTime(battle)) return BattleResultType::FailedTimeout;

  const MainlandDesc& stage = *battle.mainlandDesc;
  const BattleResultType byCondition = GetBattleFinishType(battle, stage);
  if (byCondition != BattleResultType::None) {
    BattleLogExtension::Debug(battle, "BattleControl.GetBattleFinishedTypeNormal battle {0} {1}", battle.BattleId(),
                              byCondition);
    return byCondition;
  }
  // Side A is checked before side B, so a battle that wipes out both is lost.
  if (BattleHeroSvc::SideHeroAllDead(battle, BattleSide::SideA)) {
    BattleLogExtension::Debug(battle, "BattleControl.GetBattleFinishedTypeNormal battle {0} fail", battle.BattleId());
    return BattleResultType::Failed;
  }
  // Groups still listed in `monsterGroupInfos` hold back the win, though no creature of side B may
  // be alive at the moment.
  if (GetWinCondition(battle, stage).type == WinConditionType::KillHero || !battle.monsterGroupInfos.empty() ||
      !BattleHeroSvc::SideHeroAllDead(battle, BattleSide::SideB)) {
    return BattleResultType::None;
  }
  return SideBWipedOut(battle);
}

// Here side B is checked first, so when both sides fall after the last spawn the battle is won.
// Neither the time limit nor the stage's conditions are asked.
BattleResultType GetBattleFinishedTypeTD(BattleObj& battle) {
  if (HasLastWaveSpawned(*battle.tdData) && BattleHeroSvc::SideHeroAllDead(battle, BattleSide::SideB)) {
    return SideBWipedOut(battle);
  }
  if (!BattleHeroSvc::SideHeroAllDead(battle, BattleSide::SideA)) return BattleResultType::None;
  BattleLogExtension::Debug(battle, "BattleControl.GetBattleFinishedTypeTD battle {0} fail", battle.BattleId());
  return BattleResultType::Failed;
}

BattleResultType GetBattleFinishedTypePVPTimeout(const BattleObj& battle) {
  const bool behind = SumOfHeroHpRates(battle.herosA) < SumOfHeroHpRates(battle.herosB);
  return behind ? BattleResultType::Failed : BattleResultType::Success;
}

// Win goes before fail when both are met at once. With neither met, the statistics stay untouched.
BattleResultType GetBattleFinishType(BattleObj& battle, const MainlandDesc& stage) {
  if (IsWinConditionMet(battle, stage)) {
    battle.battleStats->FinishCondition = kWinConditionMet;
    return BattleResultType::Success;
  }
  if (IsFailConditionMet(battle, stage)) {
    battle.battleStats->FinishCondition = kFailConditionMet;
    return BattleResultType::Failed;
  }
  return BattleResultType::None;
}

int32_t GetMainlandDescTimeLimit(const MainlandDesc& stage, int32_t scene) {
  // Scenes count from 1 and the limits from 0. With three scenes, a `timeLimit` of 180 and scene
  // limits of 60 and 0, scene 1 gets 60, while scene 2 with its 0 and scene 3 without an entry get
  // 180.
  if (scene <= 0 || scene > stage.sceneNum) return stage.timeLimit;
  const int32_t sceneLimit = ArrayUtils::GetValueOrDefault(stage.groupTimeLimit, scene - 1);
  return sceneLimit > 0 ? sceneLimit : stage.timeLimit;
}

bool IsOutOfTime(const BattleObj& battle) {
  const int32_t seconds = GetMainlandDescTimeLimit(*battle.mainlandDesc, battle.initBattleData->MainlandScene);
  // The last millisecond still counts: with a limit of 90 the battle goes on at 90000 and is out
  // of time at 90001.
  return seconds >= 1 && GetBattleShowTimeMs(battle) > seconds * 1000;
}

bool isHeroDie(const BattleObj& battle, int32_t descId) {
  // Looks through both sides. Of several creatures with the same desc id, one alive is enough for
  // false.
  return std::none_of(battle.creatures.begin(), battle.creatures.end(),
                      [&](Ptr<BattleHero> hero) { return hero->DescId == descId && !BattleHeroExt::IsDead(*hero); });
}

}  // namespace Brask::BattleControl
