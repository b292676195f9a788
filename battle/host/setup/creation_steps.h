// Steps that the creation of heroes, monsters and commanders has in common.
#pragma once

#include "battle/fwd.h"
#include "battle/host/state/host_enums.h"

namespace Brask::BattleInitSvc {

inline constexpr int32_t FacingOfSideB = 180;

// In this opening stage the heroes' levels are fixed and nobody pauses before entering.
inline constexpr int32_t PrologueStageId = 10108;

constexpr int32_t FacingOfSide(int32_t side) { return side == BattleSide::SideA ? 0 : FacingOfSideB; }

// Creatures are a fifth smaller in the idle battle.
int32_t ScaledModelRadius(const BattleObj& battle, int32_t modelRadius);

// Keeps the default height when the creature has no display row.
void LoadModelHeight(BattleHero& hero);

// Gives the creature its body and its object id. The position is in thousandths of a map unit.
void PlaceOnMap(BattleHero& hero, int32_t posX, int32_t posZ, int32_t facing);

void SetWalkSpeed(BattleHero& hero);

}  // namespace Brask::BattleInitSvc
