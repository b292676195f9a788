// What the earlier rooms of a run have left of the enemies.
#pragma once

#include <cstdint>

namespace Brask {

struct BattleDungeonInfo;
struct MainlandDesc;

namespace CarryOver {

// A monster of a group has no slot, and is known by (the ordinal of its row + 1) * SignPosStep + its place in the row.
inline constexpr int32_t SignPosStep = 1000;

// Whether the record's enemies are those of this battle's event.
bool IsSameEvent(const BattleDungeonInfo& dungeon);

// `pos` is a slot or a sign position.
bool IsEnemyDead(const BattleDungeonInfo& dungeon, int32_t pos);

// Stages on which the run may replace every monster's property row, and the row that it then gives.
bool RunSetsPropId(const MainlandDesc& stage);
int32_t RunPropId(const BattleDungeonInfo& dungeon, int32_t ownPropId);

}  // namespace CarryOver
}  // namespace Brask
