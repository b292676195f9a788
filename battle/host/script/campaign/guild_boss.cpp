/*
 * Sets up and ends two kinds of guild battle against a boss. Both start by giving the enemies the
 * health that earlier attempts have left, and the hunt first buffs the heroes its rotation
 * recommends. They share one finish check, which also ends the battle at a cap on boss damage.
 * Console battles skip the buffs, the stored health and the cap.
 */
#include <algorithm>

#include "battle/buff/rules/buff_creator.h"
#include "battle/buff/state/battle_buff.h"
#include "battle/hero/battle_hero_ext.h"
#include "battle/hero/rules/death.h"
#include "battle/host/battle_log.h"
#include "battle/host/frame/finish_rules.h"
#include "battle/host/record/battle_info.h"
#include "battle/host/record/statistics_records.h"
#include "battle/host/script/campaign/scripts.h"
#include "battle/host/script/script_steps.h"
#include "config/world/union_hunt_desc.h"

namespace Brask {
namespace {

// A battle started from the console is fought without the guild's state.
bool IsConsoleBattle(const BattleObj& battle) { return battle.initBattleData->IsGMCommand != 0; }

Ptr<BattleHero> FindFirst(const HeroList& heroes, int32_t descId) {
  for (const auto hero : heroes) {
    if (hero->DescId == descId) return hero;
  }
  return nullptr;
}

void BuffRecommendedHeroes(BattleObj& battle) {
  const int32_t loopIndex = battle.initBattleData->HuntInfo.LoopIndex;
  const auto rotation = UnionHuntBossLoopDescMgr::Instance().GetConfig(loopIndex);
  if (!rotation || rotation->addBuffId <= 0) {
    BattleLogExtension::Error(battle, "ScriptMainlandUnionHunt.InitHuntBossInfo error loopIndex {0}", loopIndex);
    return;
  }
  for (const int32_t descId : rotation->recommendHeroes) {
    // The first 0 ends the list; entries after it are not read.
    if (descId == 0) return;
    const auto hero = FindFirst(battle.herosA, descId);
    if (hero)
      SpellBuffCreator::CreateOwnBuff(*hero, rotation->addBuffId, /*buffLevel=*/1, /*addLayer=*/1, BattleBuff::Endless);
  }
}

// What earlier attempts have left of the enemy; nothing when they have not touched it.
std::optional<int64_t> StoredHp(const BattleInfoAll& record, const BattleHero& enemy) {
  // The boss's own record is an absolute value and comes first. At 0 the boss is looked up by slot
  // like the others.
  if (enemy.isBoss && record.CurBossHP > 0) return record.CurBossHP;
  for (const DungeonEnemyOne& stored : record.DungeonInfo.EnemyInfo.Enemys) {
    if (stored.LineupPos != BattleHeroExt::GetLinepos(enemy)) continue;
    // Stored in thousandths: 250 of an initial maximum of 10000 gives 2500. At least 1 is kept, so
    // no enemy starts the battle with zero health.
    return std::max<int64_t>(1, BattleHeroExt::GetInitHpMax(enemy) * stored.Hp / PerMille);
  }
  return std::nullopt;
}

void RestoreEnemyHp(BattleObj& battle) {
  for (int32_t i = 0; i < Count(battle.herosB); ++i) {
    BattleHero& enemy = *battle.herosB[i];
    if (const auto hp = StoredHp(*battle.initBattleData, enemy)) BattleHeroExt::SetProp(enemy, CSPropIDType::Hp, *hp);
  }
}

int32_t InitHuntBossInfo(BattleObj& battle) {
  if (IsConsoleBattle(battle)) return ScriptSteps::Done;
  BuffRecommendedHeroes(battle);
  RestoreEnemyHp(battle);
  return ScriptSteps::Done;
}

int32_t InitBossInfo(BattleObj& battle) {
  if (!IsConsoleBattle(battle)) RestoreEnemyHp(battle);
  return ScriptSteps::Done;
}

BattleResultType GetBattleFinishType(BattleObj& battle) {
  const int64_t cap = battle.initBattleData->HuntInfo.MaxBossDamage;
  // References, so the capped value is written back to both statistics.
  int64_t& briefDamage = battle.briefStatistics->TotalDamageBossHp;
  int64_t& fullDamage = battle.battleStats->TotalDamageBossHp;
  // Checked before time and deaths, so reaching the cap wins even then. With a cap of 5000, totals
  // of 5200 and 5100 both become 5000.
  if (!IsConsoleBattle(battle) && cap > 0 && std::max(briefDamage, fullDamage) >= cap) {
    briefDamage = fullDamage = cap;
    return BattleResultType::Success;
  }
  if (BattleControl::IsOutOfTime(battle)) return BattleResultType::FailedTimeout;
  if (BattleHeroSvc::SideHeroAllDead(battle, BattleSide::SideA)) return BattleResultType::Failed;
  // Only the boss counts; other enemies may still be alive.
  return BattleHeroSvc::GetAliveBoss(battle, BattleSide::SideB) ? BattleResultType::None : BattleResultType::Success;
}

}  // namespace

ScriptMainlandUnionHunt::ScriptMainlandUnionHunt() {
  _OnBattleInit = InitHuntBossInfo;
  _GetBattleFinishType = GetBattleFinishType;
}

ScriptMainlandUnionExpedition::ScriptMainlandUnionExpedition() {
  _OnBattleInit = InitBossInfo;
  _GetBattleFinishType = GetBattleFinishType;
}

}  // namespace Brask
