// The game's common parameters.
#pragma once

#include <cstdint>
#include <string>

#include "config/table/keyed_table.h"

namespace Brask {

// One parameter.
struct CommParamDesc {
  int32_t ID = 0;
  int32_t int_val = 0;
  std::string str_val;
  int32_t itemDescId = 0;

  BRASK_ROW(CommParamDesc, ID, int_val, str_val, itemDescId)
};

using CommParamDescMgr = KeyedTable<CommParamDesc, &CommParamDesc::ID>;

// The parameters that hero properties need. They have no defaults.
enum class CommParamId : int32_t {
  SuperEvolveMinStar = 213,
  BlackEquipMinStar = 272,
  BlackEquipMinStarTLevel1 = 273,  // For heroes whose employeeTLevel is 1.
  TimeTravelerTreeRate = 301,      // Per mille, on that race's commander tree values.
};

// Raises an error naming table and key when the row is missing.
inline int32_t RequireCommParam(CommParamId id) {
  return CommParamDescMgr::Instance().Require(static_cast<int32_t>(id)).int_val;
}

}  // namespace Brask
