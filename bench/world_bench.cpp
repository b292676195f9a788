// What one frame of the map world costs, in time and in allocations.
#include <benchmark/benchmark.h>

#include <array>

#include "battle/world/physics/physics_world.h"
#include "bench/allocation_count.h"
#include "core/log/trace_log.h"
#include "tests/support/world/map_scene.h"

namespace Brask {
namespace {

constexpr int32_t kWidth = 28;
constexpr int32_t kLength = 76;
constexpr int32_t kUnitsPerRank = 10;

template <class Frame>
void MeasureFrames(benchmark::State& state, Frame frame) {
  const int64_t before = AllocationCount();
  for (auto _ : state) frame();
  state.counters["allocations"] = {static_cast<double>(AllocationCount() - before), benchmark::Counter::kAvgIterations};
}

// Three rows of pillars across the middle.
FlatGrid PillaredField() {
  FlatGrid grid = MapScene::Field(kWidth, kLength);
  for (int32_t row = 0; row < 3; ++row) {
    for (int32_t x = 2 + row % 2 * 4; x < kWidth; x += 8) {
      grid.blocked.push_back(RectangleXZ::MinMaxRect(x, 28 + 9 * row, x + 3, 31 + 9 * row));
    }
  }
  return grid;
}

// Even units start at the near end and odd ones at the far end; on each lap they change ends.
Fixed64Vector3 Post(int32_t unit, int32_t lap) {
  const int32_t place = unit / 2;
  const int32_t depth = 3 + place / kUnitsPerRank * 3;
  return {Fixed64(3) + Fixed64(place % kUnitsPerRank * 5) / 2, 0, (unit + lap) % 2 == 0 ? depth : kLength - depth};
}

void Populate(MapScene& scene, int64_t units) {
  for (int32_t unit = 0; unit < units; ++unit) scene.Actor({.position = Post(unit, 0)}).SetToRun(5);
}

void SendAcross(MapScene& scene, int32_t lap) {
  for (int32_t unit = 0; unit < Count(scene.actors); ++unit) scene.actors[unit]->MoveTo(Vec3Ref(Post(unit, lap)));
}

// Two armies pass through each other and round the pillars, with all their path searches and collisions.
void WalkingFrame(benchmark::State& state) {
  constexpr int32_t kFramesPerLap = 500;
  TraceLog::SetNoSeparateLogFile();
  MapScene scene(PillaredField());
  Populate(scene, state.range());
  MeasureFrames(state, [&] {
    const int32_t frame = scene.game.GetLogicFrame();
    if (frame % kFramesPerLap == 0) SendAcross(scene, frame / kFramesPerLap + 1);
    scene.Run();
  });
}
BENCHMARK(WalkingFrame)->Arg(10)->Arg(100)->Iterations(10'000)->Unit(benchmark::kMicrosecond);

// Units on their way along paths that they already have.
void FrameWithoutPathRequests(benchmark::State& state) {
  TraceLog::SetNoSeparateLogFile();
  MapScene scene(MapScene::Field(kWidth, kLength));
  Populate(scene, state.range());
  for (AIMapActor* actor : scene.actors) actor->_noBlock = true;
  SendAcross(scene, 1);
  scene.Run(30);
  MeasureFrames(state, [&] { scene.Run(); });
}
BENCHMARK(FrameWithoutPathRequests)->Arg(10)->Iterations(120)->Unit(benchmark::kMicrosecond);

// A packed square of circles, put back before each step as steering would.
void PhysicsStepInACrush(benchmark::State& state) {
  const auto place = [](int32_t i) { return Fixed64Vector2(i % 10, i / 10) * Fixed64::FromThousandths(900 + i % 7); };
  PhysicsWorld world(GameTime::LogicTimeOneFrameFixed64, 0, PhysicsConfig::DEFAULT_DAMPING);
  for (int32_t i = 0; i < state.range(); ++i) {
    PhysicsShape* circle = &world.CreateCircleWorldSpace(place(i), Fixed64::Half);
    world.CreateDynamicBody(place(i), 0, std::array{circle});
  }
  const auto step = [&] {
    for (PhysicsBody* body : world.Bodies()) body->SetPosition(place(body->Index));
    world.Update();
  };
  for (int32_t warming = 0; warming < 100; ++warming) step();
  MeasureFrames(state, step);
}
BENCHMARK(PhysicsStepInACrush)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace Brask
