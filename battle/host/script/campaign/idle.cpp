/*
 * Runs an idle battle that this script never ends: waves of random enemies, then a boss, then the
 * same again. OnBattleInit strengthens the heroes and stores the idle row in the script data,
 * without which RunningLoop gives nothing and no wave comes. OnUpdate, by time, and OnHeroDie,
 * when the field is empty, call FlushMonster, which counts nowStage up and sends the next wave, or
 * the boss at maxStage. Once the boss's stage is cleared, OnReset starts over and sends the heroes
 * home. OnDoHurt and OnHurt replace normal damage, so that enemies fall after a set number of hits
 * and heroes stay at full health.
 */
#include <algorithm>
#include <numeric>

#include "battle/ai/state/movement.h"
#include "battle/buff/state/battle_buff.h"
#include "battle/effect/buff/add_buff.h"
#include "battle/hero/battle_hero_ext.h"
#include "battle/hero/rules/hero_casting.h"
#include "battle/host/battle_log.h"
#include "battle/host/frame/battle_control.h"
#include "battle/host/record/battle_info.h"
#include "battle/host/record/hurt_data.h"
#include "battle/host/script/campaign/scripts.h"
#include "battle/host/script/script_steps.h"
#include "battle/host/setup/creation_steps.h"
#include "battle/host/setup/line_pos_svc.h"
#include "battle/host/setup/monster_creation.h"
#include "battle/spell/book/spell_kinds.h"
#include "battle/spell/state/battle_spell.h"
#include "config/world/hangup_desc.h"
#include "config/world/mainland_desc.h"
#include "config/world/mainland_spawn_desc.h"
#include "core/base/arith.h"
#include "core/containers/list.h"

namespace Brask {
namespace {

using Data = MainlandSmallScriptData;
using ScriptSteps::DataOf;
using ScriptSteps::Done;

constexpr int32_t kHpBonus = 1'000'000;
constexpr int32_t kDisabledCdMs = 10'000'000;
constexpr int32_t kDefaultHitsToKill = 5;
constexpr int32_t kBatteryFeatureId = 1001;
constexpr int32_t kBatteryPropId = 10001;
constexpr int32_t kSlotsPerLine = 3;
constexpr int32_t kWaveSlots = 9;
constexpr int32_t kCenterSlot = 5;
constexpr int32_t kBossSlot = 8;
constexpr int32_t kWaveThatEndsWalkHome = 2;

// Thousandths of a map unit.
constexpr int32_t kMinRangedReach = 1500;
constexpr int32_t kHomeMargin = 1500;
constexpr int32_t kStopMargin = 1500;
constexpr int32_t kStopJitter = 1000;
constexpr int32_t kRangedStopExtra = 1000;

// None unless the set-up has found the idle row.
Ptr<Data> RunningLoop(const BattleObj& battle) {
  const auto data = DataOf<Data>(battle);
  return data && data->hangupDesc ? data : nullptr;
}

// herosB may still hold the dead, so its size would not do.
int32_t GetAliveMonsterCount(const BattleObj& battle) {
  int32_t alive = 0;
  for (const auto monster : battle.herosB) {
    if (!BattleHeroExt::IsDead(*monster)) ++alive;
  }
  return alive;
}

// The front edge of side A: a hero at 2000 with radius 500 gives 2500. Dead heroes count as well,
// and without heroes the result is 0.
int32_t GetNearestHeroPosZ(const BattleObj& battle) {
  int32_t front = 0;
  for (const auto hero : battle.herosA) front = std::max(front, hero->posZ + hero->ModelRadius);
  return front;
}

// The spells stay in the list but get a cooldown of 10,000 seconds, close to three hours. Normal
// attacks are left as they are.
void DisableSpells(BattleHero& hero) {
  for (const auto spell : hero.spellList) {
    if (!BattleSpellSvc::IsNormalSpell(*spell)) spell->cd = kDisabledCdMs;
  }
}

void Fortify(BattleHero& hero) {
  BattleHeroExt::AddProp(hero, CSPropIDType::BaseHpMax, kHpBonus);
  // Read back after the bonus is in, then copied to the initial maximum and the current health, so
  // the hero starts full.
  const int64_t hpMax = BattleHeroExt::GetHpMax(hero);
  hero.prop.SetValue(CSPropIDType::InitHpMax, hpMax, false);
  hero.prop.SetValue(CSPropIDType::Hp, hpMax, false);
}

void StretchReach(BattleHero& hero, const HangupMainlandDesc& desc) {
  const int32_t line = std::max((hero.heroInfo->LineupPos - 1) / kSlotsPerLine, 0);
  // With a base of 3000 and 1000 more per line, slot 5 reaches 4000. A result below 1500 is raised
  // to 1500.
  const int32_t reach = std::max(kMinRangedReach, desc.remoteBaseRange + desc.remoteAddRange * line);
  for (const auto spell : hero.spellList) {
    if (BattleSpellSvc::IsNormalSpell(*spell)) spell->maxDist = reach;
  }
}

Ptr<const HangupBattetyDesc> FindBatteries(int32_t progress) {
  Ptr<const HangupBattetyDesc> reached;
  for (const auto& [from, row] : HangupBattetyDescMgr::Instance().ItemTable()) {
    // The last match wins, which is the highest row reached only as long as the table runs in
    // ascending key order. With rows 1, 10 and 20, progress 15 gives row 10 and progress 0 gives
    // none.
    if (from <= progress) reached = row;
  }
  return reached;
}

void PlaceBatteries(BattleObj& battle) {
  const auto row = FindBatteries(battle.initBattleData->MainlandProgress);
  if (!row) return;

  // The first id below 1 ends the list. posX and posZ are read at the same index, so they must be
  // as long as the used part of monsterId.
  for (int32_t i = 0; i < Count(row->monsterId) && row->monsterId[i] >= 1; ++i) {
    const auto battery = BattleInitSvc::CreateMonster(battle, {.monsterId = row->monsterId[i],
                                                               .featureId = kBatteryFeatureId,
                                                               .propId = kBatteryPropId,
                                                               .side = BattleSide::SideA,
                                                               .posX = row->posX[i],
                                                               .posZ = row->posZ[i]});
    if (!battery) continue;
    battery->heroInfo->PosX = row->posX[i];
    battery->heroInfo->PosZ = row->posZ[i];
    ScriptSteps::EnterAndShow(battle, *battery);
    BattleHeroSvc::HeroCastPassiveSpell(battle, *battery);
    BattleHeroExt::SetAIAction(*battery, HeroActionType::Idle);
  }
}

// Returns Done even when something is missing. Without the idle row the battle still runs, but no
// wave comes and HitsToKill uses its default.
int32_t OnBattleInit(BattleObj& battle) {
  const auto data = DataOf<Data>(battle);
  if (!data) {
    BattleLogExtension::Error(battle, "ScriptMainlandSmall.OnBattleInit error ScriptData {0}", battle.MainlandId());
    return Done;
  }
  const auto desc = HangupMainlandDescMgr::Instance().GetConfig(battle.MainlandId());
  if (!desc) {
    BattleLogExtension::Error(battle, "ScriptMainlandSmall.OnBattleInit error hangupDesc {0}", battle.MainlandId());
    return Done;
  }

  for (int32_t i = 0; i < Count(battle.herosA); ++i) {
    BattleHero& hero = *battle.herosA[i];
    Fortify(hero);
    if (hero.rangeType == HeroRangeType::Remote) StretchReach(hero, *desc);
  }
  for (const auto creature : battle.creatures) DisableSpells(*creature);
  // From here on RunningLoop gives the data, which switches the waves on.
  data->hangupDesc = desc;
  data->maxStage = desc->loopCount;

  // Last, so that they keep all their spells.
  PlaceBatteries(battle);
  return Done;
}

// The slot must have an entry on side B, since the result is dereferenced unchecked. Callers pass
// slots from 1 to kWaveSlots.
LinePos EntryOf(const BattleObj& battle, int32_t slot) {
  return *BattleLinePosSvc::GetCreateLinePos(battle, BattleSide::SideB, slot);
}

Ptr<BattleHero> CreateEnemy(BattleObj& battle, int32_t monsterId, int32_t featureId, int32_t propId, int32_t slot) {
  const LinePos entry = EntryOf(battle, slot);
  return BattleInitSvc::CreateMonster(battle, {.monsterId = monsterId,
                                               .featureId = featureId,
                                               .propId = propId,
                                               .side = BattleSide::SideB,
                                               .posX = entry.PosX,
                                               .posZ = entry.PosZ,
                                               .facing = BattleInitSvc::FacingOfSideB});
}

// Around the middle of its side, but never among the heroes.
int32_t DrawStopZ(BattleObj& battle, const BattleHero& monster) {
  const MainlandLinePosCfg& cfg = BattleLinePosSvc::GetMainlandLinePosCfg(battle);
  const int32_t jitter = battle.Random.Next(-kStopJitter, kStopJitter);
  // With the heroes' front at 2500 and a radius of 400, the stop is never below 4400. A centre at
  // 9000, a jitter of -300 and a stop distance of 2000 give 6700, which is used; a centre result
  // of 4000 would be raised to 4400.
  return std::max(GetNearestHeroPosZ(battle) + monster.ModelRadius + kStopMargin,
                  cfg.SideBLinePos[kCenterSlot - 1].PosZ + jitter - cfg.enterMapStopDistanceB);
}

// Spells, slot and stop position are set before EnterAndShow, so the monster enters with them in
// place.
void SendIn(BattleObj& battle, BattleHero& monster, int32_t slot, int32_t stopExtra) {
  DisableSpells(monster);
  monster.heroInfo->LineupPos = slot;
  const int32_t stopZ = DrawStopZ(battle, monster) + stopExtra;
  // X is that of its own entry, so the way in runs straight along Z.
  monster.enterMapStopPos = Vec3Ref(LinePos{EntryOf(battle, slot).PosX, stopZ}.IntFloatToFixedPos());

  ScriptSteps::EnterAndShow(battle, monster);
  BattleHeroSvc::HeroCastPassiveSpell(battle, monster);
  for (const int32_t buffId : battle.mainlandDesc->addBuffIdB) {
    // A 0 here is a gap to skip, not the end of the list.
    if (buffId == 0) continue;
    const auto cast = ScriptSteps::NewCastBy(monster);
    SpellEffectAddBuff::AddBuff(battle, monster, monster, buffId, /*buffLevel=*/1, /*addLayer=*/1, BattleBuff::Endless,
                                cast.get(), /*hitIdx=*/0);
  }
}

// Gives indexes, not ids, because the feature and property ids lie at the same index in their own
// lists.
std::vector<int32_t> FilledIndexes(const MainlandSpawnDesc& spawn) {
  std::vector<int32_t> indexes;
  for (int32_t i = 0; i < Count(spawn.monster_id); ++i) {
    if (spawn.monster_id[i] != 0) indexes.push_back(i);
  }
  return indexes;
}

// Draws without putting back. The pool must not be empty.
int32_t DrawAndRemove(BattleObj& battle, std::vector<int32_t>& pool) {
  const int32_t index = battle.Random.Next(Count(pool));
  const int32_t drawn = At(pool, index);
  RemoveAt(pool, index);
  return drawn;
}

void CreateMonster(BattleObj& battle, int32_t count) {
  const auto spawn = MainlandSpawnDescMgr::Instance().GetConfig(battle.MainlandId());
  std::vector<int32_t> candidates;
  std::vector<int32_t> slots(kWaveSlots);
  std::iota(slots.begin(), slots.end(), 1);

  // Slots are not refilled, so a wave has at most nine monsters and no two share a slot.
  for (int32_t left = std::min(count, kWaveSlots); left > 0; --left) {
    // Candidates are refilled once used up: with two filled entries, a wave of five takes each of
    // them twice and one of them a third time.
    if (candidates.empty() && spawn) candidates = FilledIndexes(*spawn);
    // Still empty after the refill, so the spawn row is missing or holds only zeros.
    if (candidates.empty()) {
      BattleLogExtension::Error(battle, "ScriptMainlandSmall.CreateMonster error mainlandId {0} {1}",
                                battle.MainlandId(), battle.mainlandLineposDescId);
      return;
    }
    const int32_t index = DrawAndRemove(battle, candidates);
    // Drawn after the monster. Swapping these two draws would change the waves that a given seed
    // produces.
    const int32_t slot = DrawAndRemove(battle, slots);

    // `spawn` cannot be null here, since only a spawn row can have filled the candidates.
    const int32_t monsterId = spawn->monster_id[index];
    const auto monster =
        CreateEnemy(battle, monsterId, spawn->monsterFeatureId[index], spawn->monsterPropId[index], slot);
    if (!monster) {
      BattleLogExtension::Error(battle, "BattleInitSvc.InitMonster battle {0} mainland {1} create monster {2} fail",
                                battle.BattleId(), battle.MainlandId(), monsterId);
      // The drawn slot and candidate are spent, so the wave is one monster smaller.
      continue;
    }
    SendIn(battle, *monster, slot, monster->rangeType == HeroRangeType::Remote ? kRangedStopExtra : 0);
  }
}

void CreateBoss(BattleObj& battle, const HangupMainlandDesc& desc) {
  const auto boss = CreateEnemy(battle, desc.bossId, desc.bossFeature, desc.bossProp, kBossSlot);
  if (!boss) {
    BattleLogExtension::Error(battle, "BattleInitSvc.CreateBoss battle {0} mainland {1} create {2} fail",
                              battle.BattleId(), battle.MainlandId(), desc.bossId);
    return;
  }
  SendIn(battle, *boss, kBossSlot, /*stopExtra=*/0);
}

// The emptier the field, the larger the wave.
int32_t DrawWaveSize(BattleObj& battle, const HangupMainlandDesc& desc) {
  const int32_t alive = GetAliveMonsterCount(battle);
  // The upper bound of Next is exclusive, hence the + 1. With node1 3, node2 5 and maxCount 8, 6
  // to 8 alive bring 1 to 3 more, 0 to 2 alive bring 5 to 8, and 3 to 5 alive bring 3 to 5.
  if (alive > desc.node2 && alive <= desc.maxCount) return battle.Random.Next(1, desc.node1 + 1);
  if (alive < desc.node1) return battle.Random.Next(desc.node2, desc.maxCount + 1);
  return battle.Random.Next(desc.node1, desc.node2 + 1);
}

void FlushMonster(BattleObj& battle, Data& loop) {
  if (loop.nowStage >= loop.maxStage) {
    BattleLogExtension::Error(battle, "ScriptMainlandSmall.FlushMonster error stage {0} {1}", loop.nowStage,
                              loop.maxStage);
    return;
  }
  // Counted up before the choice: with maxStage 5 the first four calls send waves and the fifth
  // sends the boss.
  if (++loop.nowStage == loop.maxStage) return CreateBoss(battle, *loop.hangupDesc);

  const int32_t count = DrawWaveSize(battle, *loop.hangupDesc);
  CreateMonster(battle, count);
}

void OnUpdate(BattleObj& battle) {
  const auto loop = RunningLoop(battle);
  const int32_t now = BattleControl::GetBattleShowTimeMs(battle);
  // At maxStage the timer rests; only OnHeroDie can start the next round.
  if (!loop || loop->nowStage == loop->maxStage || now < loop->nextFlushTimeMs) return;

  // Moved on before the crowd check, so a full field waits another whole interval instead of
  // trying again at each update.
  loop->nextFlushTimeMs = now + loop->hangupDesc->interval;
  if (GetAliveMonsterCount(battle) > loop->hangupDesc->maxCount) return;

  FlushMonster(battle, *loop);
  if (loop->nowStage != kWaveThatEndsWalkHome) return;
  // Drops the way home that SendHome gave them at the last reset.
  for (const auto hero : battle.herosA) hero->aiData._destination = nullptr;
}

// Home is the position in heroInfo. The present target is dropped along with setting the
// destination.
void SendHome(BattleHero& hero) {
  hero.aiData._targetInView = nullptr;
  hero.aiData._destination =
      MakeShared<MoveToPosParam>(MoveToPosParam{.arriveAction = ArrivePosAction::FaceForwardAndIdle,
                                                .posX = hero.heroInfo->PosX,
                                                .posZ = hero.heroInfo->PosZ,
                                                .checkRadius = hero.ModelRadius + kHomeMargin});
}

// Setting the stage to 0 lets OnUpdate run again, and waitTime delays the first wave of the new
// round.
void OnReset(BattleObj& battle, Data& loop) {
  loop.nowStage = 0;
  loop.nextFlushTimeMs = BattleControl::GetBattleShowTimeMs(battle) + loop.hangupDesc->waitTime;
  for (const auto hero : battle.herosA) {
    if (!BattleHeroExt::IsDead(*hero)) SendHome(*hero);
  }
}

int32_t OnHeroDie(BattleObj& battle, BattleHero&, Ptr<BattleHero>, Ptr<SpellCastParam>, int32_t) {
  const auto loop = RunningLoop(battle);
  // Called for deaths on either side, but acts only when no enemy is left. It relies on the
  // creature that has just died already counting as dead.
  if (!loop || GetAliveMonsterCount(battle) > 0) return Done;

  if (loop->nowStage == loop->maxStage) {
    OnReset(battle, *loop);
  } else {
    // A cleared field gets its next wave at once. nextFlushTimeMs is not moved, so the timed wave
    // may follow soon after.
    FlushMonster(battle, *loop);
  }
  return Done;
}

int32_t HitsToKill(const BattleObj& battle, const BattleHero& target) {
  const auto loop = RunningLoop(battle);
  if (!loop) return kDefaultHitsToKill;
  const HangupMainlandDesc& desc = *loop->hangupDesc;
  // The boss is tested first, because it has a range type too. These row values are numbers of
  // hits, not health.
  if (target.DescId == desc.bossId) return desc.bossHp;
  return target.rangeType == HeroRangeType::Melee ? desc.meleeHp : desc.remoteHp;
}

// A maximum of 6000 and 4 hits give 1500 per hit, whoever attacks.
int64_t GetDamageValue(const BattleObj& battle, const BattleHero& target) {
  return Div(BattleHeroExt::GetHpMax(target), int64_t{HitsToKill(battle, target)});
}

int32_t OnDoHurt(BattleObj& battle, BattleHero&, BattleHero& target, HurtDataOne& hurt) {
  if (!DataOf<Data>(battle)) return Done;
  // Overwrites whatever damage was worked out before; the attacker's strength plays no part.
  if (target.initSide == BattleSide::SideB) hurt.damage = GetDamageValue(battle, target);
  if (target.initSide == BattleSide::SideA) hurt.damage = 1;
  return Done;
}

int32_t OnHurt(BattleObj& battle, BattleHero&, BattleHero& target, HurtDataOne&) {
  if (DataOf<Data>(battle) && target.initSide == BattleSide::SideA) {
    // Refills after each hit. Together with the damage of 1 and the bonus from Fortify, this keeps
    // the heroes standing.
    target.prop.SetValue(CSPropIDType::Hp, BattleHeroExt::GetHpMax(target), true);
  }
  return Done;
}

}  // namespace

ScriptMainlandSmall::ScriptMainlandSmall() {
  // A factory, so the progress lives in data made for a battle and not in the script object.
  _CreateScriptData = [] { return std::make_unique<Data>(); };
  _OnBattleInit = OnBattleInit;
  _OnUpdate = OnUpdate;
  _OnHeroDie = OnHeroDie;
  _OnDoHurt = OnDoHurt;
  _OnHurt = OnHurt;
  _GetBattleFinishType = [](BattleObj&) { return BattleResultType::None; };
}

}  // namespace Brask
