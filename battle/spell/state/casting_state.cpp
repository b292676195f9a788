/*
 * Formats a critical-rate modifier as one line of text, without its `buffObjId`.
 */
#include "battle/spell/state/casting_state.h"

#include "core/base/format.h"

namespace Brask {

std::string SpellCriModify::ToString() const {
  return Format("spellid {0} criRateAdd {1} cond {2} param1 {3} param2 {4}", spellId, criRateAdd, condType, condParam1,
                condParam2);
}

}  // namespace Brask
