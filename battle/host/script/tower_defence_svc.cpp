/*
 * Runs the monster waves of a tower-defence battle and shows its hero cards. Set-up builds the
 * waves from the stage's tables, with the spawns of each in order of time. The frame's steps then
 * spawn what is due, end the wave once it has no spawns left and side B is dead, and start the
 * next one after a wait. They share TDData: waveIndex is the current wave, and endedWaveIndex
 * equals it from the end of that wave until the next begins.
 */
#include "battle/host/script/tower_defence_svc.h"

#include "battle/hero/battle_hero_ext.h"
#include "battle/hero/rules/death.h"
#include "battle/host/battle_log.h"
#include "battle/host/battle_obj_ext.h"
#include "battle/host/frame/battle_outputs.h"
#include "battle/host/record/flow_outputs.h"
#include "battle/host/record/io_type.h"
#include "battle/host/script/script_steps.h"
#include "battle/host/setup/creation_steps.h"
#include "battle/host/setup/monster_creation.h"
#include "battle/io/view_outputs.h"
#include "config/hero/hero_desc.h"
#include "config/world/tower_defence_desc.h"

namespace Brask::BattleTDSvc {
namespace {

// Lies below every wave index, so the first wave does not count as cleared before it has been
// fought.
constexpr int32_t kNoWaveEnded = -1;

TDHeroCardOne CardOf(const BattleHero& hero) {
  return {.objId = hero.objId,
          .descId = hero.DescId,
          .hp = BattleHeroExt::GetHp(hero),
          .hpMax = BattleHeroExt::GetHpMax(hero),
          .cost = hero.tdHero.outCost};
}

// After the spawns of the same time, so those keep the order of the tables.
void InsertByTime(TDMonsterWave& wave, const TDMonsterSpawn& spawn) {
  // Walks back from the end past later spawns only. With times 0, 500 and 900 in the list, a new
  // 500 stops behind the old 500 and goes in before the 900.
  auto place = wave.spawns.end();
  while (place != wave.spawns.begin() && std::prev(place)->time > spawn.time) --place;
  wave.spawns.insert(place, spawn);
}

// Merges the spawn points of the stage into one wave. Each point has its own table, looked up by
// spawn id and by a wave number that counts from 1.
TDMonsterWave BuildWave(const MainlandTDDesc& stage, int32_t waveNumber) {
  TDMonsterWave wave;
  for (int32_t point = 0; point < Count(stage.spawnId); ++point) {
    const auto row = MainlandTDSpawnDescMgr::Instance().GetConfig(stage.spawnId[point], waveNumber);
    // A point without a table, or without a row for this wave, adds nothing while the others still
    // do.
    if (stage.spawnId[point] < 1 || !row) continue;
    for (int32_t i = 0; i < Count(row->monsterid); ++i) {
      // An id below 1 is a gap in the row. The time, feature and property columns are read at the
      // same index, so they must be at least as long as the monster column.
      if (row->monsterid[i] < 1) continue;
      InsertByTime(wave, {.time = row->time[i],
                          .monsterId = row->monsterid[i],
                          .featureId = row->monsterFeatureId[i],
                          .propId = row->monsterPropId[i],
                          .posX = stage.spawnPosX[point],
                          .posZ = stage.spawnPosZ[point]});
    }
  }
  return wave;
}

void LoadWaves(const MainlandTDDesc& stage, TDData& data) {
  data.waveEndWaitTimeCfg = stage.waveEndWaitTime;
  // Skipped waves leave no hole: if only waves 1 and 3 have spawns, wave 3 lands at index 1. An
  // index in data.waves is therefore not always the table's wave number less one.
  for (int32_t index = 0; index < stage.waveCount; ++index) {
    TDMonsterWave wave = BuildWave(stage, index + 1);

    // Only a death ends a wave, so an empty one would never end.
    if (!wave.spawns.empty()) data.waves.push_back(std::move(wave));
  }
}

// None in a battle of another combat type, and in one without waves.
Ptr<TDMonsterWave> CurrentWave(const BattleObj& battle) {
  // The type is tested first because InitBattle creates tdData for this combat type only.
  if (battle.combatType != MainlandCombatType::TowerDefense || battle.tdData->waves.empty()) return nullptr;
  return &At(battle.tdData->waves, battle.tdData->waveIndex);
}

bool IsCleared(const TDData& data) { return data.endedWaveIndex == data.waveIndex; }

bool HasSpawnsLeft(const TDMonsterWave& wave) { return wave.spawnIndex < Count(wave.spawns); }

void Spawn(BattleObj& battle, const TDMonsterSpawn& spawn) {
  const auto monster = BattleInitSvc::CreateMonster(battle, {.monsterId = spawn.monsterId,
                                                             .featureId = spawn.featureId,
                                                             .propId = spawn.propId,
                                                             .side = BattleSide::SideB,
                                                             .posX = spawn.posX,
                                                             .posZ = spawn.posZ,
                                                             .facing = BattleInitSvc::FacingOfSideB});
  // A monster that could not be created is passed over; its spawn is already counted as used, so
  // it does not hold up the later ones.
  if (monster) ScriptSteps::EnterAndShow(battle, *monster);
}

// Waves give no rewards.
std::vector<int32_t> CalcWaveReward(const BattleObj& battle) {
  BATTLE_TRACE(battle, "BattleTDSvc.CalcReward battle {0} wave {1}", battle.BattleId(), battle.tdData->waveIndex);
  return {};
}

void OnWaveEnd(BattleObj& battle) {
  TDData& data = *battle.tdData;
  BATTLE_TRACE(battle, "BattleTDSvc.CalcReward battle {0} wave {1}", battle.BattleId(), data.waveIndex);
  BattleIOSvc::OnBattleTDWaveEnd(battle, CalcWaveReward(battle));
  // Marks the wave as cleared. Otherwise CheckOneWaveEnd would report the same wave again at its
  // next call.
  data.endedWaveIndex = data.waveIndex;
  data.waveEndStartTime = BattleObjExt::GetLogicTimeMs(battle);
}

}  // namespace

void HeroEnterCardList(BattleObj& battle, BattleHero& hero) {
  // The hero is listed before its description is looked up, so one without a description still
  // gets a place in the list but no cost from the config.
  battle.heroACardList.push_back(&hero);
  const auto desc = HeroDescMgr::Instance().GetConfig(hero.DescId);
  if (!desc) {
    BattleLogExtension::Error(battle, "BattleTDSvc.HeroEnterCardList hero {0} no HeroDesc", hero.DescId);
    return;
  }
  hero.tdHero = {.outCost = desc->tdOutFightCost, .outFight = false};
}

void InitTowerDefence(BattleObj& battle) {
  // Before the tower, which is no card.
  InitTDHeros(battle);
  BattleInitSvc::InitTowerBase(battle);
  // InitTDHeros has to come before this, since it creates the tdData that LoadWaves fills. A stage
  // without a tower-defence row still gets its tower, but no waves.
  if (const auto stage = MainlandTDDescMgr::Instance().GetConfig(battle.MainlandId()))
    LoadWaves(*stage, *battle.tdData);
}

void InitTDHeros(BattleObj& battle) {
  battle.tdData = MakeShared<TDData>();
  battle.tdData->endedWaveIndex = kNoWaveEnded;
  // Only the message below depends on outputs; the wave data above is needed in any case.
  if (!OutputsOn()) return;

  TDHeroCardInfo cards;
  for (const auto hero : battle.herosA) cards.cardList.push_back(CardOf(*hero));
  for (const auto hero : battle.heroACardList) {
    // HeroEnterCardList does not look at the side, so the filter is here.
    if (hero->initSide == BattleSide::SideA) cards.cardList.push_back(CardOf(*hero));
  }
  BattleObjExt::SendOutput(battle, BattleIOType::TDHeroCardInfo, cards);
}

void OnBattleTDWaveStart(BattleObj& battle) {
  // Spawn times are counted from this moment, not from the start of the battle.
  battle.tdData->waveStartTime = BattleObjExt::GetLogicTimeMs(battle);
  BattleIOSvc::OnBattleWaveStart(battle);
}

void CheckNewWaveNeedStart(BattleObj& battle) {
  if (!CurrentWave(battle)) return;
  TDData& data = *battle.tdData;
  // After the last wave there is nothing to start, and the index must stay inside the list.
  if (!IsCleared(data) || data.waveIndex + 1 >= Count(data.waves)) return;
  // A wave that ended at 60000 with a wait of 5000 is followed at the first check from 65000 on.
  if (BattleObjExt::GetLogicTimeMs(battle) < data.waveEndStartTime + data.waveEndWaitTimeCfg) return;

  // Moving on leaves endedWaveIndex one behind, which makes the new wave count as not cleared.
  ++data.waveIndex;
  BATTLE_TRACE(battle,
               "BattleTDSvc.CheckNewWaveNeedStart battle {0} wave {1} wait reward select timeout, start new wave",
               battle.BattleId(), data.waveIndex);
  OnBattleTDWaveStart(battle);
}

void UpdateTDMonsterSpawn(BattleObj& battle) {
  const auto wave = CurrentWave(battle);
  if (!wave) return;

  const int32_t elapsed = BattleObjExt::GetLogicTimeMs(battle) - battle.tdData->waveStartTime;
  while (HasSpawnsLeft(*wave)) {
    const TDMonsterSpawn spawn = wave->spawns[wave->spawnIndex];
    // The list is in order of time, so the first spawn that is not due ends the search. One call
    // can release several: with times 0, 500, 500 and 900, an elapsed time of 600 lets the first
    // three out.
    if (elapsed < spawn.time) return;
    BATTLE_TRACE(
        battle, "BattleTDSvc.UpdateTDMonsterSpawn battle {0} wave {1} spawnIndex {2} time {3} monsterId {4} need spawn",
        battle.BattleId(), battle.tdData->waveIndex, wave->spawnIndex, spawn.time, spawn.monsterId);
    ++wave->spawnIndex;
    Spawn(battle, spawn);
  }
}

void CheckOneWaveEnd(BattleObj& battle) {
  const auto wave = CurrentWave(battle);
  if (!wave || IsCleared(*battle.tdData)) return;
  // Side B can be dead between two spawns, so an empty field alone does not end the wave.
  if (HasSpawnsLeft(*wave) || !BattleHeroSvc::SideHeroAllDead(battle, BattleSide::SideB)) return;

  BATTLE_TRACE(battle, "BattleTDSvc.CheckOneWaveEnd battle {0} wave {1} all monster die, wave end", battle.BattleId(),
               battle.tdData->waveIndex);
  OnWaveEnd(battle);
}

}  // namespace Brask::BattleTDSvc
