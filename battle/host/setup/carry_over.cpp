/*
 * Brings hit points and energy from earlier rooms of a run into the creatures of a new battle.
 * InitDungeonInfo goes through the creatures once they exist and matches them with the run's
 * entries, side A by serial number and side B by position, and Restore writes the values. The
 * CarryOver functions answer questions about the same run record.
 */
#include "battle/host/setup/carry_over.h"

#include <algorithm>

#include "battle/hero/battle_hero_ext.h"
#include "battle/host/record/battle_info.h"
#include "battle/host/setup/battle_init.h"
#include "battle/host/state/battle_obj.h"
#include "config/world/mainland_desc.h"

namespace Brask {

namespace CarryOver {

// Enemy entries belong to one event. In another event the same positions may hold other enemies,
// so InitDungeonInfo then leaves side B alone.
bool IsSameEvent(const BattleDungeonInfo& dungeon) { return dungeon.DungeonEventId == dungeon.EnemyInfo.EventId; }

// An enemy without an entry counts as alive.
bool IsEnemyDead(const BattleDungeonInfo& dungeon, int32_t pos) {
  const auto& enemies = dungeon.EnemyInfo.Enemys;
  return std::any_of(enemies.begin(), enemies.end(),
                     [pos](const DungeonEnemyOne& enemy) { return enemy.LineupPos == pos && enemy.Hp == 0; });
}

bool RunSetsPropId(const MainlandDesc& stage) {
  const MainlandType type{stage.mainlandType};
  return type == MainlandType::HundredTower || type == MainlandType::ActivityBoss;
}

int32_t RunPropId(const BattleDungeonInfo& dungeon, int32_t ownPropId) {
  // Only the first id matters, and an empty list or a 0 there leaves the creature's own id.
  return dungeon.PropId.empty() || dungeon.PropId.front() == 0 ? ownPropId : dungeon.PropId.front();
}

}  // namespace CarryOver

namespace {

constexpr int32_t kUsesEnergy = 0;
constexpr int32_t kUsesAnger = 1;

bool CarriesOver(MainlandType type) {
  return type == MainlandType::Campaign || type == MainlandType::HundredTower || type == MainlandType::Dungeon ||
         type == MainlandType::ActivityBoss;
}

int64_t ShareOf(const BattleHero& hero, CSPropIDType whole, int64_t rate) {
  // Multiplies before dividing to keep precision: 350 per mille of 50000 is 17500.
  return BattleHeroExt::GetProp(hero, whole) * rate / PerMille;
}

void Restore(BattleHero& hero, int64_t hp, int64_t energyRate) {
  // A small share can round down to 0, as 1 per mille of 500 does, and the creature still starts
  // with 1 hit point.
  BattleHeroExt::SetProp(hero, CSPropIDType::Hp, std::max<int64_t>(hp, 1));
  if (hero.EnergyType == kUsesAnger) {
    BattleHeroExt::SetProp(hero, CSPropIDType::Anger, ShareOf(hero, CSPropIDType::AngerMax, energyRate));
  } else if (hero.EnergyType == kUsesEnergy) {
    BattleHeroExt::SetProp(hero, CSPropIDType::Energy, ShareOf(hero, CSPropIDType::EnergyMax, energyRate));
  }
}

void RestoreHero(BattleHero& hero, const BattleDungeonInfo& dungeon) {
  for (const DungeonHeroOne& entry : dungeon.DungeonHeroInfo) {
    // The loop runs on after a match, so the last of several entries for one hero wins.
    if (entry.SerialNum != hero.heroInfo->Dbhero.SerialNum) continue;
    Restore(hero, ShareOf(hero, CSPropIDType::InitHpMax, entry.Hp), entry.Energy);
  }
}

bool Describes(const DungeonEnemyOne& entry, const HeroInfo& info) {
  if (entry.LineupPos == info.LineupPos) return true;
  // An entry at or above SignPosStep can stand for a sign position, which is compared only for a
  // creature without a line-up position.
  return info.LineupPos == 0 && entry.LineupPos >= CarryOver::SignPosStep && entry.LineupPos == info.SignPos;
}

void RestoreEnemy(BattleHero& hero, const BattleDungeonInfo& dungeon) {
  for (const DungeonEnemyOne& entry : dungeon.EnemyInfo.Enemys) {
    if (!Describes(entry, *hero.heroInfo)) continue;
    // With both fields set, HpInHundred is used as the amount itself; otherwise Hp is a per mille
    // share. Hp 350 with HpInHundred 17432 restores 17432.
    const bool absolute = entry.Hp != 0 && entry.HpInHundred != 0;
    Restore(hero, absolute ? entry.HpInHundred : ShareOf(hero, CSPropIDType::InitHpMax, entry.Hp), entry.Energy);
  }
}

}  // namespace

void BattleInitSvc::InitDungeonInfo(BattleObj& battle) {
  const auto stage = MainlandDescMgr::Instance().GetConfig(battle.MainlandId());
  if (!stage || !CarriesOver(MainlandType{stage->mainlandType})) return;

  const BattleDungeonInfo& dungeon = battle.initBattleData->DungeonInfo;
  for (int32_t i = 0; i < Count(battle.creatures); ++i) {
    BattleHero& hero = *battle.creatures[i];
    // Both kinds of matching read heroInfo, so creatures without it keep their values.
    if (!hero.heroInfo) continue;
    if (hero.initSide == BattleSide::SideA) RestoreHero(hero, dungeon);
    if (hero.initSide == BattleSide::SideB && CarryOver::IsSameEvent(dungeon)) RestoreEnemy(hero, dungeon);
  }
}

}  // namespace Brask
