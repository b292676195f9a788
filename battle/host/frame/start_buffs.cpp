// The buffs with which creatures begin a battle.

#include <algorithm>
#include <span>

#include "battle/buff/rules/buff_creator.h"
#include "battle/hero/battle_hero_ext.h"
#include "battle/hero/rules/hero_queries.h"
#include "battle/hero/rules/team_props.h"
#include "battle/host/array_utils.h"
#include "battle/host/battle_log.h"
#include "battle/host/frame/battle_control.h"
#include "battle/host/record/battle_info.h"
#include "battle/host/state/battle_obj.h"
#include "config/world/hundred_tower_event_desc.h"
#include "config/world/mainland_desc.h"
#include "core/base/arith.h"

namespace Brask::BattleControl {
namespace {

// Boss buffs need a stage type of at least this number.
constexpr int32_t kFirstEventModeType = 1000;

enum class TowerBuffFilter : int32_t { Everyone = 1, Race = 2, Profession = 3 };

// Asked again before each grant, so a creature that an earlier buff has killed gets no more.
bool TakesStartBuffs(const BattleHero& hero) {
  return !BattleHeroExt::IsDead(hero) && !BattleHeroSvc::IsSystemNpc(hero);
}

bool IsHundredTower(const MainlandDesc& stage) {
  return MainlandType{stage.mainlandType} == MainlandType::HundredTower;
}

void GiveBuff(BattleHero& hero, int32_t buffId, int32_t layers) {
  SpellBuffCreator::CreateOwnBuff(hero, buffId, /*buffLevel=*/1, layers, /*duration=*/0);
}

// Only to the first `count`: a creature that a buff summons does not get that buff.
void GiveRecordBuff(BattleObj& battle, const HeroList& side, int32_t count, int32_t buffId, int32_t layers) {
  // Works by index on the live list: with a count of 5, a sixth creature that the buff summons
  // meanwhile is not reached.
  for (int32_t i = 0; i < count; ++i) {
    BattleHero& hero = *At(side, i);
    if (!TakesStartBuffs(hero)) continue;
    // Each creature starts from 0, so that calls counted for one do not add up with those of the
    // next.
    battle._stackOverFlowCallCounter = 0;
    // A missing or zero layer count still gives one layer.
    GiveBuff(hero, buffId, std::max(layers, 1));
  }
}

void GiveRecordBuffs(BattleObj& battle) {
  const BattleInfoAll& record = *battle.initBattleData;
  for (int32_t i = 0; i < Count(record.BuffIdsA); ++i) {
    const int32_t layers = ArrayUtils::GetValueOrDefault(record.BuffIdsLayerA, i);
    // Side A is counted anew for each buff. If the first buff makes 5 creatures into 6, the second
    // goes to all 6.
    GiveRecordBuff(battle, battle.herosA, Count(battle.herosA), record.BuffIdsA[i], layers);
  }

  // Side B is counted once, so its summons miss the later buffs too.
  const int32_t countB = Count(battle.herosB);
  for (int32_t i = 0; i < Count(record.BuffIdsB); ++i) {
    const int32_t layers = ArrayUtils::GetValueOrDefault(record.BuffIdsLayerB, i);
    GiveRecordBuff(battle, battle.herosB, countB, record.BuffIdsB[i], layers);
  }
}

void GiveStageBuffs(const HeroList& side, std::span<const int32_t> buffIds) {
  for (const int32_t buffId : buffIds) {
    if (buffId == 0) continue;
    // Walks a copy made for each buff id, so the list may grow meanwhile. A summoned creature
    // misses the buff that brought it, but gets the later ones.
    for (const auto hero : HeroList(side)) {
      if (TakesStartBuffs(*hero)) GiveBuff(*hero, buffId, 1);
    }
  }
}

// The record's list replaces the stage's rather than adding to it, so an empty one means no stage
// buffs for side A. The span only points into the record or the stage, which must outlive it.
std::span<const int32_t> StageBuffsOfSideA(const BattleInfoAll& record, const MainlandDesc& stage) {
  if (record.AbTestBuffAddSign < 1) return stage.addBuffIdA;
  TraceLog::Trace("ABTest battle.initBattleData.AbTestBuffAddSign >0");
  return record.AbTestBuffAdds;
}

void GiveBossBuffs(BattleObj& battle, const MainlandDesc& stage) {
  const BattleInfoAll& record = *battle.initBattleData;
  // Only the stage's last scene counts: with a `sceneNum` of 3, scenes 1 and 2 give nothing.
  if (record.MainlandScene != stage.sceneNum || stage.mainlandType < kFirstEventModeType) return;
  for (int32_t i = 0; i < Count(record.BuffLayer); ++i) {
    const int32_t layers = record.BuffLayer[i];
    // Layers and buff ids are paired by index. Layers 2, 0 and 3 with ids 11 and 12 give 11 in two
    // layers; 12 is skipped for its 0 layers, and the third has no id.
    const int32_t buffId = ArrayUtils::GetValueOrDefault(stage.bossBuffId, i);
    if (layers < 1 || buffId < 1) continue;
    for (const auto hero : HeroList(battle.herosB)) {
      if (hero->isBoss && TakesStartBuffs(*hero)) GiveBuff(*hero, buffId, layers);
    }
  }
}

// `param` is read only for a race or a profession. An unknown filter number matches nobody.
bool Matches(const HundredTowerBuffLibDesc::HTAddBuff& entry, const BattleHero& hero) {
  switch (TowerBuffFilter{entry.heroType}) {
    case TowerBuffFilter::Everyone: return true;
    case TowerBuffFilter::Race: return ToInt(hero.race) == entry.param;
    case TowerBuffFilter::Profession: return ToInt(hero.profType) == entry.param;
    default: return false;
  }
}

}  // namespace

void InitMainlandAddBuff(BattleObj& battle) {
  // These come from the record alone, so they are given even when the stage's desc is missing.
  // Every later step needs it.
  GiveRecordBuffs(battle);
  if (!battle.mainlandDesc) {
    BattleLogExtension::Error(battle, "BattleControl.InitMainlandAddBuff mainland {0} no MainlandDesc",
                              battle.MainlandId());
    return;
  }

  const MainlandDesc& stage = *battle.mainlandDesc;
  GiveStageBuffs(battle.herosA, StageBuffsOfSideA(*battle.initBattleData, stage));
  GiveStageBuffs(battle.herosB, stage.addBuffIdB);
  GiveBossBuffs(battle, stage);
  if (!IsHundredTower(stage)) return;

  // Looked up once, as the rows depend on the record and not on the creature.
  const auto buffRows = GetHundredTowerBuffDescList(battle);
  for (const auto hero : HeroList(battle.herosA)) HundredTowerAddBuff(*hero, buffRows);
}

// Built from side A's line-up in the record, not from the creatures now in battle, so deaths and
// summons do not change the rows.
std::vector<IDValue32> GetHundredTowerBuffDescList(const BattleObj& battle) {
  std::vector<int32_t> descIds;
  for (const HeroInfo& hero : battle.initBattleData->HerosA.List) descIds.push_back(hero.Dbhero.DescId);
  return BattleHeroSvc::GetHundredTowerBuffsByHeros(descIds);
}

void HundredTowerAddBuff(BattleHero& hero, const std::vector<IDValue32>& buffRows) {
  for (const IDValue32& key : buffRows) {
    const auto row = HundredTowerBuffLibDescMgr::Instance().GetConfig(key.Id, key.Value);
    if (!row) {
      BattleLogExtension::Error(hero.Battle, "BattleControl.HundredTowerAddBuff error HundredTower {0} {1}", key.Id,
                                key.Value);
      // A row missing from the config is logged and costs only its own buffs; the other rows still
      // apply.
      continue;
    }
    for (const auto& entry : row->hTAddBuff) {
      // The creature is tested for every entry, since a buff given just before may have changed
      // its state.
      if (entry.BuffId < 1 || !Matches(entry, hero) || !TakesStartBuffs(hero)) continue;
      hero.Battle->_stackOverFlowCallCounter = 0;
      GiveBuff(hero, entry.BuffId, entry.layer);
    }
  }
}

// Gives a single creature the tower buffs that `InitMainlandAddBuff` gives to side A as a whole.
// Nothing here checks whether it already has them, so a creature that goes through both is given
// them twice.
void AddMainlandBuff(BattleHero& hero) {
  const HeroType type = hero.heroType;
  if (type != HeroType::Hero && type != HeroType::Monster && type != HeroType::Summon) return;
  const BattleObj& battle = *hero.Battle;
  // The side on which the creature started counts, not the one it fights for now.
  if (!battle.mainlandDesc || !IsHundredTower(*battle.mainlandDesc) || hero.initSide != BattleSide::SideA) return;
  HundredTowerAddBuff(hero, GetHundredTowerBuffDescList(battle));
}

}  // namespace Brask::BattleControl
