// The three kinds of timeline track that act on the camera: shake, radial blur and post-processing.
#pragma once

#include <memory>

#include "platform/math/curve.h"
#include "platform/render/pipeline.h"
#include "platform/timeline/timeline.h"

namespace Brask {

// A clip whose data is its behaviour; every run gets a copy.
template <class Behaviour>
class BehaviourClip : public Engine::ClipAsset {
 public:
  std::unique_ptr<Engine::PlayableBehaviour> CreateBehaviour() const override {
    return std::make_unique<Behaviour>(template_);
  }

  Behaviour template_;
};

// When it starts to play, it also starts a shake of the main camera that lasts as long as the clip.
struct CameraShakeBehaviour : Engine::PlayableBehaviour {
  // A wobble that dies away in a second.
  static Engine::Curve DefaultCurve();

  void OnPlay(Engine::Playable& playable) override;

  Engine::Curve curve = DefaultCurve();
  Engine::Vec3 directionStrength{0, 1, 0};
  bool enableRotation = false;  // Read by the track alone, from its heaviest clip.
  Engine::Curve rotationCurve = DefaultCurve();
  Engine::Vec3 rotationStrengh;
  int32_t piority = 0;
};

class CameraShakeClip final : public BehaviourClip<CameraShakeBehaviour> {
 public:
  double defaultDuration() const override;
};

// Moves the bound transform by the weighted offsets of its clips, and puts it back when the timeline stops.
class CameraShakeTrack final : public Engine::Track {
 public:
  std::unique_ptr<Engine::PlayableBehaviour> CreateMixer() const override;
  std::optional<Engine::ObjectType> bindingType() const override;
};

struct RadialBlurBehaviour : Engine::PlayableBehaviour {
  float sampleOffset = 0.01f;
  float radius = 0;
  float centerX = 0.5f;
  float centerY = 0.5f;
  bool trackTarget = false;
  Engine::ExposedReference target;  // A transform.
};

using RadialBlurClip = BehaviourClip<RadialBlurBehaviour>;

// Gives the bound RadialBlur the weighted sums of its clips, and enables it only while one plays.
class RadialBlurTrack final : public Engine::Track {
 public:
  std::unique_ptr<Engine::PlayableBehaviour> CreateMixer() const override;
  std::optional<Engine::ObjectType> bindingType() const override;
};

// Keeps a global volume with its profile for as long as it plays.
struct PostProcessBehaviour : Engine::PlayableBehaviour {
  void OnPlay(Engine::Playable& playable) override;
  void OnPause(Engine::Playable& playable) override;
  void QuickVolume();
  // At a fraction of the clip.
  void ChangeWeight(float time);

  Engine::Handle<Engine::PostProcessVolume> volume;
  Engine::Handle<Engine::PostProcessProfile> profile;
  int32_t layer = 0;
  Engine::Curve weightCurve = Engine::Curve::Line(0, 0, 1, 1);
};

class PostProcessClip final : public BehaviourClip<PostProcessBehaviour> {
 public:
  int32_t capabilities() const override { return Engine::kExtrapolation | Engine::kBlending; }
};

// Each playing clip's volume gets the weight of its curve; the clips' own weights do not count.
class PostProcessTrack final : public Engine::Track {
 public:
  std::unique_ptr<Engine::PlayableBehaviour> CreateMixer() const override;
};

}  // namespace Brask
