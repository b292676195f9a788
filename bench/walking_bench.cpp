// The cost of one logic frame of map actors that walk to and fro round obstacles on a battle-sized grid.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "battle/world/grid/flat_grid.h"
#include "battle/world/map/ai_map_actor.h"
#include "battle/world/map/ai_map_svc.h"
#include "battle/world/map/game_app.h"
#include "battle/world/map/game_app_update.h"
#include "battle/world/unit/steerable_unit.h"
#include "bench/allocation_count.h"
#include "core/log/trace_log.h"

namespace Brask {
namespace {

constexpr int32_t kWidth = 28;
constexpr int32_t kLength = 76;

// Two teams that swap ends for ever, with three walls between them.
class Crowd {
 public:
  explicit Crowd(int32_t size) {
    constexpr int32_t kVisionCellLength = 80;
    constexpr int32_t kPerRank = 10;
    TraceLog::SetNoSeparateLogFile();
    game_.Init(AppTime());
    // With a fixed seed, each crowd starts from the same random state.
    game_.InitRandomSeed(1);
    game_._gridMap = MakeFlatGrid(
        game_, {.sizeX = kWidth,
                .sizeZ = kLength,
                .origin = Fixed64Vector3(kWidth, 0, kLength) / 2,
                .blocked = {RectangleXZ(4, 26, 8, 2), RectangleXZ(16, 37, 8, 2), RectangleXZ(8, 48, 8, 2)}});
    game_.InitMapTileGrid(kVisionCellLength);

    for (int32_t i = 0; i < size; ++i) {
      // Units are added in pairs that share a place at opposite ends. Unit 22 has place 11, the
      // second of the second rank, so its home is (7, 0, 5), and unit 23 starts at (21, 0, 71).
      const int32_t place = i / 2;
      const Fixed64Vector3 home(Fixed64(5 + place % kPerRank * 2), 0, Fixed64(3 + place / kPerRank * 2));
      Add(i % 2 == 0 ? home : Opposite(home));
    }
  }

  void OrderThoseWithoutAnOrder() {
    for (Walker& walker : walkers_) {
      // A valid final destination means that the order still stands. The goal starts as the
      // actor's own position, so the first flip sends it to the other end and the next one back.
      if (walker.actor->_steerUnit->UnitData().finalDestination().IsValidValue()) continue;
      walker.goal = Opposite(walker.goal);
      walker.actor->MoveTo(Vec3Ref(walker.goal));
    }
  }

  void NeverReplan() {
    for (Walker& walker : walkers_) walker.actor->_steerUnit->PathOption().replanMode = ReplanMode::NoReplan;
  }

  // UpdateBegin and UpdateEnd bracket the actors' updates, which run in the order the actors were
  // added.
  void Step() {
    GameAppUpdate::UpdateBegin(game_);
    for (Walker& walker : walkers_) walker.actor->UpdateOneFrame();
    GameAppUpdate::UpdateEnd(game_);
  }

  int32_t CountMoving() const {
    int32_t moving = 0;
    // Each comparison adds 0 or 1. The squared length exceeds 1 just when the speed does, so no
    // root is needed.
    for (const Walker& walker : walkers_) moving += walker.actor->_steerUnit->actualVelocity().SqrMagnitude() > 1;
    return moving;
  }

 private:
  struct Walker {
    AIMapActor* actor;
    Fixed64Vector3 goal;
  };

  // Mirrors a point through the middle of the grid: (5, 0, 3) gives (23, 0, 73), and a second call
  // gives it back.
  static Fixed64Vector3 Opposite(const Fixed64Vector3& point) { return Fixed64Vector3(kWidth, 0, kLength) - point; }

  void Add(const Fixed64Vector3& position) {
    AIMapActor& actor = game_.CreateMapActor(0);
    actor._side = 1;
    actor._radius = Fixed64::Half;
    actor.CreateSteerableUnit(true, Vec3Ref(position), 0);
    AIMapSvc::ChangePosition(actor, *actor.WorldPos());
    walkers_.push_back({&actor, position});
  }

  GameApp game_;
  std::vector<Walker> walkers_;
};

// Whole frames, with their share of orders, searches and replanning. `moving` shows that the crowd has not jammed.
void WalkingFrame(benchmark::State& state) {
  Crowd crowd(static_cast<int32_t>(state.range(0)));
  int64_t moving = 0;
  for (auto _ : state) {
    crowd.OrderThoseWithoutAnOrder();
    crowd.Step();
    moving += crowd.CountMoving();
  }
  state.counters["moving"] = benchmark::Counter(static_cast<double>(moving), benchmark::Counter::kAvgIterations);
}
BENCHMARK(WalkingFrame)->Arg(10)->Arg(100)->Iterations(10000)->Unit(benchmark::kMicrosecond);

// Frames in which nobody asks for a path. They allocate one position an actor, and a cell's first obstacle list.
void FrameWithoutRequests(benchmark::State& state) {
  constexpr int32_t kWarmUpFrames = 2000;
  constexpr int32_t kFramesForSearches = 60;
  Crowd crowd(static_cast<int32_t>(state.range(0)));
  crowd.NeverReplan();
  for (int32_t frame = 0; frame < kWarmUpFrames + kFramesForSearches; ++frame) {
    // Orders stop after frame 1999. The 60 frames that follow leave time for the last searches
    // before counting begins.
    if (frame < kWarmUpFrames) crowd.OrderThoseWithoutAnOrder();
    crowd.Step();
  }

  int64_t counted = 0;
  for (auto _ : state) {
    // Read on both sides of the step, so that only the step's own allocations count.
    const int64_t before = AllocationCount();
    crowd.Step();
    counted += AllocationCount() - before;
  }
  state.counters["allocations"] = benchmark::Counter(static_cast<double>(counted), benchmark::Counter::kAvgIterations);
  // Counted once after the last frame, where WalkingFrame gives an average over its frames.
  state.counters["moving"] = crowd.CountMoving();
}
// No orders are given while timing, so a much longer run would come to measure actors that have
// arrived and stand still.
BENCHMARK(FrameWithoutRequests)->Arg(10)->Arg(100)->Iterations(60)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace Brask
