// Particle systems. A particle here is only its age, lifetime and size.
#pragma once

#include <vector>

#include "platform/math/color.h"
#include "platform/math/curve.h"
#include "platform/scene/component.h"

namespace Brask::Engine {

// A value that is constant, follows a curve, or is drawn between two of either.
struct MinMaxValue {
  enum class Mode { Constant, Curve, TwoCurves, TwoConstants };

  MinMaxValue(float constant = 0) : max(constant) {}
  // At a fraction of the system's duration.
  float Draw(float fraction) const;

  Mode mode = Mode::Constant;
  float min = 0;
  float max = 0;  // Also the one constant.
  Curve minCurve;
  Curve maxCurve;  // Also the one curve.
};

enum class ParticleScaling { Hierarchy, Local, Shape };
enum class Children { Without, With };

class ParticleSystem : public Component {
 public:
  struct Particle {
    float age;
    float lifetime;
    Vec3 size;
  };

  // Resumes a paused system, and starts a stopped one from its beginning.
  void Play(Children children = Children::With);
  void Pause(Children children = Children::With);
  // Ends the emission; the particles live on until they are cleared.
  void Stop(Children children = Children::With);
  void Clear(Children children = Children::With);
  void Emit(int32_t count);
  // Advances this system alone and leaves it paused.
  void Simulate(float seconds, bool restart);

  bool isEmitting() const { return emitting_; }
  bool isPaused() const { return paused_; }
  bool isPlaying() const { return !paused_ && (emitting_ || !particles_.empty()); }
  // Seconds since it was started, its delay included.
  float time() const { return time_; }
  const std::vector<Particle>& particles() const { return particles_; }

  float duration = 5;
  bool loop = true;
  bool playOnEnable = true;
  float simulationSpeed = 1;
  ParticleScaling scaling = ParticleScaling::Local;
  Color startColor = kWhite;
  Vec3 startSize{1};  // Only x counts unless sizePerAxis is set.
  bool sizePerAxis = false;
  bool emissionEnabled = true;
  MinMaxValue startDelay;
  MinMaxValue startLifetime = 5;
  MinMaxValue rateOverTime = 10;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnPhase(Phase phase) override;

 private:
  std::vector<Ptr<ParticleSystem>> Affected(Children children);
  void Restart();
  void Advance(float seconds);
  float CycleFraction() const;

  Transient<bool> emitting_;
  Transient<bool> paused_;
  float time_ = 0;
  float delay_ = 0;
  float owed_ = 0;  // The fraction of a particle that is due.
  Transient<std::vector<Particle>> particles_;
};

}  // namespace Brask::Engine
