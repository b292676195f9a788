/*
 * Enters a new creature into a battle in one pass. It joins its working list, adds its hit points
 * to the totals if it is a monster or summon of side B, gets a fight record if its kind keeps one,
 * and last joins the lists of all creatures, which leave out commanders and aid heroes. The lists
 * take the creature's address, not a copy, so it has to outlive its entries.
 */
#include "battle/host/hero_entry.h"

#include "battle/hero/battle_hero_ext.h"
#include "battle/host/record/battle_info.h"
#include "battle/host/record/statistics_records.h"
#include "battle/host/rules/side_function_svc.h"
#include "battle/host/state/battle_obj.h"
#include "config/world/mainland_desc.h"
#include "core/base/arith.h"

namespace Brask::BattleControl {
namespace {

// In the last scene of a boss campaign of several scenes, the boss goes on with the hit points that it had left.
bool CarriesBossHpOver(const BattleObj& battle) {
  const BattleInfoAll& record = *battle.initBattleData;
  // The type test takes in each type numbered at or above WeeklyBoss, so the order of that enum
  // matters. A CurBossHP of 0 carries nothing over.
  return record.CurBossHP > 0 && battle.mainlandDesc->mainlandType >= ToInt(MainlandType::WeeklyBoss) &&
         record.MainlandScene == battle.mainlandDesc->sceneNum;
}

void CountMonsterHp(BattleObj& battle, BattleHero& monster) {
  BattleStatistics& stats = *battle.battleStats;
  stats.TotalMonsterHp += BattleHeroExt::GetHpMax(monster);
  if (!monster.isBoss) return;

  stats.TotalBossHp += BattleHeroExt::GetHpMax(monster);
  stats.CurBossHp = stats.TotalBossHp;
  if (!CarriesBossHpOver(battle)) return;

  // Replaces the full total set just above. A lone boss with a maximum of 5000 and 1200 left gives
  // TotalBossHp 5000, CurBossHp 1200 and an Hp of 1200.
  stats.CurBossHp = battle.initBattleData->CurBossHP;
  monster.prop.SetValue(CSPropIDType::Hp, stats.CurBossHp, false);
}

// Copies the values as they stand at entry, so heroInfo must be filled in by then.
Shared<OneFightInfo> MakeFightInfo(const BattleHero& hero) {
  const HeroInfo& info = *hero.heroInfo;
  const DBHero& stored = info.Dbhero;
  auto fight = MakeShared<OneFightInfo>();
  fight->Power = BattleHeroExt::GetProp(hero, CSPropIDType::Power);
  fight->Hero = {
      .SerialNum = stored.SerialNum,
      .DescID = hero.DescId,
      .ObjId = hero.objId,
      .Level = hero.level,
      .Star = hero.star(),
      .Side = hero.initSide,
      .LineupPos = info.LineupPos,
      .HeroType = ToInt(hero.heroType),
      .RaceIconLevel = stored.RaceIconLevel,
      .WeaponLevel = stored.WeaponLevel,
      .SignPos = info.SignPos,
      .SuperEvolve = stored.SuperEvolve,
      .SuperEvolveLevel = stored.SuperEvolveLevel,
      .SkinDescId = info.SkinDescId,
      .WakeUpLevel = stored.WakeUpLevel,
      .SssPlusSign = stored.SssPlusSign,
      .PotentialSkinSign = stored.PotentialSkinSign,
      .SupportHero = stored.SupportHero,
      .AwakeSubrace = stored.AwakeSubrace,
      .MilitaryUpLevel = stored.MilitaryUpLevel,
  };
  return fight;
}

}  // namespace

void HeroEnterMap(BattleObj& battle, BattleHero& hero) {
  // Commanders are picked out first, because WorkingListOf would file them by side among the
  // heroes.
  const Ptr<HeroList> list =
      hero.heroType == HeroType::Commander ? Ptr<HeroList>(&battle.commanderList) : WorkingListOf(battle, hero);
  if (list) list->push_back(&hero);

  const bool isSummon = hero.heroType == HeroType::Summon;
  if (hero.initSide == BattleSide::SideB && (hero.heroType == HeroType::Monster || isSummon)) {
    CountMonsterHp(battle, hero);
  }
  // The creature and the map share one record, so what is written through either shows in both.
  if (CheckHeroNeddStats(hero)) {
    hero.fightInfo = MakeFightInfo(hero);
    battle.heroStatsMap.emplace(hero.objId, hero.fightInfo);
  }
  if (hero.heroType == HeroType::Commander || hero.heroType == HeroType::AidHero) return;

  battle.creatures.push_back(&hero);
  battle.creaturesMap.Add(hero.objId, &hero);
  battle.allCreatures.push_back(&hero);

  // Summons that enter late still get their side's treasure buffs.
  if (isSummon) BattleSideFunctionSvc::SetFunctionNeedDeal(battle, hero.initSide, SideFunctionType::TreasureZPHJ);
}

Ptr<HeroList> WorkingListOf(BattleObj& battle, const BattleHero& hero) {
  // Tested before the side, since a magic field goes to its own list whatever its side is.
  if (hero.heroType == HeroType::MagicField) return &battle.magicFields;
  switch (hero.initSide) {
    case BattleSide::SideA: return &battle.herosA;
    case BattleSide::SideB: return &battle.herosB;
    case BattleSide::AllEnemy: return &battle.pubEnemy;
    default: return nullptr;
  }
}

bool CheckHeroNeddStats(const BattleHero& hero) {
  switch (hero.heroType) {
    case HeroType::Hero:
    case HeroType::Commander:
    case HeroType::AidHero: return true;
    // A monster that has a creator gets no record of its own.
    case HeroType::Monster: return !hero.creator;
    default: return false;
  }
}

}  // namespace Brask::BattleControl
