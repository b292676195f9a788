// Log lines that start with the object id and desc id of one creature or of two.
#pragma once

#include <string_view>

#include "battle/hero/state/battle_hero.h"
#include "battle/host/battle_log.h"

namespace Brask::EffectLog {

// The creature fills {0} and {1}.
template <class... Args>
void TraceOne(std::string_view format, const BattleHero& hero, const Args&... args) {
  BATTLE_TRACE(hero.Battle, format, hero.objId, hero.DescId, args...);
}
template <class... Args>
void ErrorOne(std::string_view format, const BattleHero& hero, const Args&... args) {
  BattleLogExtension::Error(hero.Battle, format, hero.objId, hero.DescId, args...);
}

// The second creature fills {2} and {3}.
template <class... Args>
void TracePair(std::string_view format, const BattleHero& first, const BattleHero& second, const Args&... args) {
  TraceOne(format, first, second.objId, second.DescId, args...);
}
template <class... Args>
void ErrorPair(std::string_view format, const BattleHero& first, const BattleHero& second, const Args&... args) {
  ErrorOne(format, first, second.objId, second.DescId, args...);
}

}  // namespace Brask::EffectLog
