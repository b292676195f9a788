// Booking the side-wide bonuses of gemstones and rank skills, whose rows describe them alike.
#pragma once

#include "battle/hero/property/progression_rows.h"
#include "battle/host/record/side_progression.h"

namespace Brask::SideBonus {

// The entries of a bonus's `heroType` list.
inline constexpr int32_t ForHeroes = 1;
inline constexpr int32_t ForSummons = 2;

inline void AddBuffId(TreasureGemPropAtEndInfo& side, int32_t buffId) {
  if (!Contains(side.BuffIds, buffId)) side.BuffIds.push_back(buffId);
}

template <class Bonus>
void AddToEntry(TreasureGemPropAtEndOne& entry, const Bonus& bonus) {
  const auto add = [&](IDValue32& total) { total = {bonus.ID, total.Value + bonus.Value}; };
  const bool lowersEnemy = bonus.DecEnemy != 0;
  if (ProgressionRows::Admits(bonus.heroType, ForHeroes)) add(lowersEnemy ? entry.DecForEnemy : entry.AddForSelf);
  if (ProgressionRows::Admits(bonus.heroType, ForSummons)) {
    add(lowersEnemy ? entry.DecForEnemySummon : entry.AddForSelfSummon);
  }
}

// Notes the bonus's buff id, even 0, and with `CanBeDec` adds its value to the totals of its property.
template <class Bonus>
void Add(TreasureGemPropAtEndInfo& side, const Bonus& bonus) {
  AddBuffId(side, bonus.specialBuffId);
  if (bonus.CanBeDec == 0) return;

  bool found = false;
  for (TreasureGemPropAtEndOne& entry : side.SpecialBuff) {
    if (entry.PropId != bonus.ID) continue;
    AddToEntry(entry, bonus);
    found = true;
  }
  if (!found) AddToEntry(side.SpecialBuff.emplace_back(TreasureGemPropAtEndOne{.PropId = bonus.ID}), bonus);
}

}  // namespace Brask::SideBonus
