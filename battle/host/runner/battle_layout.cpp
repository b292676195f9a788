/*
 * Settles the combat type, the heroes' slots and the corners of the battle area. `InitCombatType`
 * has to run first, since `InitBattleLinepos` tests the combat type and `InitPolygonVertex` reads
 * the line-up row id that it stores. For the slots, a side's units are sorted and counted by row,
 * the counts give a rising list of slots, and these are dealt out in the order of the recorded
 * positions.
 */
#include "battle/host/runner/battle_layout.h"

#include <array>

#include "battle/host/battle_log.h"
#include "battle/host/record/battle_info.h"
#include "battle/host/setup/line_pos_svc.h"
#include "battle/host/state/battle_obj.h"
#include "config/world/mainland_desc.h"
#include "config/world/mainland_linepos_desc.h"
#include "core/containers/list_sort.h"

namespace Brask::BattleLayout {
namespace {

constexpr int32_t kRowCount = 3;
constexpr int32_t kSlotsPerRow = 3;
constexpr int32_t kKeepPositions = 1;  // As a side's LineupPosMode.

constexpr int32_t kDefaultHalfWidth = 6875;
constexpr int32_t kDefaultHalfLength = 19000;

// Corners as offsets from the middle of the area.
constexpr ILMath::Quadrilateral kDefaultArea{{{2020, 13250}, {10190, 870}, {0, -10250}, {-12420, -2920}}};

// This one crosses itself and does not hold its own centre; recorded battles depend on it.
constexpr int32_t kWideAreaType = 1;
constexpr ILMath::Quadrilateral kWideArea{{{-106328, -48332}, {106328, -48332}, {-17589, -224515}, {17589, 224515}}};

using RowCounts = std::array<int32_t, kRowCount>;

// Adds to `counts` without resetting it, so heroes and employees can be counted together. A
// position outside 0 to 6 is not counted, but its unit stays in the list and still takes part in
// the dealing.
template <class Unit>
void SortAndCount(std::vector<Unit>& units, RowCounts& counts) {
  constexpr std::array kRowOfPosition{0, 0, 0, 1, 1, 2, 2};
  ListSort(units, [](const Unit& a, const Unit& b) { return Compare(a.LineupPos, b.LineupPos); });
  for (const Unit& unit : units) {
    if (unit.LineupPos >= 0 && unit.LineupPos < Count(kRowOfPosition)) ++counts[kRowOfPosition[unit.LineupPos]];
  }
}

// One unit takes the middle of its row and two take the ends. A fuller row yields no slot at all.
std::vector<int32_t> SlotsFor(const RowCounts& counts) {
  std::vector<int32_t> slots;
  for (int32_t row = 0; row < kRowCount; ++row) {
    // The middles are 2, 5 and 8. Recorded positions 0, 2 and 5 give the counts 2, 0 and 1, and so
    // the slots 1, 3 and 8.
    const int32_t middle = row * kSlotsPerRow + 2;
    if (counts[row] == 1) slots.push_back(middle);
    if (counts[row] == 2) slots.insert(slots.end(), {middle - 1, middle + 1});
  }
  return slots;
}

BattleSideInfo& SideOf(BattleInfoAll& info, int32_t side) {
  return side == BattleSide::SideA ? info.HerosA : info.HerosB;
}

void PlaceSide(BattleObj& battle, int32_t side) {
  BattleInfoAll& info = *battle.initBattleData;
  // Rewrites `LineupPos` from recorded position to slot, so it must come before the entry
  // positions are set from it.
  InitBattleLineposBySide(info, side);
  for (HeroInfo& hero : SideOf(info, side).List) BattleLinePosSvc::SetPosByLineupPosOnCreate(battle, hero, side);
}

}  // namespace

void InitCombatType(BattleObj& battle) {
  const MainlandDesc& stage = *battle.mainlandDesc;
  battle.combatType = MainlandCombatType{stage.combatType};
  battle.mainlandLineposDescId = stage.linePosId;
  // A replacement of 0 keeps the stage's own row.
  if (const int32_t replacement = battle.initBattleData->AbTestLinePosId; replacement != 0) {
    BattleLogExtension::Trace(
        battle, "BattleInitSvc.GetMainlandSpawnWithABTestRule replace mainland LinePos {0} to new mainland LinePos {1}",
        stage.linePosId, replacement);
    battle.mainlandLineposDescId = replacement;
  }
  battle.enableTeamAddProp = stage.enableTeamProfProp == 1;
}

void InitBattleLinepos(BattleObj& battle) {
  if (battle.combatType != MainlandCombatType::Normal) return;
  PlaceSide(battle, BattleSide::SideA);
  if (battle.isPVP()) PlaceSide(battle, BattleSide::SideB);
}

void InitBattleLineposBySide(BattleInfoAll& info, int32_t side) {
  if (SideOf(info, side).LineupPosMode == kKeepPositions) return;
  auto& heroes = SideOf(info, side).List;
  auto& employees = info.DungeonInfo.Employees;
  const bool ownsEmployees = side == BattleSide::SideA;

  RowCounts counts{};
  SortAndCount(heroes, counts);
  if (ownsEmployees) SortAndCount(employees, counts);

  // Side A's employees compete for side B's slots too while B has heroes left; recorded battles depend on it.
  auto hero = heroes.begin();
  auto employee = employees.begin();
  // Merges two sorted lists, and a tie goes to the employee. With heroes at 0 and 5 and an
  // employee at 2, the slots 1, 3 and 8 go to the first hero, the employee and the second hero.
  // Units left over when the slots run out keep their recorded position.
  for (const int32_t slot : SlotsFor(counts)) {
    const bool heroesLeft = hero != heroes.end();
    const bool employeesLeft = employee != employees.end();
    if (!heroesLeft && !(ownsEmployees && employeesLeft)) return;
    if (heroesLeft && (!employeesLeft || hero->LineupPos < employee->LineupPos)) {
      (hero++)->LineupPos = slot;
    } else {
      (employee++)->LineupPos = slot;
    }
  }
}

// An id below 1 is not looked up. Without a row, the default corners and half sizes apply.
void InitPolygonVertex(BattleObj& battle) {
  const int32_t id = battle.mainlandLineposDescId;
  const auto row = id >= 1 ? MainlandLineposDescMgr::Instance().GetConfig(id) : nullptr;
  ILMath::Quadrilateral corners = row && row->touchAreaLimitType == kWideAreaType ? kWideArea : kDefaultArea;
  for (auto& [x, z] : corners) {
    // Moves the corners from offsets to coordinates that start at the area's edge. Without a row,
    // the first corner becomes 2020 + 6875 = 8895 and 13250 + 19000 = 32250.
    x += row ? row->battleAreaX / 2 : kDefaultHalfWidth;
    z += row ? row->battleAreaZ / 2 : kDefaultHalfLength;
  }
  battle.polygonVertex = MakeShared<ILMath::Quadrilateral>(corners);
}

}  // namespace Brask::BattleLayout
