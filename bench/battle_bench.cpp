// Whole battles of the sample game through the driver, set-up included: with outputs off, as a server re-runs them,
// and with binary outputs on, as a client plays them. The counters give game time per second of wall time and the
// cost of one frame; a frame is 33 ms of game time.
#include <benchmark/benchmark.h>

#include "apps/driver/battle_driver.h"
#include "apps/files/files.h"
#include "battle/host/setup/line_pos_svc.h"
#include "core/record/serialize.h"

namespace Brask {
namespace {

constexpr double kFrameSeconds = 0.033;

// The table loads are not timed: a process loads them once for all the battles it runs.
BattleDriver& Driver() {
  static BattleDriver driver(BRASK_SAMPLE_FOLDER);
  return driver;
}

BattleInfoAll SampleRecord(const std::string& name) {
  return Files::ReadRecord<BattleInfoAll>(std::filesystem::path(BRASK_SAMPLE_FOLDER) / "records" / (name + ".json"));
}

// `count` heroes a side from the arena's line-ups, repeated in turn over the line-up slots.
BattleInfoAll Crowd(int32_t count) {
  const BattleInfoAll arena = SampleRecord("arena");
  BattleInfoAll crowd = arena;
  for (auto [side, from] : {std::pair{&crowd.HerosA, &arena.HerosA}, std::pair{&crowd.HerosB, &arena.HerosB}}) {
    side->List.clear();
    for (int32_t i = 0; i < count; ++i) {
      HeroInfo hero = from->List[static_cast<size_t>(i) % from->List.size()];
      hero.Dbhero.SerialNum = i + 1;
      hero.LineupPos = i % MainlandLinePosCfg::SlotCount + 1;
      side->List.push_back(std::move(hero));
    }
  }
  return crowd;
}

void Report(benchmark::State& state, int64_t frames) {
  using benchmark::Counter;
  state.counters["frames"] = Counter(static_cast<double>(frames), Counter::kAvgIterations);
  state.counters["times_real_time"] = Counter(static_cast<double>(frames) * kFrameSeconds, Counter::kIsRate);
  state.counters["per_frame"] = Counter(static_cast<double>(frames), Counter::kIsRate | Counter::kInvert);
}

int64_t FramesOf(const BattleOutcome& outcome) { return outcome.stats.TotalFrame; }

void Play(benchmark::State& state, const BattleInfoAll& record, bool outputs) {
  BattleDriver& driver = Driver();
  SerializeObj::Reset();
  PlayOptions options;
  size_t outputBytes = 0;
  if (outputs) {
    options.onEvent = [&outputBytes](const AVE_JsonIO& event) {
      if (const auto* bytes = std::get_if<Bytes>(&event.DataJson)) outputBytes += bytes->size();
    };
  }
  int64_t frames = 0;
  for (auto _ : state) {
    const BattleOutcome outcome = driver.Play(record, options);
    if (outcome.stats.Result == 0) state.SkipWithError("The battle did not end");
    frames += FramesOf(outcome);
  }
  if (outputs && outputBytes == 0) state.SkipWithError("No binary output was seen");
  Report(state, frames);
  state.counters["output_bytes"] =
      benchmark::Counter(static_cast<double>(outputBytes), benchmark::Counter::kAvgIterations);
}

void ArenaOutputsOff(benchmark::State& state) { Play(state, SampleRecord("arena"), /*outputs=*/false); }
void ArenaBinaryOutputs(benchmark::State& state) { Play(state, SampleRecord("arena"), /*outputs=*/true); }
void CrowdOutputsOff(benchmark::State& state) {
  Play(state, Crowd(static_cast<int32_t>(state.range(0))), /*outputs=*/false);
}

BENCHMARK(ArenaOutputsOff)->Unit(benchmark::kMillisecond);
BENCHMARK(ArenaBinaryOutputs)->Unit(benchmark::kMillisecond);
BENCHMARK(CrowdOutputsOff)->Arg(5)->Arg(40)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace Brask
