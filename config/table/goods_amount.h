// The cost or reward that many tables list.
#pragma once

#include <cstdint>

#include "core/table/columns.h"

namespace Brask {

// An amount of one kind of goods.
struct GoodsAmount {
  int32_t type = 0;
  int32_t id = 0;
  int32_t value = 0;

  BRASK_COLUMNS(type, id, value)
};

}  // namespace Brask
