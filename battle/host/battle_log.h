// Log lines that carry the user, battle and logic frame that they belong to.
//
//   BATTLE_TRACE(battle, "hero {0}-{1} casts {2}", hero.objId, hero.DescId, spell.DescId);
//   BattleLogExtension::Error(hero.Battle, "no row {0}", id);
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "battle/fwd.h"
#include "battle/host/state/battle_const.h"
#include "battle/host/state/battle_switches.h"
#include "core/log/trace_log.h"

namespace Brask::BattleLogExtension {

// The battle of a line, given by reference or by pointer. Without one, or with battle id 0, the line has no tag.
struct Source {
  Source(std::nullptr_t) {}
  Source(const BattleObj& source) : battle(&source) {}
  template <class T>
  Source(Ptr<T> source) : battle(source) {}

  Ptr<const BattleObj> battle;
};

// Whether the battle's log level admits lines of this level, one of BattleConst's.
inline bool Admits(int32_t level) { return level >= BattleSwitches::_logLevel.load(std::memory_order_relaxed); }
inline bool TraceOn() { return Admits(BattleConst::LLTrace); }

void WriteArgs(int32_t level, Source source, std::string_view format, std::span<const FormatArg> args);

template <class... Args>
void Write(int32_t level, Source source, std::string_view format, const Args&... args) {
  WriteArgs(level, source, format, std::array<FormatArg, sizeof...(Args)>{FormatArg(args)...});
}

// These write whatever the battle's log level is; the macros below test it first.
template <class... Args>
void TraceDetail(Source source, std::string_view format, const Args&... args) {
  Write(LogLevel::TraceDetail, source, format, args...);
}

template <class... Args>
void Trace(Source source, std::string_view format, const Args&... args) {
  Write(LogLevel::Trace, source, format, args...);
}

template <class... Args>
void Debug(Source source, std::string_view format, const Args&... args) {
  Write(LogLevel::Debug, source, format, args...);
}

template <class... Args>
void Error(Source source, std::string_view format, const Args&... args) {
  Write(LogLevel::Error, source, format, args...);
}

// Sets `initError` unless the set-up has completed.
void MarkInitError(BattleObj& battle);

// An error that fails the set-up.
template <class... Args>
void InitFetal(BattleObj& battle, std::string_view format, const Args&... args) {
  MarkInitError(battle);
  Error(battle, format, args...);
}

}  // namespace Brask::BattleLogExtension

// The arguments are evaluated only when the line is wanted, so they must have no side effects.
#define BATTLE_LOG_IF_ON(Level, ...)                                            \
  do {                                                                          \
    if (::Brask::BattleLogExtension::Admits(::Brask::BattleConst::LL##Level) && \
        ::Brask::TraceLog::IsOn(::Brask::LogLevel::Level))                      \
      ::Brask::BattleLogExtension::Level(__VA_ARGS__);                          \
  } while (false)
#define BATTLE_TRACE_DETAIL(...) BATTLE_LOG_IF_ON(TraceDetail, __VA_ARGS__)
#define BATTLE_TRACE(...) BATTLE_LOG_IF_ON(Trace, __VA_ARGS__)
#define BATTLE_DEBUG(...) BATTLE_LOG_IF_ON(Debug, __VA_ARGS__)
