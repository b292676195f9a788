/*
 * Ages particles and emits new ones at a rate over time, without moving or drawing them. Play,
 * Pause, Stop and Clear only change flags and lists on the affected systems; the work is done in
 * Advance, which runs in the Animation phase while the system plays, or directly from Simulate.
 */
#include "platform/animation/particle_system.h"

#include <algorithm>
#include <cmath>

#include "core/base/arith.h"
#include "platform/math/random_source.h"
#include "platform/scene/scene_object.h"
#include "platform/system/clock.h"

namespace Brask::Engine {

float MinMaxValue::Draw(float fraction) const {
  switch (mode) {
    case Mode::Curve: return maxCurve.Evaluate(fraction);
    case Mode::TwoCurves: return Random().Range(minCurve.Evaluate(fraction), maxCurve.Evaluate(fraction));
    case Mode::TwoConstants: return Random().Range(min, max);
    default: return max;
  }
}

void ParticleSystem::Play(Children children) {
  for (const auto system : Affected(children)) {
    // Only a system that is neither paused nor emitting restarts; a paused one just loses the flag
    // and keeps its time and particles.
    if (!system->paused_ && !system->emitting_) system->Restart();
    system->paused_ = false;
  }
}

void ParticleSystem::Pause(Children children) {
  // An idle system cannot be paused, and one already paused stays so, although isPlaying is false
  // for it.
  for (const auto system : Affected(children)) system->paused_ = system->paused_ || system->isPlaying();
}

void ParticleSystem::Stop(Children children) {
  for (const auto system : Affected(children)) {
    system->emitting_ = false;
    system->paused_ = false;
  }
}

void ParticleSystem::Clear(Children children) {
  for (const auto system : Affected(children)) system->particles_.clear();
}

void ParticleSystem::Emit(int32_t count) {
  constexpr int32_t kMaxParticles = 1000;
  // At 1000 live particles the rest of the request is dropped.
  for (int32_t i = 0; i < count && Count(particles_) < kMaxParticles; ++i) {
    particles_.push_back({0, startLifetime.Draw(CycleFraction()), sizePerAxis ? startSize : Vec3(startSize.x)});
  }
}

void ParticleSystem::Simulate(float seconds, bool restart) {
  if (restart) {
    particles_.clear();
    Restart();
  }
  Advance(seconds);
  paused_ = true;
}

void ParticleSystem::OnEnable() {
  if (playOnEnable) Play(Children::Without);
}

void ParticleSystem::OnDisable() {
  Stop(Children::Without);
  Clear(Children::Without);
}

void ParticleSystem::OnPhase(Phase phase) {
  // A stopped system still counts as playing while it has particles, so they age and expire.
  if (phase == Phase::Animation && isPlaying()) Advance(Time().deltaTime());
}

std::vector<Ptr<ParticleSystem>> ParticleSystem::Affected(Children children) {
  if (children == Children::With) return object().GetComponentsInChildren<ParticleSystem>();
  return {this};
}

void ParticleSystem::Restart() {
  emitting_ = true;
  time_ = 0;
  owed_ = 0;
  delay_ = startDelay.Draw(0);
}

void ParticleSystem::Advance(float seconds) {
  const float step = seconds * simulationSpeed;
  for (Particle& particle : particles_) particle.age += step;
  // Expiry comes before emission, so it makes room under the particle limit, and new particles
  // start at age 0.
  std::erase_if(particles_, [](const Particle& particle) { return particle.age >= particle.lifetime; });

  const float from = std::max(time_ - delay_, 0.0f);
  time_ += step;
  if (!emitting_ || time_ <= delay_) return;
  // When looping is switched off, the cycle under way is the last.
  const float cycleEnd = duration > 0 ? (std::floor(from / duration) + 1) * duration : 0;
  // From and to exclude the delay: with a delay of 1, a step from time 0.5 to 1.5 emits for 0.5
  // seconds. Without looping, the step is cut at the cycle's end.
  const float to = loop ? time_ - delay_ : std::min(time_ - delay_, cycleEnd);
  if (emissionEnabled) owed_ += std::max(rateOverTime.Draw(CycleFraction()), 0.0f) * (to - from);
  // Whole particles are emitted and the fraction is carried over. At 0.16 a frame, the seventh
  // frame reaches 1.12, emits one and keeps 0.12.
  Emit(SaturateCast<int32_t>(owed_));
  owed_ -= std::floor(owed_);
  if (!loop && to >= cycleEnd) emitting_ = false;
}

float ParticleSystem::CycleFraction() const {
  return duration > 0 ? std::fmod(std::max(time_ - delay_, 0.0f), duration) / duration : 0;
}

}  // namespace Brask::Engine
