// Rules for single properties, keyed by CSPropIDType.
#pragma once

#include <array>
#include <cstdint>

#include "config/table/keyed_table.h"

namespace Brask {

// How a summon inherits a property.
struct CSPropIDTypeDesc {
  int32_t type = 0;
  int32_t SummonDefualtExtends = 0;  // 0 not at all, 1 the caster's value, 2 through ModuleIds.
  std::array<int32_t, 4> ModuleIds{};

  BRASK_ROW(CSPropIDTypeDesc, type, SummonDefualtExtends, ModuleIds)
};

using CSPropIDTypeDescMgr = KeyedTable<CSPropIDTypeDesc, &CSPropIDTypeDesc::type>;

// How a change of a property is shown; without a row it is not.
struct PropTipTypeDesc {
  int32_t PropID = 0;
  int32_t TipType = 0;  // 1 (attack) and 2 (defence) also give an icon.

  BRASK_ROW(PropTipTypeDesc, PropID, TipType)
};

using PropTipTypeDescMgr = KeyedTable<PropTipTypeDesc, &PropTipTypeDesc::PropID>;

}  // namespace Brask
