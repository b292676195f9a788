// Values that rise in steps with a buff's layers or with the attacks on its owner.
#pragma once

#include <cstdint>

#include "config/table/keyed_table.h"

namespace Brask {

// A value that applies from a layer count on.
struct SpellBuffLayerSpecialValueDesc {
  int32_t buffId = 0;
  int32_t layer = 0;
  int32_t value = 0;  // In the unit of the rule that reads it.

  BRASK_ROW(SpellBuffLayerSpecialValueDesc, buffId, layer, value)
};

using SpellBuffLayerSpecialValueDescMgr =
    KeyedTable<SpellBuffLayerSpecialValueDesc, &SpellBuffLayerSpecialValueDesc::buffId,
               &SpellBuffLayerSpecialValueDesc::layer>;

// The damage that applies from a number of attacks on.
struct SpellBuffEffectDmgByAttackedDesc {
  int32_t buffId = 0;
  int32_t idx = 0;
  int32_t attackedCount = 0;  // Since the buff was added.
  int32_t damage = 0;         // Flat, or per mille of the owner's maximum hit points, as the effect says.

  BRASK_ROW(SpellBuffEffectDmgByAttackedDesc, buffId, idx, attackedCount, damage)
};

using SpellBuffEffectDmgByAttackedDescMgr =
    KeyedTable<SpellBuffEffectDmgByAttackedDesc, &SpellBuffEffectDmgByAttackedDesc::buffId,
               &SpellBuffEffectDmgByAttackedDesc::idx>;

}  // namespace Brask
