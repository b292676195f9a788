/*
 * Adds treasure properties to single heroes, and gathers gem bonuses into totals for a side. The
 * hero functions write straight into the property set. For the totals, FillTreasureInfo starts
 * each side afresh, other sources may add theirs, and UpdateAllSideAddPropEnd finally sets the two
 * sides against each other.
 */
#include "battle/hero/property/part/treasure_part.h"

#include "battle/hero/property/part/side_bonus.h"
#include "battle/hero/property/progression_rows.h"
#include "battle/hero/property/prop_list.h"
#include "battle/host/record/hero_info.h"
#include "battle/host/state/battle_const.h"
#include "config/equip/treasure_desc.h"
#include "config/equip/treasure_star_desc.h"
#include "config/hero/hero_desc.h"
#include "core/log/trace_log.h"

namespace Brask::HeroTreasurePart {
namespace {

using ProgressionRows::Admits;

// Growth times base is divided by this in 64 bits: growth 1500 and base 2,000,000 make
// 3,000,000,000, too much for 32 bits, and result in 3000.
constexpr int64_t kGrowthScale = 1'000'000;

void AddEvolutionProps(HeroProp& heroProp, const DBTreasureSlot& slot, const HeroDesc& hero, bool inLineUp) {
  const auto row = TreasureEvolutionDescMgr::Instance().GetConfig(slot.Id, slot.EvolutionLv);
  if (!row) return;
  for (const auto& [races, id, value] : inLineUp ? row->addPropInBattle : row->addProp) {
    if (Admits(races, hero.race)) AddTableProp(heroProp, id, value);
  }
}

// Whatever kind of battle the gem is meant for; recorded battles depend on it.
void AddGemProps(HeroProp& heroProp, const DBTreasureSlot& slot, const HeroDesc& hero) {
  for (const int32_t gemId : slot.GemId) {
    const auto gem = TreasureGemstoneDescMgr::Instance().GetConfig(gemId);
    if (!gem) continue;
    for (const auto& bonus : gem->addPropInBattle) {
      if (bonus.specialBuffId == 0 && Admits(bonus.prof, hero.profType)) AddTableProp(heroProp, bonus.ID, bonus.Value);
    }
  }
}

void AddBaseValues(HeroProp& heroProp, const TreasureDesc& treasure, const TreasureStarLevelPropDesc& level,
                   int32_t star) {
  // Stars count from 1 and the list from 0, so star 1 reads the first entry. A star outside the
  // list falls back to `PerMille`.
  const int64_t growth = star >= 1 && star <= Count(level.growth) ? At(level.growth, star - 1) : PerMille;
  heroProp.AddValueNoCheck(CSPropIDType::TotalAtk, growth * treasure.baseAtk / kGrowthScale, true);
  heroProp.AddValueNoCheck(CSPropIDType::TotalDef, growth * treasure.basePhyDef / kGrowthScale, true);
  heroProp.AddValueNoCheck(CSPropIDType::TotalHpMax, growth * treasure.baseHP / kGrowthScale, true);
}

void AddGemBonuses(TreasureGemPropAtEndInfo& side, int32_t gemId, int32_t pvpOrPve) {
  const auto gem = TreasureGemstoneDescMgr::Instance().GetConfig(gemId);
  if (!gem) {
    TraceLog::Error("FillTreasureInfo error no TreasureGemstoneDesc {0}", gemId);
    return;
  }
  for (const auto& bonus : gem->addPropInBattle) {
    // Bonuses without a buff are passed on too, unlike in FillmilitaryInfo.
    if (ProgressionRows::HoldsIn(bonus.PvpOrPve, pvpOrPve)) SideBonus::Add(side, bonus);
  }
}

void Lower(TreasureGemPropAtEndOne& entry, const TreasureGemPropAtEndOne& enemy) {
  // The result may fall below zero: 50 against 80 leaves -30. The entry's own `DecForEnemy` totals
  // stay as they are, since the other side still has to be lowered by them.
  entry.AddForSelf = {entry.PropId, entry.AddForSelf.Value - enemy.DecForEnemy.Value};
  entry.AddForSelfSummon = {entry.PropId, entry.AddForSelfSummon.Value - enemy.DecForEnemySummon.Value};
}

void LowerBonuses(TreasureGemPropAtEndInfo& side, const TreasureGemPropAtEndInfo& enemySide) {
  // The two sides must be separate objects, because `emplace_back` below can move the entries that
  // this loop walks.
  for (const TreasureGemPropAtEndOne& enemy : enemySide.SpecialBuff) {
    bool found = false;
    for (TreasureGemPropAtEndOne& entry : side.SpecialBuff) {
      if (entry.PropId != enemy.PropId) continue;
      Lower(entry, enemy);
      found = true;
    }
    // A property that this side lacks still needs an entry when the enemy lowers it, so the loss
    // shows up as a negative bonus. With nothing to take away, no entry is made.
    if (!found && (enemy.DecForEnemy.Value != 0 || enemy.DecForEnemySummon.Value != 0)) {
      Lower(side.SpecialBuff.emplace_back(TreasureGemPropAtEndOne{.PropId = enemy.PropId}), enemy);
    }
  }
}

}  // namespace

void AddTreasureCommonProp(const HeroInfo& heroInfo, HeroProp& heroProp, const TreasurePropData& propData) {
  // These come before the hero lookup, so a hero without a row still receives them.
  for (const auto& [id, value] : propData.PropList) {
    if (value != 0) AddTableProp(heroProp, id, value);
  }

  const auto hero = HeroDescMgr::Instance().GetConfig(heroInfo.Dbhero.DescId);
  if (!hero) {
    TraceLog::Error("HeroTreasurePart.AddTreasureCommonProp hero id {0} no Desc ", heroInfo.Dbhero.DescId);
    return;
  }
  for (const DBTreasureSlot& slot : propData.TreasureEvolution) {
    AddEvolutionProps(heroProp, slot, *hero, /*inLineUp=*/false);
  }
}

void AddTreasureLineUpProp(const HeroInfo& heroInfo, HeroProp& heroProp, const TreasureLineUpData& lineupTreasure) {
  const auto hero = HeroDescMgr::Instance().GetConfig(heroInfo.Dbhero.DescId);
  for (const DBTreasureSlot& slot : lineupTreasure.TreasureList) {
    const auto treasure = TreasureDescMgr::Instance().GetConfig(slot.Id);
    // A treasure without its own row or a level row is left out whole, its evolution and gems
    // included.
    if (!treasure) continue;
    const auto level = TreasureStarLevelPropDescMgr::Instance().GetConfig(treasure->quality, slot.Level);
    if (!level) continue;
    if (!hero) {
      TraceLog::Error("AddTreasureLineUpProp error,no hero {0}", heroInfo.Dbhero.DescId);
      return;
    }

    AddEvolutionProps(heroProp, slot, *hero, /*inLineUp=*/true);
    AddGemProps(heroProp, slot, *hero);
    AddBaseValues(heroProp, *treasure, *level, slot.Star);
  }
}

void FillTreasureInfo(TreasureInfo& info, int32_t pvpOrPve) {
  // The reset also wipes what FillmilitaryInfo has booked, so that one has to run after this.
  info.GemPropAtEnd = {};
  for (const DBTreasureSlot& slot : info.LineupTreasure.TreasureList) {
    for (const int32_t gemId : slot.GemId) {
      // Skips 0 up front, as AddGemBonuses would log an id without a row.
      if (gemId != 0) AddGemBonuses(info.GemPropAtEnd, gemId, pvpOrPve);
    }
  }
}

void UpdateAllSideAddPropEnd(TreasureGemPropAtEndInfo& sideA, TreasureGemPropAtEndInfo& sideB) {
  // Either order gives the same totals, since each call reads the enemy's reductions and changes
  // only the side's own bonuses. Calling the function again would subtract them a second time.
  LowerBonuses(sideB, sideA);
  LowerBonuses(sideA, sideB);
  // The first loop makes B's list complete, and the second copies what A lacks. From {1, 2} and
  // {2, 3}, B becomes {2, 3, 1} and A {1, 2, 3}.
  for (const int32_t id : sideA.BuffIds) SideBonus::AddBuffId(sideB, id);
  for (const int32_t id : sideB.BuffIds) SideBonus::AddBuffId(sideA, id);
}

}  // namespace Brask::HeroTreasurePart
