// The ten slots of each side: 1 to 3 in front, 4 to 6 in the middle, 7 to 9 at the back and 10 in the rear.
#pragma once

#include <array>

#include "battle/fwd.h"
#include "battle/host/state/host_enums.h"
#include "core/base/maybe.h"
#include "core/math/fixed64_vector3.h"

namespace Brask {

struct MainlandSpawnDesc;

// A place on the ground, in thousandths of a map unit.
struct LinePos {
  int32_t PosX = 0;
  int32_t PosZ = 0;

  Fixed64Vector3 IntFloatToFixedPos() const {
    return {Fixed64::FromThousandths(PosX), 0, Fixed64::FromThousandths(PosZ)};
  }

  friend bool operator==(LinePos, LinePos) = default;
};

// The geometry of one line-up row.
struct MainlandLinePosCfg {
  static constexpr int32_t SlotCount = 10;

  LinePos GetSideCenterPosClone() const { return SideCenterPos; }

  int32_t enterMapOffset = 0;         // How far behind its slot a creature enters.
  int32_t enterMapStopDistanceA = 0;  // How far past its slot it stops.
  int32_t enterMapStopDistanceB = 0;
  int32_t randOffsetX = 0;  // The random spread of that stop.
  int32_t randOffsetZ = 0;
  std::array<LinePos, SlotCount> SideALinePos{};  // By slot - 1.
  std::array<LinePos, SlotCount> SideBLinePos{};
  std::array<LinePos, 2> CenterPosBySide{};  // By side - 1: the rear slots.
  LinePos SideCenterPos;                     // Midway between the sides.
};

namespace BattleLinePosSvc {

// Built once for each row id and kept for the process. Throws, and keeps nothing, when the battle has no line-up row.
const MainlandLinePosCfg& GetMainlandLinePosCfg(const BattleObj& battle);
const MainlandLinePosCfg& InitLinePosDesc(const BattleObj& battle);
void ResetLinePosCache();

// Unless the side is A or B and the slot 1 to 10, the first gives none and the second the creature's own position.
Maybe<LinePos> GetLinePos(const BattleObj& battle, int32_t side, int32_t slot);
LinePos GetLinePos(const BattleObj& battle, int32_t side, int32_t slot, const BattleHero& defaultHero);

// Where the creature of a slot enters the map, behind its own line.
Maybe<LinePos> GetCreateLinePos(const BattleObj& battle, int32_t side, int32_t slot);
void SetPosByLineupPosOnCreate(const BattleObj& battle, HeroInfo& heroInfo, int32_t side);

// Side A's point for a side that is neither A nor B.
LinePos GetCenterBySide(const BattleObj& battle, int32_t side);

// Slot 9 of the creature's initial side.
LinePos GetBackPos(const BattleHero& hero);

// The correction that two line-up rows need to the point between the sides.
LinePos OffsetLinePosByCenterPos(LinePos pos, int32_t lineposDescId);

// Directions: 1 toward the enemy, 2 away from it, 3 toward -x, 4 toward +x.
void OffsetZByPointToCenter(int32_t side, Fixed64 offset, Fixed64Vector3& pos, int32_t direction);
void ChangePosBySideZ(int32_t side, Fixed64 offset, Fixed64& z);
void ChangePosBySideX(int32_t side, Fixed64 offset, Fixed64& x);

// By the slot in the creature's record; the rear slot counts as back line.
HeroLineType GetHeroLineType(const BattleHero& hero);
bool IsFrontLine(const BattleHero& hero);
bool IsMidLine(const BattleHero& hero);
bool IsBackLine(const BattleHero& hero);

// False for a creature and itself, true for two that have no slot.
bool IsSameLine(const BattleHero& a, const BattleHero& b);

// Counts the living.
int32_t GetLineHeroNum(const HeroList& heroes, HeroLineType lineType);

// The slots of the row's monsters, in order: two of a line stand at its ends, one in its middle.
std::vector<int32_t> ConvertSpawnMonsterLinePosIndex(const MainlandSpawnDesc& spawnDesc);

}  // namespace BattleLinePosSvc
}  // namespace Brask
