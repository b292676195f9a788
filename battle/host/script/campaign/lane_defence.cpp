/*
 * Runs a lane battle in which side A stands still in two columns while timed squads of side B walk
 * towards the low-Z end. Set-up turns the config rows into a timetable in the script data; each
 * update first removes monsters at the end line, then releases the next squad if it is due.
 * nowDesc and nextMonsterTime mirror the back of the timetable, so they must be refreshed after a
 * pop.
 */
#include <algorithm>

#include "battle/hero/battle_hero_ext.h"
#include "battle/hero/rules/death.h"
#include "battle/hero/rules/hero_state_svc.h"
#include "battle/host/battle_log.h"
#include "battle/host/frame/battle_control.h"
#include "battle/host/frame/battle_outputs.h"
#include "battle/host/record/hero_info.h"
#include "battle/host/rules/battle_map_svc.h"
#include "battle/host/script/campaign/scripts.h"
#include "battle/host/script/script_steps.h"
#include "battle/host/setup/creation_steps.h"
#include "battle/host/setup/monster_creation.h"
#include "config/world/tower_defence_desc.h"
#include "core/containers/list_sort.h"
#include "core/math/game_utils.h"

namespace Brask {
namespace {

using Data = MainlandTTowerDefenceScriptData;

constexpr int32_t kSlotsPerRow = 3;

// The lane, in thousandths of a map unit.
constexpr int32_t kLeftColumnX = 500;
constexpr int32_t kRightColumnX = 13500;
constexpr int32_t kFirstRowZ = 25000;
constexpr int32_t kRowSpacing = 4000;
constexpr int32_t kEndLineZ = 1500;
constexpr int32_t kWalkTargetZ = 100;

// Several slots share a place; recorded battles depend on it.
void SetPosByLine(BattleHero& hero) {
  // Slots 1 and 2 both land at (500, 25000). Slot 3 already divides into the next row and lands at
  // (13500, 21000), slots 4 and 5 at (500, 21000).
  const int32_t slot = hero.heroInfo->LineupPos;
  const int32_t x = slot % kSlotsPerRow == 0 ? kRightColumnX : kLeftColumnX;
  const int32_t z = kFirstRowZ - kRowSpacing * (slot / kSlotsPerRow);
  BattleMapSvc::ForceSetPosition(hero, Vec3Ref(GameUtils::IntFloatToFixedPos(x, z)));
}

void PrepareNextSquad(const BattleObj& battle, Data& data) {
  data.nowDesc = nullptr;
  if (data.waiList.empty()) return;
  data.nowDesc = TDBattleDescMgr::Instance().GetConfig(battle.MainlandId(), data.waiList.back().Id);
  data.nextMonsterTime = data.waiList.back().Value;
}

// Each delaytime counts from the squad before it, so the running sum is the release time: delays
// of 5000, 3000 and 0 give 5000, 8000 and 8000.
void BuildTimetable(const BattleObj& battle, const TDBattleDescMgr::RowGroup& squads, Data& data) {
  int32_t releaseTime = 0;
  for (const auto& [index, squad] : squads) {
    releaseTime += squad->delaytime;
    data.waiList.push_back({.Id = index, .Value = releaseTime});
  }
  // Latest first, so that the next squad can be popped off the back. At equal times the lower
  // index lies nearer the back and goes first.
  ListSort(data.waiList, [](const IDValue32& a, const IDValue32& b) {
    return a.Value != b.Value ? Compare(b.Value, a.Value) : Compare(b.Id, a.Id);
  });
  PrepareNextSquad(battle, data);
}

int32_t OnBattleInit(BattleObj& battle) {
  const auto squads = TDBattleDescMgr::Instance().GetGroup(battle.MainlandId());
  if (!squads || squads->empty()) {
    BattleLogExtension::Error(battle, "ScriptMainlandTowerDefence.OnBattleInit no tdInfo {0}", battle.MainlandId());
    return ScriptSteps::Failed;
  }
  BuildTimetable(battle, *squads, *ScriptSteps::DataOf<Data>(battle));

  for (int32_t i = 0; i < Count(battle.herosA); ++i) {
    BattleHero& hero = *battle.herosA[i];
    HeroStateSvc::AddState(hero, HeroStateID::NoMove);
    BattleHeroExt::SetAIAction(hero, HeroActionType::Idle);
    SetPosByLine(hero);
  }
  return ScriptSteps::Done;
}

void ClearEndLine(BattleObj& battle) {
  for (int32_t i = 0; i < Count(battle.herosB); ++i) {
    BattleHero& monster = *battle.herosB[i];
    // The walk target at Z 100 lies beyond this line, so a walking monster crosses it before it
    // would stop.
    if (monster.posZ > kEndLineZ) continue;
    BattleHeroExt::SetHp(monster, 0);
    BattleObjExt::NotifyHeroHideState(battle, monster.objId, /*hideState=*/1);
    const auto cast = ScriptSteps::NewCastBy(monster);
    BattleHeroSvc::OnHeroDie(battle, monster, monster, cast.get(), /*hitIdx=*/1, /*skipKillEnergy=*/true);
  }
}

// A bound below 1 takes no number from battle.Random, so later draws are not shifted.
int32_t DrawDeviation(BattleObj& battle, int32_t bound) { return bound >= 1 ? battle.Random.Next(-bound, bound) : 0; }

void SendDownTheLane(BattleObj& battle, const TDBattleDesc& squad, int32_t x, int32_t z) {
  const auto monster = BattleInitSvc::CreateMonster(battle, {.monsterId = squad.monsterID,
                                                             .featureId = squad.featureId,
                                                             .propId = squad.propId,
                                                             .side = BattleSide::SideB,
                                                             .posX = x,
                                                             .posZ = z,
                                                             .facing = BattleInitSvc::FacingOfSideB});
  if (!monster) return;
  HeroStateSvc::AddState(*monster, HeroStateID::ImmuneBeControlled);
  monster->enterMapStopPos = Vec3Ref(GameUtils::IntFloatToFixedPos(monster->posX, kWalkTargetZ));
  ScriptSteps::EnterAndShow(battle, *monster);
}

void FlushMonster(BattleObj& battle, const TDBattleDesc& squad) {
  // Centres a full row on centerPosX. With centre 7000 and offset 1000, three per line start at
  // 6000 and end at 8000; four start at 5000 + 500 = 5500 and end at 8500.
  int32_t startX = squad.centerPosX - squad.offsetX * (squad.perLineCount / 2);
  if (squad.perLineCount % 2 == 0) startX += squad.offsetX / 2;
  // Keeps the remainder and division below from a zero divisor; a count below 1 gives each monster
  // a row of its own.
  const int32_t perLine = std::max(squad.perLineCount, 1);

  for (int32_t i = 0; i < squad.monsterNum; ++i) {
    // X is drawn before Z for each monster; swapping the two would change the positions that a
    // given random sequence produces.
    const int32_t x = startX + squad.offsetX * (i % perLine) + DrawDeviation(battle, squad.rndX);
    const int32_t z = squad.centerPosZ + squad.offsetZ * (i / perLine) + DrawDeviation(battle, squad.rndZ);
    SendDownTheLane(battle, squad, x, z);
  }
}

void OnUpdate(BattleObj& battle) {
  ClearEndLine(battle);

  // At most one squad a frame.
  const auto data = ScriptSteps::DataOf<Data>(battle);
  if (!data || !data->nowDesc || BattleControl::GetBattleShowTimeMs(battle) < data->nextMonsterTime) return;
  FlushMonster(battle, *data->nowDesc);
  // The pop must come before PrepareNextSquad, which reads the new back. A squad due at the same
  // time waits for the next update.
  data->waiList.pop_back();
  PrepareNextSquad(battle, *data);
}

}  // namespace

ScriptMainlandTowerDefence::ScriptMainlandTowerDefence() {
  _CreateScriptData = [] { return std::make_unique<Data>(); };
  _OnBattleInit = OnBattleInit;
  _OnUpdate = OnUpdate;
  _GetBattleFinishType = [](BattleObj&) { return BattleResultType::None; };
}

}  // namespace Brask
