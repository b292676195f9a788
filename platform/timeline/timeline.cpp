/*
 * Computes clip weights and the timeline's length, and carries out control clips. A control clip's
 * behaviour finds or clones its object when it starts to play, passes each frame on to one
 * ParticleControl for each particle system found under that object, and undoes this on pause.
 */
#include "platform/timeline/timeline.h"

#include <algorithm>

#include "platform/animation/particle_system.h"

namespace Brask::Engine {
namespace {

class ObjectControl final : public PlayableBehaviour {
 public:
  explicit ObjectControl(const ControlClip& clip) : source_(clip.source), template_(clip.templateObject) {}

  void OnPlay(Playable& playable) override {
    // Resolved at each start, not on construction, because the graph's references may change
    // between runs.
    const Ptr<SceneObject> source = playable.graph().Resolve(source_).As<SceneObject>();
    controlled_ = template_ ? &template_->Clone(source ? &source->transform() : nullptr) : source;
    if (!controlled_) return;
    controlled_->SetActive(true);
    for (const auto system : controlled_->GetComponentsInChildren<ParticleSystem>()) particles_.emplace_back(*system);
  }

  void ProcessFrame(Playable& playable, Ptr<Object> binding) override {
    for (ParticleControl& control : particles_) control.ProcessFrame(playable, binding);
  }

  void OnPause(Playable& playable) override {
    // The next OnPlay collects them anew, and new controls begin with a negative lastTime, which
    // restarts their systems.
    particles_.clear();
    if (controlled_) controlled_->SetActive(false);
    if (template_) Destroy(controlled_);
  }

 private:
  ExposedReference source_;
  Handle<SceneObject> template_;
  Handle<SceneObject> controlled_;
  std::vector<ParticleControl> particles_;
};

}  // namespace

float TimelineClip::WeightAt(double time) const {
  const double local = time - start;
  if (local < 0 || local >= duration) return 0;
  // With duration 4, blendIn 1 and blendOut 2, the weight at local 0.5 is min(0.5, 1.75, 1) = 0.5,
  // and at local 3 it is min(3, 0.5, 1) = 0.5. A blend of 0 counts as 1, which avoids dividing by
  // zero.
  const double in = blendIn > 0 ? local / blendIn : 1;
  const double out = blendOut > 0 ? (duration - local) / blendOut : 1;
  return static_cast<float>(std::min({in, out, 1.0}));
}

std::unique_ptr<PlayableBehaviour> ControlClip::CreateBehaviour() const {
  return std::make_unique<ObjectControl>(*this);
}

ParticleControl::ParticleControl(ParticleSystem& system) : system_(system) {}

void ParticleControl::ProcessFrame(Playable& playable, Ptr<Object> binding) {
  if (!system_) return;
  // From 2 to 2.5 the system simulates 0.5 further; from 2 back to 1 it restarts and simulates 1.
  const bool restart = lastTime < 0 || playable.time < lastTime;
  system_->Simulate(static_cast<float>(restart ? playable.time : playable.time - lastTime), restart);
  lastTime = playable.time;
}

double Timeline::duration() const {
  // Stays 0 for an empty timeline, which a director in game time stops after one evaluation.
  double end = 0;
  for (const Handle<Track>& track : tracks) {
    for (const TimelineClip& clip : track->clips) end = std::max(end, clip.start + clip.duration);
  }
  for (const Marker& marker : markers) end = std::max(end, marker.time);
  return end;
}

}  // namespace Brask::Engine
