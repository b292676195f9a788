// What the tables of talents, potentials, rank skills and bonuses have in common.
#pragma once

#include <optional>
#include <span>

#include "battle/fwd.h"
#include "battle/host/record/id_value.h"
#include "core/containers/list.h"

namespace Brask::ProgressionRows {

// Of a row within its hero's group.
constexpr int32_t LevelKey(int32_t id, int32_t level) { return level + 100 * id; }

// The rows of the given ids and levels, in their order, without those that are missing.
template <class Mgr>
std::vector<Ptr<const typename Mgr::Row>> Learned(int32_t heroDescId, const std::vector<IDValue32>& levels) {
  std::vector<Ptr<const typename Mgr::Row>> rows;
  for (const auto& [id, level] : levels) {
    if (const auto row = Mgr::Instance().GetConfig(heroDescId, LevelKey(id, level))) rows.push_back(row);
  }
  return rows;
}

// For a monster, which stores no levels: of each id the highest row that is `inReach`, from the highest id down.
template <class Mgr, class Predicate>
std::vector<Ptr<const typename Mgr::Row>> Highest(int32_t heroDescId, int32_t Mgr::Row::*id, Predicate inReach) {
  std::vector<Ptr<const typename Mgr::Row>> rows;
  const auto group = Mgr::Instance().GetGroup(heroDescId);
  if (!group) return rows;

  std::vector<int32_t> taken;
  for (auto entry = group->rbegin(); entry != group->rend(); ++entry) {
    const auto& row = *entry->second;
    if (!inReach(row) || Contains(taken, row.*id)) continue;
    taken.push_back(row.*id);
    rows.push_back(&row);
  }
  return rows;
}

// A list whose first entry is 0 admits everything. Any other admits what it holds, and so never an unknown value.
// Its unused entries are 0 too, so it admits a value 0; recorded battles depend on it.
inline bool Admits(std::span<const int32_t> filter, std::optional<int32_t> value) {
  return At(filter, 0) == 0 || (value && Contains(filter, *value));
}

// `pvpOrPve` 0 in a row stands for every kind of battle.
constexpr bool HoldsIn(int32_t rowKind, int32_t battleKind) { return rowKind == 0 || rowKind == battleKind; }

// The `type` of an effect of a star talent, a potential or a rank skill. Each table honours only some of them.
enum class EffectKind : int32_t {
  ReplaceSpell = 1,
  Property = 2,
  PotentialProperty = 3,
  RaiseSpell = 4,
  AddSpell = 5,
  FinalReplace = 6,
  SwitchEnergy = 7,
  DeleteSpell = 8,
  SideProperty = 9,
  FinalCommonReplace = 10,
  CastCount = 11,
  AddRankSpell = 12,
};

// The `type` of a reward of a talent step.
enum class TalentReward : int32_t { Give = 0, Raise = 1, Remove = 2 };

}  // namespace Brask::ProgressionRows
