/*
 * Brings in side B's monsters from the rows of a spawn group. Rows without a delay are spawned at
 * once by `InitMonsterGroups`; the others wait in `battle.monsterGroupInfos`, ordered latest first
 * so that the next one due is at the back. `monsterGroupCheckTime` repeats the enter time of that
 * last group, so it must be refreshed whenever the queue changes. `UpdateMonsterGroup` releases
 * groups as the logic time reaches them, and `OnHaveBSideHeroDie` brings the queue forward once
 * side B is dead.
 */
#include "battle/host/setup/monster_group_svc.h"

#include "battle/ai/move/position_search.h"
#include "battle/ai/move/walking.h"
#include "battle/hero/rules/death.h"
#include "battle/hero/state/battle_hero.h"
#include "battle/host/battle_log.h"
#include "battle/host/battle_obj_ext.h"
#include "battle/host/hero_entry.h"
#include "battle/host/record/battle_info.h"
#include "battle/host/setup/carry_over.h"
#include "battle/host/setup/creation_steps.h"
#include "battle/host/setup/monster_creation.h"
#include "battle/host/state/battle_obj.h"
#include "battle/io/view_outputs.h"
#include "config/battle/monster_base_desc.h"
#include "config/world/mainland_wave_desc.h"
#include "core/containers/list_sort.h"
#include "core/math/game_utils.h"

namespace Brask::BattleMonsterGroupSvc {
namespace {

// A facing below 1 becomes side B's usual one, and others are wrapped: 450 gives 90 and 360 gives
// 0. The row's index is kept as the wave.
SingleMonsterInfo ReadEntry(const MainlandSpawnGroupDesc& row, int32_t i) {
  return {.monsterId = row.monsterId[i],
          .posX = row.posX[i],
          .posZ = row.posZ[i],
          .facing = row.facing[i] < 1 ? BattleInitSvc::FacingOfSideB : row.facing[i] % 360,
          .propId = row.propId[i],
          .featureId = row.featureId[i],
          .wave = row.index};
}

// The position is passed separately because a delayed monster may stand elsewhere than its entry
// says.
Ptr<BattleHero> Create(BattleObj& battle, const SingleMonsterInfo& monster, int32_t posX, int32_t posZ) {
  return BattleInitSvc::CreateMonster(battle, {.monsterId = monster.monsterId,
                                               .featureId = monster.featureId,
                                               .propId = monster.propId,
                                               .side = BattleSide::SideB,
                                               .posX = posX,
                                               .posZ = posZ,
                                               .facing = monster.facing,
                                               .wave = monster.wave});
}

void SpawnOpeningMonster(BattleObj& battle, const SingleMonsterInfo& monster, int32_t entry, int32_t signPos) {
  // Stricter than `CreateMonster`, which would build a creature without calculated properties when
  // either id is 0.
  if (monster.featureId == 0 || monster.propId == 0) {
    BattleLogExtension::Error(
        battle,
        "BattleMonsterGroupSvc.InitMonsterGroups mainland {0} {1} create monster {2} prop {3} {4} fail index {5}",
        battle.MainlandId(), entry, monster.monsterId, monster.propId, monster.featureId, monster.wave);
    return;
  }
  const auto hero = Create(battle, monster, monster.posX, monster.posZ);
  if (!hero) {
    BattleLogExtension::Error(
        battle, "BattleMonsterGroupSvc.InitMonsterGroups battle {0} mainland {1} create monster {2} fail index {3}",
        battle.BattleId(), battle.MainlandId(), monster.monsterId, monster.wave);
    return;
  }
  hero->heroInfo->PosX = monster.posX;  // Even when the monster itself was pulled into the area.
  hero->heroInfo->SignPos = signPos;
  BattleControl::HeroEnterMap(battle, *hero);
}

void SpawnOpeningRow(BattleObj& battle, const MainlandSpawnGroupDesc& row, int32_t signBase, int32_t& firstPropId) {
  const BattleDungeonInfo& dungeon = battle.initBattleData->DungeonInfo;
  for (int32_t i = 0; i < Count(row.UsedMonsterIds()); ++i) {
    SingleMonsterInfo monster = ReadEntry(row, i);
    if (monster.monsterId < 1) continue;
    // Taken from the row before a run replaces the id, and even if the monster is then skipped as
    // dead. A value of 0 leaves the place open for the next entry.
    if (firstPropId == 0) firstPropId = monster.propId;
    if (CarryOver::RunSetsPropId(*battle.mainlandDesc)) {
      // `signBase + i` is the number under which an enemy is looked up, and the same number goes
      // into its record as `SignPos`. Deaths count only when the event is the same one.
      if (CarryOver::IsSameEvent(dungeon) && CarryOver::IsEnemyDead(dungeon, signBase + i)) continue;
      monster.propId = CarryOver::RunPropId(dungeon, monster.propId);
    }
    SpawnOpeningMonster(battle, monster, i, signBase + i);
  }
}

void SpawnDelayedMonster(BattleObj& battle, const SingleMonsterInfo& monster) {
  const auto desc = MonsterBaseDescMgr::Instance().GetConfig(monster.monsterId);
  if (!desc) {
    BattleLogExtension::Error(battle,
                              "BattleMonsterGroupSvc.UpdateMonsterGroup battle {0} mainland {1} monsterId {2} error",
                              battle.BattleId(), battle.MainlandId(), monster.monsterId);
    return;
  }
  Fixed64Vector3 pos = GameUtils::IntFloatToFixedPos(monster.posX, monster.posZ);
  // The radius is needed to test the ground, which is why the monster's row is fetched here ahead
  // of `CreateMonster`.
  if (!AIHeroMoveSvc::PosValidCanStand(battle, desc->modelRadius, pos)) {
    AIHeroMoveSvc::TransToCanStandPos(battle, desc->modelRadius, pos, 0);
  }

  const auto hero = Create(battle, monster, pos.x.AsThousandths(), pos.z.AsThousandths());
  if (!hero) {
    BattleLogExtension::Error(
        battle, "BattleMonsterGroupSvc.UpdateMonsterGroup battle {0} mainland {1} create monster {2} fail",
        battle.BattleId(), battle.MainlandId(), monster.monsterId);
    return;
  }
  // The record takes the entry's own position, although the creature may have been moved to a spot
  // where it can stand.
  InitMonster(battle, *hero, monster.posX, monster.posZ);
}

}  // namespace

void InitMonsterGroups(BattleObj& battle, int32_t groupId, int32_t& firstPropId) {
  const auto rows = MainlandSpawnGroupDescMgr::Instance().GetGroup(groupId);
  if (!rows) return;

  int32_t signBase = 0;
  for (const auto& [index, row] : *rows) {
    // Delayed rows use up a step too, so an enemy's number depends on its row and entry alone. The
    // third entry of the second row gets twice the step plus 2.
    signBase += CarryOver::SignPosStep;
    if (row->delayTime > 0) {
      AddDelayEnterMonster(battle, *row);
    } else {
      SpawnOpeningRow(battle, *row, signBase, firstPropId);
    }
  }
  // `AddDelayEnterMonster` only appends, so the order is made here. Enter times 5000, 20000 and
  // 10000 become 20000, 10000, 5000, and the earliest can be popped from the back.
  ListSort(battle.monsterGroupInfos, [](const auto& a, const auto& b) { return Compare(b->enterTime, a->enterTime); });
  UpdateCheckTime(battle);
}

void AddDelayEnterMonster(BattleObj& battle, const MainlandSpawnGroupDesc& row) {
  const auto group = MakeShared<MonsterGroupInfo>();
  group->enterTime = std::max(row.delayTime, 0);
  group->limitNum = row.limtNum;
  for (int32_t i = 0; i < Count(row.UsedMonsterIds()); ++i) {
    if (row.monsterId[i] > 0) group->monsterInfos.push_back(ReadEntry(row, i));
  }
  // A row with no used entries is not queued, so it cannot hold up the check time.
  if (!group->monsterInfos.empty()) battle.monsterGroupInfos.push_back(group);
}

void UpdateCheckTime(BattleObj& battle) {
  // 0 means that nothing is waiting; `OnHaveBSideHeroDie` relies on this.
  battle.monsterGroupCheckTime = battle.monsterGroupInfos.empty() ? 0 : battle.monsterGroupInfos.back()->enterTime;
}

void UpdateMonsterGroup(BattleObj& battle) {
  const int32_t now = BattleObjExt::GetLogicTimeMs(battle);
  if (now < battle.monsterGroupCheckTime) return;

  auto& pending = battle.monsterGroupInfos;
  while (!pending.empty() && pending.back()->enterTime <= now) {
    const auto group = pending.back();
    // A limit of 5 holds the group back while side B's list has 6 or more and lets it in at 5; a
    // limit of 0 or less never holds it. Returning here leaves the check time in the past, so the
    // next call tries again. Groups due later wait behind this one.
    if (group->limitNum > 0 && group->limitNum < Count(battle.herosB)) {
      BATTLE_TRACE(battle, "BattleMonsterGroupSvc.UpdateMonsterGroup limitNum {0} below side B count {1}",
                   group->limitNum, Count(battle.herosB));
      return;
    }
    pending.pop_back();
    for (const SingleMonsterInfo& monster : group->monsterInfos) SpawnDelayedMonster(battle, monster);
  }
  UpdateCheckTime(battle);
}

void OnHaveBSideHeroDie(BattleObj& battle) {
  if (battle.monsterGroupCheckTime == 0 || battle.monsterGroupInfos.empty()) return;
  if (!BattleHeroSvc::SideHeroAllDead(battle, BattleSide::SideB)) return;
  const int32_t subTime = battle.monsterGroupCheckTime - BattleObjExt::GetLogicTimeMs(battle);
  if (subTime < 1) return;

  // All groups move by the same amount, which keeps their order and gaps. At time 12000, groups
  // due at 20000 and 35000 move to 12000 and 27000, and the update below releases the first unless
  // its limit holds it.
  for (const auto& group : battle.monsterGroupInfos) group->enterTime -= subTime;
  BattleIOSvc::OnSubDelayEnterTime(battle, subTime);
  UpdateCheckTime(battle);
  UpdateMonsterGroup(battle);
}

void InitMonster(BattleObj& battle, BattleHero& hero, int32_t posX, int32_t posZ) {
  // Set first, because `EnterLateMonster` already files the creature and shows it.
  hero.enterBattleType = EnterBattleType::DelayEnter;
  BattleInitSvc::EnterLateMonster(battle, hero, posX, posZ);
}

}  // namespace Brask::BattleMonsterGroupSvc
