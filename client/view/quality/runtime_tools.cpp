/*
 * Measures frame rates, paces Lua's garbage collector, and backs the debug displays for
 * resolution, quality and particle cost. The components do their work in OnUpdate, while FPSCount
 * waits for its owner to call Update. Frame rates use unscaled time, so slow motion does not
 * distort them. Collector calls go through CallCollector, which copes with a missing script
 * environment.
 */
#include "client/view/quality/runtime_tools.h"

#include "client/framework/script/lua_manager.h"
#include "client/view/quality/graphics_quality.h"
#include "core/base/arith.h"
#include "core/base/format.h"
#include "platform/animation/particle_system.h"
#include "platform/system/application.h"
#include "platform/system/clock.h"

namespace Brask {
namespace {

using Engine::MeshRenderer;
using Engine::ParticleSystem;
using Engine::Time;

struct TimeSlice {
  // That is 300 milliseconds.
  int64_t nanoseconds = 300'000'000;
};

// A frame without length has no rate, and would leave the average infinite for good.
float BlendInFrameRate(float fps, float weight) {
  const float seconds = Time().unscaledDeltaTime();
  // At 60 and a weight of 0.1, a frame of 0.1 seconds counts as 10 and brings the average to 55.
  return seconds > 0 ? Engine::Lerp(fps, 1 / seconds, weight) : fps;
}

// Gives Lua's answer, and nothing while no scripts run.
std::optional<int> CallCollector(int request) {
  if (!LuaManager::EnvExist()) return std::nullopt;
  lua_State* state = LuaManager::Instance()->Env()->state();
  int answer = 0;
  // Run under protection, because a collection can call finalizers, and those can raise Lua
  // errors.
  Lua::Protect(state, [&] { answer = lua_gc(state, request, 0); });
  return answer;
}

template <class T>
std::vector<Ptr<T>> AllBelow(const Engine::Transform& root) {
  // Inactive objects are included, so the measures below cover hidden parts of an effect too.
  return root.object().GetComponentsInChildren<T>(Engine::Inactive::Include);
}

float Volume(const Engine::Vec3& size) { return size.x * size.y * size.z; }

int32_t CountTextureProperties(Ptr<Engine::Renderer> renderer) {
  if (!renderer) return 0;
  int32_t count = 0;
  for (const auto& material : renderer->sharedMaterials) {
    if (!material) continue;
    for (const auto& [id, value] : material->values()) {
      // Counts texture slots and not distinct textures: one texture used by two materials counts
      // twice.
      count += std::holds_alternative<Engine::Handle<Engine::Texture>>(value);
    }
  }
  return count;
}

}  // namespace

int32_t FpsInfo::GetFps() { return Instance() ? SaturateCast<int32_t>(Instance()->fps) : 0; }

void FpsInfo::InitFps() {
  if (!Instance()) return;
  Instance()->count = 0;
  Instance()->duration = 0;
}

float FpsInfo::GetAverageFps() {
  const Ptr<FpsInfo> info = Instance();
  // Frames over seconds since InitFps, which clears both together so that the average starts
  // afresh.
  return info && info->duration > 0 ? static_cast<float>(info->count) / info->duration : 0;
}

void FpsInfo::OnUpdate() {
  constexpr float kFrameWeight = 0.1f;
  fps = BlendInFrameRate(fps, kFrameWeight);
  ++count;
  duration += Time().unscaledDeltaTime();
}

void FPSCount::Update() {
  _totalDeltaTime += Time().unscaledDeltaTime();
  ++_nDeltaTime;
  // The rate is renewed only when the interval has passed, and it is a plain mean: 30 frames in
  // 0.6 seconds give 50.
  if (_totalDeltaTime <= _refreshTime) return;
  _fps = static_cast<float>(_nDeltaTime) / _totalDeltaTime;
  _totalDeltaTime = 0;
  _nDeltaTime = 0;
}

int64_t& GCManualControl::nanoseconds() { return Engine::State<TimeSlice>().nanoseconds; }

void GCManualControl::ExecuteIncrementalGC() {
  constexpr int64_t kNanosecondsPerMillisecond = 1'000'000;
  // The stopwatch counts milliseconds, so the slice is converted; less than a millisecond becomes
  // 0, which still allows one step.
  const int64_t deadline = Time().stopwatch() + nanoseconds() / kNanosecondsPerMillisecond;
  bool cycleEnded = false;
  do {
    // LUA_GCSTEP answers 1 when a cycle ends. Without scripts the empty answer also differs from
    // 0, which ends the loop at once.
    cycleEnded = CallCollector(LUA_GCSTEP) != 0;
  } while (!cycleEnded && Time().stopwatch() < deadline);
}

void GCManualControl::OnUpdate() {
  constexpr int64_t kBytesPerKilobyte = 1024;
  TimeKeeping += Time().deltaTime();
  // LUA_GCCOUNT answers in kilobytes. While memory is under the mark the timer is not reset, so
  // once the interval is over the check is made every frame until a full collection is due.
  if (TimeKeeping < TimeFrame || CallCollector(LUA_GCCOUNT).value_or(0) * kBytesPerKilobyte <= kHighWater) return;
  CallCollector(LUA_GCCOLLECT);
  TimeKeeping = 0;
}

void DisplayInfo::UpdateResolution() const {
  TxtResolution->text = Format("{0} * {1}", Engine::Screen().width, Engine::Screen().height);
}

void DisplayInfo::ChangeResolution(int32_t h) const {
  // The ratio is width over height: 1.5 and 720 give 1080. A height of 0 brings back the original
  // size.
  const int32_t width = SaturateCast<int32_t>(ratio * static_cast<float>(h));
  SetFullScreenSize(h != 0 ? Engine::Vec2Int(width, h) : originalResolution);
}

void DisplayInfo::ChangeQuality(int32_t level) const {
  Engine::Quality().SetLevel(level, /*applyExpensiveChanges=*/true);
  TxtQuality->text = Engine::Quality().levelName();
}

void DisplayInfo::OnUpdate() {
  constexpr float kFrameWeight = 0.3f;
  fps = BlendInFrameRate(fps, kFrameWeight);
  if (TxtFPS) TxtFPS->text = Format("{0}", fps);
}

int32_t LookDevManager::GetParticleNum(const Engine::Transform& root) {
  // Each mesh counts as one particle, so 3 meshes and systems of 10 and 20 particles give 33.
  int32_t count = Count(AllBelow<MeshRenderer>(root));
  for (const auto system : AllBelow<ParticleSystem>(root)) count += Count(system->particles());
  return count;
}

float LookDevManager::GetParticleScreenScale(const Engine::Transform& root) {
  constexpr float kPerParticleSize = 0.002f;
  constexpr float kPerMeshVolume = 0.008f;
  float scale = 0;
  for (const auto system : AllBelow<ParticleSystem>(root)) {
    for (const ParticleSystem::Particle& particle : system->particles()) {
      // Without sizes per axis only x counts: 100 particles of size 2 add 0.4, as much as a mesh
      // whose bounds have a volume of 50.
      scale += (system->sizePerAxis ? Volume(particle.size) : particle.size.x) * kPerParticleSize;
    }
  }
  for (const auto mesh : AllBelow<MeshRenderer>(root)) scale += Volume(mesh->bounds().size) * kPerMeshVolume;
  return scale;
}

float LookDevManager::GetParticleTextureNum(const Engine::Transform& root) {
  int32_t count = 0;
  for (const auto system : AllBelow<ParticleSystem>(root)) {
    count += CountTextureProperties(system->object().GetComponent<Engine::ParticleRenderer>());
  }
  for (const auto mesh : AllBelow<MeshRenderer>(root)) count += CountTextureProperties(mesh);
  return static_cast<float>(count);
}

void LookDevManager::OnUpdate() {
  constexpr float kFrameWeight = 0.1f;
  // Smooths the frame's length and not its rate, so slow frames weigh more: a mean of 0.02 and a
  // frame of 0.12 give 0.03, or about 33 frames a second.
  m_deltaTime = Engine::Lerp(m_deltaTime, Time().unscaledDeltaTime(), kFrameWeight);
  m_fps = 1 / m_deltaTime;
}

}  // namespace Brask
