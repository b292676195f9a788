// The lists through which buffs change how a creature deals and takes damage.
#pragma once

#include <array>

#include "battle/damage/state/damage_enums.h"
#include "battle/fwd.h"

namespace Brask {

// One influence. What its condition and parameters mean depends on the list that it is in.
struct DamageInfluenceNode {
  int32_t buffId = 0;
  uint32_t buffObjId = 0;  // With `index`, its key.
  int32_t index = 0;
  int32_t cond = 0;
  int32_t condParam1 = 0;
  int32_t condParam2 = 0;
  int32_t condMulti = 0;
  int32_t effectSpellType = 0;
  int64_t limit = 0;
  int64_t param1 = 0;
  int64_t param2 = 0;
  int64_t param3 = 0;
  int64_t param4 = 0;
  int64_t param5 = 0;
  int32_t cdMs = 0;      // A cooldown when above 0.
  int64_t lastTime = 0;  // Logic time of its last use.
  int64_t byBuffLayer = 0;
};

struct DamageInfluenceFactor {
  std::vector<Shared<DamageInfluenceNode>> infList;  // In order of insertion.
};

struct BattleDamageInfluence {
  std::array<DamageInfluenceFactor, static_cast<size_t>(DamageInfluenceType::max) - 1> data;  // By type - 1.
};

}  // namespace Brask
