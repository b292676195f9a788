// The trace line that most buff effects write as they run or are undone.
#pragma once

#include <string_view>

#include "battle/buff/state/battle_buff.h"
#include "battle/hero/state/battle_hero.h"
#include "battle/host/battle_log.h"
#include "battle/spell/effect/effect.h"

namespace Brask {

inline void TraceBuffEffect(const BuffEffectContext& context, std::string_view step) {
  const BattleBuff& buff = context.buff;
  BATTLE_TRACE(context.battle, "{0} caster {1}-{2} owner {3}-{4} buff {5}", step, buff.caster->objId,
               buff.caster->DescId, buff.owner->objId, buff.owner->DescId, buff.DescId);
}

// With the one amount that the step came to.
inline void TraceBuffEffect(const BuffEffectContext& context, std::string_view step, std::string_view name,
                            int64_t value) {
  const BattleBuff& buff = context.buff;
  BATTLE_TRACE(context.battle, "{0} caster {1}-{2} owner {3}-{4} buff {5} {6} {7}", step, buff.caster->objId,
               buff.caster->DescId, buff.owner->objId, buff.owner->DescId, buff.DescId, name, value);
}

// After a refresh has given the buff's entry more uses. A missing entry is reported only while tracing, with a line
// whose placeholders are the owner's id and row and the buff's id.
inline void TraceRefreshedUses(const BuffEffectContext& context, std::string_view step, std::string_view notFoundLine,
                               bool found, int32_t count) {
  if (!BattleLogExtension::TraceOn()) return;
  const BattleBuff& buff = context.buff;
  if (!found)
    BattleLogExtension::Error(context.battle, notFoundLine, buff.owner->objId, buff.owner->DescId, buff.DescId);
  TraceBuffEffect(context, step, "count", count);
}

}  // namespace Brask
