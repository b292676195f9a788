/*
 * Drives the animators, particle systems, timelines, trails and model effect under one target as a
 * unit. Construction gathers handles to the kinds selected by the flag bits, and later operations
 * walk those lists, skipping components that no longer exist; children added afterwards are not
 * picked up. The applied speed is the product of an own and a global factor, which animators do
 * not receive while paused. Start replays the animator states recorded at collection, Stop halts
 * and clears, and Destroy only lets go of the handles.
 */
#include "client/view/objects/animation_effect_control.h"

#include <cmath>

#include "client/view/effect/model_effect.h"
#include "core/base/format.h"
#include "platform/scene/runtime.h"
#include "platform/system/log.h"

namespace Brask {
namespace {

using Engine::Animator;
using Engine::Children;
using Engine::Director;
using Engine::Handle;
using Engine::Inactive;
using Engine::NameHash;
using Engine::ParticleSystem;
using Engine::TrailRenderer;

constexpr std::string_view kSpeedParameter = "Speed";

// Gives the float a type of its own, by which Engine::State finds it.
struct SpeedTolerance {
  float epsilon = 0.0001f;
};

template <class T>
std::vector<Handle<T>> Collect(const Engine::SceneObject& target, Inactive inactive) {
  const auto found = target.GetComponentsInChildren<T>(inactive);
  return {found.begin(), found.end()};
}

// By value, since a timeline's callbacks can clear the controller.
template <class T>
void ForEachLive(std::vector<Handle<T>> components, const auto& visit) {
  for (const Handle<T>& component : components) {
    // Tested right before each visit, because an earlier visit may have destroyed a component
    // further on.
    if (component) visit(*component);
  }
}

}  // namespace

// Returns a reference to the shared value, so writing through it changes the tolerance for all
// controls.
float& AnimationEffectControl::Epsilon() { return Engine::State<SpeedTolerance>().epsilon; }

AnimationEffectControl::AnimationEffectControl(Engine::SceneObject& target, int32_t flag) : m_target(target) {
  Initialize(flag);
}

void AnimationEffectControl::Initialize(int32_t flag) {
  using Flag = AnimationEffectFlag;
  // The bits are independent. A kind whose bit is missing keeps an empty list, and the later loops
  // simply do nothing for it.
  if (flag & Flag::Animator) CollectAnimators();
  if (flag & Flag::Particle) m_childParticleSystems = Collect<ParticleSystem>(*m_target, Inactive::Include);
  if (flag & Flag::Timeline) m_childTimelines = Collect<Director>(*m_target, Inactive::Skip);
  if (flag & Flag::ModelEffect) m_modelEffect = m_target->GetComponentInChildren<ModelEffect>();
  if (flag & Flag::Trail) m_trailRenderers = Collect<TrailRenderer>(*m_target, Inactive::Include);
}

void AnimationEffectControl::CollectAnimators() {
  for (const Ptr<Animator> animator : m_target->GetComponentsInChildren<Animator>()) {
    if (!animator->controller) continue;
    m_childAnimators.emplace_back(animator);
    // Must stay parallel to m_childAnimators, since StartAnimators pairs the two by index. The
    // state that layer 0 is in at this moment counts as the default.
    m_childDefaultStateHashs.push_back(animator->CurrentState(0).hash);
  }
  if (!HasAnimation()) return;
  m_mainAnimator = m_childAnimators.front();
  // Remembered so that Stop does not set a parameter the controller lacks.
  m_hasSpeedParameter = m_mainAnimator->HasParameter(kSpeedParameter);
}

void AnimationEffectControl::Start() {
  m_pause = false;
  StartAnimators();
  // The list already holds the nested systems, so each is played alone; including children would
  // play them repeatedly.
  ForEachLive(m_childParticleSystems, [](ParticleSystem& system) { system.Play(Children::Without); });
  ForEachLive(m_childTimelines, [](Director& director) { director.Play(); });
  // Comes after Play: a director that has no graph even then is dropped from the list, and later
  // operations no longer reach it.
  std::erase_if(m_childTimelines, [](const Handle<Director>& director) { return !director || !director->graph(); });
  ForEachLive(m_trailRenderers, [](TrailRenderer& trail) { trail.SetEnabled(true); });
}

void AnimationEffectControl::StartAnimators() {
  // Loops by index, unlike ForEachLive, because the matching hash is needed. Dead animators are
  // skipped but not erased, which keeps the indices aligned.
  for (size_t i = 0; i < m_childAnimators.size(); ++i) {
    const Ptr<Animator> animator = m_childAnimators[i];
    if (!animator) continue;
    // Only reported; the animator is still set up like the others.
    if (!animator->enabled()) {
      Engine::LogInfo(Format("{0}/{1} animator is not enable", m_target->name(), animator->name()));
    }
    animator->speed = 1;
    animator->Play(m_childDefaultStateHashs[i], 0, 0);
    animator->Advance(0);
    // Undoes the complete culling that Stop sets.
    animator->culling = Engine::AnimatorCulling::AlwaysAnimate;
  }
}

void AnimationEffectControl::Stop() {
  ForEachLive(m_childAnimators, [](Animator& animator) {
    animator.speed = 0;
    animator.culling = Engine::AnimatorCulling::CullCompletely;
  });
  if (m_mainAnimator && m_hasSpeedParameter) m_mainAnimator->SetFloat(NameHash(kSpeedParameter), 0);

  // Gives looping back to the systems from which FadeOutParticle took it, so that the next Start
  // loops them again. The exchange empties the list at the same time.
  ForEachLive(std::exchange(fadingSystems_, {}), [](ParticleSystem& system) { system.loop = true; });
  ForEachLive(m_childParticleSystems, [](ParticleSystem& system) {
    // Stopping ends the emission; clearing also removes the particles still alive.
    system.Stop(Children::Without);
    system.Clear(Children::Without);
  });
  ForEachLive(m_childTimelines, [](Director& director) { director.Stop(); });
  SetModelEffect(false);
  ForEachLive(m_trailRenderers, [](TrailRenderer& trail) {
    trail.Clear();
    trail.SetEnabled(false);
  });
}

void AnimationEffectControl::Reset() {
  if (m_speed != 1 || m_globalSpeed != 1) {
    m_speed = m_globalSpeed = 1;
    // Has to precede Stop, which sets the animators' speed to 0; in the other order they would be
    // left running at 1.
    SetRawSpeed(1);
  }
  Stop();
  m_pause = false;
}

void AnimationEffectControl::Pause() {
  if (m_pause) return;
  // Bypasses m_speed and m_globalSpeed, which stay intact for Resume.
  SetAnimatorSpeed(0);
  ForEachLive(m_childParticleSystems, [](ParticleSystem& system) { system.Pause(Children::Without); });
  ForEachLive(m_childTimelines, [](Director& director) { director.Pause(); });
  m_pause = true;
}

void AnimationEffectControl::Resume() {
  if (!m_pause) return;
  // Uses the current factors, so a speed changed during the pause takes effect now.
  SetAnimatorSpeed(m_globalSpeed * m_speed);
  ForEachLive(m_childParticleSystems, [](ParticleSystem& system) { system.Play(Children::Without); });
  ForEachLive(m_childTimelines, [](Director& director) { director.Resume(); });
  m_pause = false;
}

void AnimationEffectControl::SetSpeed(float speed) {
  // Measured from the last accepted speed. With the default tolerance, 1.00005 after 1 is ignored,
  // and repeated tiny steps count once their sum is large enough.
  if (std::abs(m_speed - speed) < Epsilon()) return;
  m_speed = speed;
  SetRawSpeed(m_globalSpeed * m_speed);
}

void AnimationEffectControl::SetGlobalSpeed(float globalSpeed) {
  if (std::abs(m_globalSpeed - globalSpeed) < Epsilon()) return;
  m_globalSpeed = globalSpeed;
  // The factors multiply: a global speed of 2 and an own speed of 0.5 give 1.
  SetRawSpeed(m_globalSpeed * m_speed);
}

void AnimationEffectControl::SetRawSpeed(float speed) {
  // Animators are paused by speed 0, so writing a speed here would set them moving again. Particle
  // systems and timelines have a pause of their own and take the new speed at once.
  if (!m_pause) SetAnimatorSpeed(speed);
  ForEachLive(m_childParticleSystems, [speed](ParticleSystem& system) { system.simulationSpeed = speed; });
  ForEachLive(m_childTimelines, [speed](Director& director) {
    // A director without a graph has no root to carry the speed.
    if (director.graph()) director.graph()->root()->speed = speed;
  });
}

void AnimationEffectControl::SetAnimatorSpeed(float speed) {
  ForEachLive(m_childAnimators, [speed](Animator& animator) { animator.speed = speed; });
}

void AnimationEffectControl::Simulate(float deltaTime) {
  ForEachLive(m_childAnimators, [deltaTime](Animator& animator) { animator.Advance(deltaTime); });
  ForEachLive(m_childParticleSystems, [deltaTime](ParticleSystem& system) {
    // Without a restart the step continues from the current state, so successive calls add up.
    // Play then keeps the system running after the manual step.
    system.Simulate(deltaTime, /*restart=*/false);
    system.Play(Children::Without);
  });
  ForEachLive(m_childTimelines, [deltaTime](Director& director) {
    if (director.graph()) director.graph()->Evaluate(deltaTime);
  });
}

void AnimationEffectControl::PlayInFixedTime(std::string_view stateName, int32_t layerIndex, float fixedTime) {
  PlayInFixedTime(NameHash(stateName), layerIndex, fixedTime);
}

void AnimationEffectControl::PlayInFixedTime(int32_t stateHash, int32_t layerIndex, float fixedTime) {
  ForEachLive(m_childAnimators,
              [&](Animator& animator) { animator.PlayInFixedTime(stateHash, layerIndex, fixedTime); });
}

void AnimationEffectControl::CrossFadeInFixedTime(std::string_view stateName, float fixedTransitionDuration,
                                                  int32_t layerIndex, float fixedTimeOffset,
                                                  float normalizedTransitionTime) {
  ForEachLive(m_childAnimators, [&](Animator& animator) {
    animator.CrossFadeInFixedTime(NameHash(stateName), fixedTransitionDuration, layerIndex, fixedTimeOffset,
                                  normalizedTransitionTime);
  });
}

void AnimationEffectControl::SetFloat(std::string_view name, float value) {
  ForEachLive(m_childAnimators, [&](Animator& animator) { animator.SetFloat(NameHash(name), value); });
}

void AnimationEffectControl::SetTrigger(std::string_view name) {
  ForEachLive(m_childAnimators, [name](Animator& animator) { animator.SetTrigger(NameHash(name)); });
}

void AnimationEffectControl::ResetTrigger(std::string_view name) {
  ForEachLive(m_childAnimators, [name](Animator& animator) { animator.ResetTrigger(NameHash(name)); });
}

void AnimationEffectControl::FadeOutParticle() {
  ForEachLive(m_childParticleSystems, [this](ParticleSystem& system) {
    // The exchange returns the old value, so only systems that were looping are remembered. A
    // second call adds none, and Stop never turns looping on for a system that had it off.
    if (std::exchange(system.loop, false)) fadingSystems_.emplace_back(system);
  });
}

void AnimationEffectControl::SetModelEffect(bool enable) {
  if (m_modelEffect) m_modelEffect->SetEnabled(enable);
}

void AnimationEffectControl::Destroy() {
  // Nothing is stopped here: the components go on as they are, and looping taken by
  // FadeOutParticle is not given back. Where that matters, Stop has to come first, while the
  // handles still exist.
  m_pause = false;
  m_target = nullptr;
  m_mainAnimator = nullptr;
  m_childAnimators.clear();
  m_childDefaultStateHashs.clear();
  m_childParticleSystems.clear();
  fadingSystems_.clear();
  m_childTimelines.clear();
  m_modelEffect = nullptr;
  m_trailRenderers.clear();
}

}  // namespace Brask
