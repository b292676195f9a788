/*
 * Turns a battle's line-up row into coordinates for the ten slots of each side, and answers
 * questions about lines and directions from them. A position lookup goes through
 * `GetMainlandLinePosCfg`, which takes the geometry from a process-wide map keyed by row id or has
 * it built from the row. `GetLinePos` then picks the slot, and `GetCreateLinePos` moves it back to
 * the entry point. The mutex guards the map alone, not the references handed out, so none may be
 * held across `ResetLinePosCache`.
 */
#include "battle/host/setup/line_pos_svc.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "battle/hero/battle_hero_ext.h"
#include "battle/host/battle_log.h"
#include "battle/host/record/hero_info.h"
#include "battle/host/state/battle_obj.h"
#include "config/world/mainland_linepos_desc.h"
#include "config/world/mainland_spawn_desc.h"

namespace Brask::BattleLinePosSvc {
namespace {

constexpr int32_t kLineCount = 3;
constexpr int32_t kSlotsInLine = 3;
constexpr int32_t kSpawnEntriesInLine = 2;
constexpr int32_t kFirstMiddleSlot = 4;
constexpr int32_t kFirstBackSlot = 7;
constexpr int32_t kLastBackSlot = 9;

enum class Direction { Forward = 1, Backward = 2, Left = 3, Right = 4 };

// Entries never change or move once they are in the map, so references to them need no lock.
constinit std::mutex locker;

// Does not lock by itself: callers hold `locker` for as long as they touch the map.
std::map<int32_t, MainlandLinePosCfg>& LinePosMap() {
  static std::map<int32_t, MainlandLinePosCfg> linePosMap;
  return linePosMap;
}

// `forward` is one line's step toward the enemy. X is not mirrored between the sides.
std::array<LinePos, MainlandLinePosCfg::SlotCount> LayOutSide(LinePos center, int32_t spaceX, int32_t forward,
                                                              int32_t rearLines) {
  // Slots 1 to 9 form a grid around `center`, which is slot 5. With center (5000, 3000), `spaceX`
  // 1000 and `forward` 800, slot 1 has column -1 and line -1 and lands on (4000, 3800), while slot
  // 9 lands on (6000, 2200). Slot 10 lies straight behind the center: three rear lines put it at
  // (5000, 600).
  std::array<LinePos, MainlandLinePosCfg::SlotCount> slots;
  for (int32_t i = 0; i < kLineCount * kSlotsInLine; ++i) {
    const int32_t column = i % kSlotsInLine - 1;
    const int32_t line = i / kSlotsInLine - 1;
    slots[i] = {center.PosX + column * spaceX, center.PosZ - line * forward};
  }
  slots.back() = {center.PosX, center.PosZ - rearLines * forward};
  return slots;
}

MainlandLinePosCfg BuildCfg(const MainlandLineposDesc& desc) {
  // Side B's center is side A's moved along Z, and its `spaceZ` is negated so that the two front
  // lines face each other.
  const LinePos centerA{desc.InitACenterX, desc.InitACenterZ};
  const LinePos centerB{centerA.PosX, centerA.PosZ + desc.sideBCenterDistance};
  MainlandLinePosCfg cfg{.enterMapOffset = desc.enterMapOffset,
                         .enterMapStopDistanceA = desc.enterMapStopDistance,
                         .enterMapStopDistanceB = desc.enterMapStopDistanceB,
                         .randOffsetX = desc.randOffsetX,
                         .randOffsetZ = desc.randOffsetZ,
                         .SideALinePos = LayOutSide(centerA, desc.spaceX, desc.spaceZ, /*rearLines=*/3),
                         .SideBLinePos = LayOutSide(centerB, desc.spaceX, -desc.spaceZ, /*rearLines=*/2),
                         .SideCenterPos = {centerA.PosX, centerA.PosZ + desc.sideBCenterDistance / 2}};
  // Copies the rear slots, so both sides must be laid out first.
  cfg.CenterPosBySide = {cfg.SideALinePos.back(), cfg.SideBLinePos.back()};
  return cfg;
}

// Also guards the arrays that are indexed by side - 1.
bool HasLineUp(int32_t side) { return side == BattleSide::SideA || side == BattleSide::SideB; }

// Body units have no record, and so no slot.
int32_t SlotOf(const BattleHero& hero) { return hero.heroInfo ? hero.heroInfo->LineupPos : 0; }

}  // namespace

const MainlandLinePosCfg& GetMainlandLinePosCfg(const BattleObj& battle) {
  {
    // The lock ends with this block because `InitLinePosDesc` takes the same mutex, which is not
    // recursive.
    const std::lock_guard lock(locker);
    const auto cached = LinePosMap().find(battle.mainlandLineposDescId);
    if (cached != LinePosMap().end()) return cached->second;
  }
  return InitLinePosDesc(battle);
}

const MainlandLinePosCfg& InitLinePosDesc(const BattleObj& battle) {
  const MainlandLinePosCfg cfg = BuildCfg(*battle.lineposDesc);
  const std::lock_guard lock(locker);
  // The geometry is built outside the lock, so two threads may build the same row. `try_emplace`
  // keeps the first entry, and both callers get a reference to that one.
  return LinePosMap().try_emplace(battle.mainlandLineposDescId, cfg).first->second;
}

void ResetLinePosCache() {
  const std::lock_guard lock(locker);
  // Destroys the entries, so references obtained earlier become invalid.
  LinePosMap().clear();
}

Maybe<LinePos> GetLinePos(const BattleObj& battle, int32_t side, int32_t slot) {
  if (!HasLineUp(side) || slot < 1 || slot > MainlandLinePosCfg::SlotCount) return std::nullopt;
  const MainlandLinePosCfg& cfg = GetMainlandLinePosCfg(battle);
  return (side == BattleSide::SideA ? cfg.SideALinePos : cfg.SideBLinePos)[slot - 1];
}

LinePos GetLinePos(const BattleObj& battle, int32_t side, int32_t slot, const BattleHero& defaultHero) {
  return GetLinePos(battle, side, slot).value_or(LinePos{defaultHero.posX, defaultHero.posZ});
}

Maybe<LinePos> GetCreateLinePos(const BattleObj& battle, int32_t side, int32_t slot) {
  auto pos = GetLinePos(battle, side, slot);
  if (!pos) return std::nullopt;
  const int32_t offset = GetMainlandLinePosCfg(battle).enterMapOffset;
  // Away from the enemy means lower Z for side A and higher Z for side B. With an offset of 2000,
  // a side A slot at Z 3000 is entered from 1000, and a side B slot at 9000 from 11000.
  pos->PosZ += side == BattleSide::SideA ? -offset : offset;
  return pos;
}

void SetPosByLineupPosOnCreate(const BattleObj& battle, HeroInfo& heroInfo, int32_t side) {
  const auto pos = GetCreateLinePos(battle, side, heroInfo.LineupPos);
  // On a bad side or slot the record keeps the position it had.
  if (!pos) {
    BattleLogExtension::Error(battle, "BattleLinePos.SetPosByLineupPosOnCreate error pos:{0}_{1}", side,
                              heroInfo.LineupPos);
    return;
  }
  heroInfo.PosX = pos->PosX;
  heroInfo.PosZ = pos->PosZ;
}

LinePos GetCenterBySide(const BattleObj& battle, int32_t side) {
  const auto& centers = GetMainlandLinePosCfg(battle).CenterPosBySide;
  if (HasLineUp(side)) return centers[side - 1];
  BATTLE_TRACE(battle, "BattleLinePos.GetCenterBySide invalid side {0}", side);
  return centers.front();
}

LinePos GetBackPos(const BattleHero& hero) {
  const int32_t side = hero.initSide == BattleSide::SideA ? BattleSide::SideA : BattleSide::SideB;
  // Dereferencing needs no check: the side has just been forced to A or B, and slot 9 exists for
  // both. An initial side other than A counts as B.
  return *GetLinePos(*hero.Battle, side, kLastBackSlot);
}

LinePos OffsetLinePosByCenterPos(LinePos pos, int32_t lineposDescId) {
  struct Correction {
    int32_t lineposDescId;
    int32_t offsetZ;
  };
  // Added to Z in thousandths; a row id that is not listed leaves the point unchanged.
  static constexpr Correction kCorrections[] = {{13, 7000}, {10, 600}};
  for (const Correction& correction : kCorrections) {
    if (correction.lineposDescId == lineposDescId) pos.PosZ += correction.offsetZ;
  }
  return pos;
}

// Forward and backward depend on the side, left and right do not. Moving side B backward by 500
// passes -500 on, which is subtracted and so raises z by 500. An unknown direction leaves `pos`
// alone.
void OffsetZByPointToCenter(int32_t side, Fixed64 offset, Fixed64Vector3& pos, int32_t direction) {
  switch (Direction{direction}) {
    case Direction::Forward: return ChangePosBySideZ(side, offset, pos.z);
    case Direction::Backward: return ChangePosBySideZ(side, -offset, pos.z);
    case Direction::Left: return ChangePosBySideX(side, -offset, pos.x);
    case Direction::Right: return ChangePosBySideX(side, offset, pos.x);
    default: return;
  }
}

void ChangePosBySideZ(int32_t side, Fixed64 offset, Fixed64& z) {
  if (side == BattleSide::SideA) z += offset;
  if (side == BattleSide::SideB) z -= offset;
}

void ChangePosBySideX(int32_t /*side*/, Fixed64 offset, Fixed64& x) { x += offset; }

HeroLineType GetHeroLineType(const BattleHero& hero) {
  // Has to come first, as slot 0 would otherwise fall through to the front line.
  if (SlotOf(hero) == 0) return HeroLineType::None;
  if (IsBackLine(hero)) return HeroLineType::Back;
  return IsMidLine(hero) ? HeroLineType::Middle : HeroLineType::Front;
}

bool IsFrontLine(const BattleHero& hero) { return SlotOf(hero) >= 1 && SlotOf(hero) < kFirstMiddleSlot; }

bool IsMidLine(const BattleHero& hero) { return SlotOf(hero) >= kFirstMiddleSlot && SlotOf(hero) < kFirstBackSlot; }

bool IsBackLine(const BattleHero& hero) { return SlotOf(hero) >= kFirstBackSlot; }

bool IsSameLine(const BattleHero& a, const BattleHero& b) {
  return a.objId != b.objId && GetHeroLineType(a) == GetHeroLineType(b);
}

int32_t GetLineHeroNum(const HeroList& heroes, HeroLineType lineType) {
  return static_cast<int32_t>(std::count_if(heroes.begin(), heroes.end(), [lineType](Ptr<BattleHero> hero) {
    return !BattleHeroExt::IsDead(*hero) && GetHeroLineType(*hero) == lineType;
  }));
}

// Two entries of `monster_id` belong to each line, and an id below 1 is an empty place. The ids
// {101, 0, 102, 103, 0, 0} give slot 2 for the lone front monster, 4 and 6 for the middle pair and
// nothing for the back. The result thus has one slot for each used id, in the same order.
std::vector<int32_t> ConvertSpawnMonsterLinePosIndex(const MainlandSpawnDesc& spawnDesc) {
  std::vector<int32_t> slots;
  for (int32_t line = 0; line < kLineCount; ++line) {
    const auto entries = spawnDesc.monster_id.begin() + line * kSpawnEntriesInLine;
    const auto monsters = std::count_if(entries, entries + kSpawnEntriesInLine, [](int32_t id) { return id >= 1; });
    const int32_t first = line * kSlotsInLine + 1;
    if (monsters == 1) slots.push_back(first + 1);
    if (monsters == 2) slots.insert(slots.end(), {first, first + 2});
  }
  return slots;
}

}  // namespace Brask::BattleLinePosSvc
