// Plays, pauses, speeds up and stops everything that moves in one view object.
#pragma once

#include <string_view>
#include <vector>

#include "platform/animation/animator.h"
#include "platform/animation/particle_system.h"
#include "platform/render/renderer.h"
#include "platform/timeline/director.h"

namespace Brask {

// The kinds that a controller collects, as bits.
struct AnimationEffectFlag {
  enum : int32_t { Animator = 1, Particle = 2, Timeline = 4, Trail = 8, ModelEffect = 16, All = 31 };
};

// It collects its components once, when it is made; any that are destroyed later are passed over.
class AnimationEffectControl {
 public:
  // Smaller changes of speed are ignored.
  static float& Epsilon();

  AnimationEffectControl(Engine::SceneObject& target, int32_t flag);

  // Animators start at speed 1 whatever has been set, and the model effect stays off.
  void Start();
  void Stop();
  void Reset();
  void Pause();
  void Resume();
  // The object plays at the product of these two.
  void SetSpeed(float speed);
  void SetGlobalSpeed(float globalSpeed);
  void SetRawSpeed(float speed);
  void Simulate(float deltaTime);

  // These go to every animator.
  void PlayInFixedTime(std::string_view stateName, int32_t layerIndex, float fixedTime);
  void PlayInFixedTime(int32_t stateHash, int32_t layerIndex, float fixedTime);
  void CrossFadeInFixedTime(std::string_view stateName, float fixedTransitionDuration, int32_t layerIndex,
                            float fixedTimeOffset, float normalizedTransitionTime);
  void SetFloat(std::string_view name, float value);
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);

  // Looping systems finish their cycle; the next Stop makes them loop again.
  void FadeOutParticle();
  void SetModelEffect(bool enable);
  bool HasAnimation() const { return !m_childAnimators.empty(); }
  bool hasModelEffect() const { return static_cast<bool>(m_modelEffect); }
  void Destroy();

 private:
  template <class T>
  using Handles = std::vector<Engine::Handle<T>>;

  void Initialize(int32_t flag);
  void CollectAnimators();
  void StartAnimators();
  void SetAnimatorSpeed(float speed);

  Engine::Handle<Engine::SceneObject> m_target;
  Engine::Handle<Engine::Animator> m_mainAnimator;
  Handles<Engine::Animator> m_childAnimators;
  std::vector<int32_t> m_childDefaultStateHashs;  // One for each animator.
  Handles<Engine::ParticleSystem> m_childParticleSystems;
  Handles<Engine::ParticleSystem> fadingSystems_;  // Those whose looping has been switched off.
  Handles<Engine::Director> m_childTimelines;
  Engine::Handle<Engine::Component> m_modelEffect;
  Handles<Engine::TrailRenderer> m_trailRenderers;
  bool m_hasSpeedParameter = false;
  float m_speed = 1;
  bool m_pause = false;
  float m_globalSpeed = 1;
};

}  // namespace Brask
