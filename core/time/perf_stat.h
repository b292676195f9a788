// Timing counters of a battle's logic frames.
#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "core/time/stopwatch.h"

namespace Brask {

// Times calls by id. Id 0 stands for the whole frame: the summary gives the others as shares of it.
class PerfStat {
 public:
  static constexpr int32_t IDMaxValue = 50;  // An id outside 0 to 49 raises an error.

  explicit PerfStat(Stopwatch::Clock clock = Stopwatch::SteadyTicks) : _stopwatch(clock) {}

  void Start() { _stopwatch.Restart(); }
  // The first name stays.
  void Register(int32_t id, std::string_view name);
  // Nested pairs of one id count as several calls, but only the outer pair is timed.
  void StartPerf(int32_t id);
  void EndPerf(int32_t id);
  void ClearAll();
  void LogAll(int32_t logicMs) const;

 private:
  struct recordOne {
    std::string name;
    int64_t oneCallMaxTicks = 0;
    int64_t oneCallMinTicks = std::numeric_limits<int64_t>::max();
    int32_t callCount = 0;
    int64_t totalTicks = 0;
    int64_t startTick = 0;
    int32_t recursion = 0;  // Measurements still open.

    void Clear() { *this = {.name = name, .recursion = recursion}; }
  };

  std::array<std::string, IDMaxValue> idNames;
  Stopwatch _stopwatch;
  std::array<std::optional<recordOne>, IDMaxValue> records;
};

}  // namespace Brask
