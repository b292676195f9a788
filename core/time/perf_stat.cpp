/*
 * Keeps one record for each id in use, created by its first StartPerf, and times them all on one
 * shared stopwatch. A depth count pairs the calls: a span opens when the count leaves 0 and closes
 * when it returns there. EndPerf adds the closed span to the figures that LogAll prints.
 */
#include "core/time/perf_stat.h"

#include <algorithm>

#include "core/base/arith.h"
#include "core/base/checked.h"
#include "core/log/trace_log.h"

namespace Brask {

void PerfStat::Register(int32_t id, std::string_view name) {
  std::string& registered = At(idNames, id);
  if (registered.empty()) registered = name;
}

void PerfStat::StartPerf(int32_t id) {
  auto& record = At(records, id);
  // The name is copied here, so a Register after the first StartPerf does not reach the record.
  if (!record) record = recordOne{.name = At(idNames, id)};
  ++record->callCount;
  if (record->recursion++ == 0) record->startTick = _stopwatch.ElapsedTicks();
}

void PerfStat::EndPerf(int32_t id) {
  // Read first, so that the bookkeeping below is not timed.
  const int64_t now = _stopwatch.ElapsedTicks();
  auto& record = At(records, id);
  if (!record || record->recursion == 0) return;
  if (--record->recursion > 0) return;

  const int64_t elapsed = now - record->startTick;
  record->totalTicks += elapsed;
  record->oneCallMaxTicks = std::max(record->oneCallMaxTicks, elapsed);
  record->oneCallMinTicks = std::min(record->oneCallMinTicks, elapsed);
}

void PerfStat::ClearAll() {
  for (auto& record : records) {
    // Clear keeps the open depth and sets startTick to 0, which matches the restarted stopwatch: a
    // span still open is then timed from this moment.
    if (record) record->Clear();
  }
  _stopwatch.Restart();
}

void PerfStat::LogAll(int32_t logicMs) const {
  const int64_t frameTicks = records[0] ? records[0]->totalTicks : 0;
  for (const auto& record : records) {
    if (!record) continue;
    const int64_t average = Div(record->totalTicks, int64_t{record->callCount});
    // 2500 of 10000 frame ticks give 250.
    const int64_t perMille = Div(record->totalTicks * 1000, frameTicks);  // Printed as "percent" all the same.
    TraceLog::Debug(
        "PerfStat.LogAll name {0,24} count {1,7} total {2,9} avg {3,10} max {4,10} min {5,10} percent {6,3}",
        record->name, record->callCount, record->totalTicks, average, record->oneCallMaxTicks, record->oneCallMinTicks,
        perMille);
  }
  TraceLog::Debug("PerfStat.LogAll logicTime {0:000.000} cpuTime {1:000.000} cpuFreq {2} LogLevel {3}",
                  logicMs / 1000.0, static_cast<double>(frameTicks) / Stopwatch::Frequency, Stopwatch::Frequency,
                  TraceLog::GetLogLevel());
}

}  // namespace Brask
