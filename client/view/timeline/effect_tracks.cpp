/*
 * Plays camera shakes, radial blurs and post-process volumes from timeline tracks. Each track
 * creates a mixer, whose ProcessFrame gathers the clips of its kind with ClipsOf. The shake and
 * blur mixers add the clips up by weight and write the result to the object bound to the track,
 * while the post-process mixer sets the weight of the volume that each clip makes in OnPlay and
 * destroys in OnPause. Apart from its mixer, a shake clip also starts a shake on the main camera
 * when it begins to play.
 */
#include "client/view/timeline/effect_tracks.h"

#include "client/view/camera/camera_shake.h"
#include "client/view/camera/radial_blur.h"

namespace Brask {
namespace {

using namespace Engine;

// One of a mixer's clips in this frame.
template <class Behaviour>
struct ClipState {
  // Refers to the behaviour inside the graph, so the list is meant for the current frame and must
  // not be stored.
  Behaviour& data;
  float weight;
  double time;
  double duration;
};

// In order; clips of another kind are passed over.
template <class Behaviour>
std::vector<ClipState<Behaviour>> ClipsOf(const Playable& mixer) {
  std::vector<ClipState<Behaviour>> clips;
  for (const Playable::Input& input : mixer.inputs()) {
    const auto data = input.source ? input.source->behaviour<Behaviour>() : nullptr;
    if (data) clips.push_back({*data, input.weight, input.source->time, input.source->duration});
  }
  return clips;
}

class CameraShakeMixerBehaviour final : public PlayableBehaviour {
 public:
  void ProcessFrame(Playable& mixer, Ptr<Object> binding) override {
    // The cast gives null for no binding or one of another type, and the frame is then skipped.
    m_TrackingBinding = dynamic_cast<Transform*>(binding.get());
    if (!m_TrackingBinding) return;
    // The exchange returns the old flag, so the rest pose is taken once per run. Offsets are added
    // to that pose; added to the current one, they would pile up from frame to frame.
    if (!std::exchange(m_FirstFrameHappened, true)) {
      m_startPosition = m_TrackingBinding->position();
      m_startRotation = m_TrackingBinding->localEulerAngles();
    }

    Vec3 offset;
    Vec3 turn;
    float heaviest = 0;
    bool turns = false;
    for (const auto& clip : ClipsOf<CameraShakeBehaviour>(mixer)) {
      const auto time = static_cast<float>(clip.time);
      offset += clip.data.directionStrength * clip.data.curve.Evaluate(time) * clip.weight;
      turn += clip.data.rotationStrengh * clip.data.rotationCurve.Evaluate(time) * clip.weight;
      // Offsets add up over the clips, but the heaviest alone decides whether the object turns.
      // Between weights of 0.4 and 0.6 the second decides; at 0.5 each, the first keeps the say.
      if (clip.weight <= heaviest) continue;
      heaviest = clip.weight;
      turns = clip.data.enableRotation;
    }
    // The rotation takes the offset from the object's own axes to the world's.
    m_TrackingBinding->SetPosition(m_startPosition + m_TrackingBinding->rotation() * offset);
    if (turns) m_TrackingBinding->SetLocalEulerAngles(m_startRotation + turn);
  }

  void OnGraphStop(Playable& mixer) override {
    if (!m_TrackingBinding) return;
    m_TrackingBinding->SetPosition(m_startPosition);
    m_TrackingBinding->SetLocalEulerAngles(m_startRotation);
    // The next run then takes a new rest pose instead of reusing this one.
    m_FirstFrameHappened = false;
  }

 private:
  // Kept from the last frame because OnGraphStop is not given the binding.
  Handle<Transform> m_TrackingBinding;
  Vec3 m_startPosition;
  Vec3 m_startRotation;
  bool m_FirstFrameHappened = false;
};

class RadialBlurMixerBehaviour final : public PlayableBehaviour {
 public:
  void ProcessFrame(Playable& mixer, Ptr<Object> binding) override {
    // Has to be stored before MixClips runs, which reads the blur's present target through it.
    _trackBinding = dynamic_cast<RadialBlur*>(binding.get());
    if (_trackBinding) Apply(MixClips(mixer), *_trackBinding);
  }

  void OnDestroy(Playable& mixer) override {
    if (_trackBinding) _trackBinding->SetEnabled(false);
  }

 private:
  // Sums, not averages: a clip that fades in grows from nothing.
  struct Mix {
    float weight = 0;
    float sampleOffset = 0;
    float radius = 0;
    Vec2 center;
    bool trackTarget = false;
    Ptr<Transform> newTarget;
  };

  Mix MixClips(const Playable& mixer) const {
    Mix mix;
    float heaviest = 0;
    for (const auto& clip : ClipsOf<RadialBlurBehaviour>(mixer)) {
      if (clip.weight > heaviest) {
        heaviest = clip.weight;
        mix.trackTarget = clip.data.trackTarget;
        // Resolved only while the blur has no target, so one that is set stays until Apply clears
        // it at a weight of 0.
        if (!_trackBinding->target) mix.newTarget = mixer.graph().Resolve(clip.data.target).As<Transform>();
      }
      if (!mix.trackTarget) mix.center += Vec2(clip.data.centerX, clip.data.centerY) * clip.weight;
      mix.sampleOffset += clip.data.sampleOffset * clip.weight;
      // A lone clip with a radius of 8 and a weight of 0.25 gives 2.
      mix.radius += clip.data.radius * clip.weight;
      mix.weight += clip.weight;
    }
    return mix;
  }

  static void Apply(const Mix& mix, RadialBlur& blur) {
    if (mix.weight <= 0) {
      blur.SetEnabled(false);
      // Without this, the next clip that tracks would keep the old target instead of resolving its
      // own.
      blur.target = nullptr;
      return;
    }
    blur.sampleOffset = mix.sampleOffset;
    blur.radius = mix.radius;
    blur.trackTarget = mix.trackTarget;
    if (mix.trackTarget && mix.newTarget) {
      blur.target = mix.newTarget;
    } else {
      blur.centerX = mix.center.x;
      blur.centerY = mix.center.y;
    }
    blur.SetEnabled(true);
  }

  Handle<RadialBlur> _trackBinding;
};

class PostProcessMixerBehaviour final : public PlayableBehaviour {
 public:
  void ProcessFrame(Playable& mixer, Ptr<Object> binding) override {
    for (const auto& clip : ClipsOf<PostProcessBehaviour>(mixer)) {
      // The curve runs over the clip's whole length from 0 to 1: 1.5 seconds into a clip of 3, it
      // is read at 0.5.
      if (clip.weight != 0) clip.data.ChangeWeight(static_cast<float>(clip.time / clip.duration));
    }
  }
};

}  // namespace

Curve CameraShakeBehaviour::DefaultCurve() {
  // Pairs of time and value: swings to alternate sides that shrink from 0.4 to -0.12, starting and
  // ending at rest.
  return {{{0, 0}, {0.13f, 0.4f}, {0.33f, -0.33f}, {0.5f, 0.17f}, {0.71f, -0.12f}, {1, 0}}};
}

void CameraShakeBehaviour::OnPlay(Playable& playable) {
  const Ptr<Camera> camera = Camera::Main();
  if (!camera) return;
  SceneObject& object = camera->object();
  CameraShakeBase& camShake = object.GetComponent<RigBrain>() ? object.GetOrAddComponent<CameraRigShake>()
                                                              : object.GetOrAddComponent<CameraShakeBase>();
  // Asked before the priority is overwritten; a refusal leaves the shake component's state as it
  // was.
  if (!camShake.CanStartShake(piority)) return;
  camShake.currentPiority = piority;
  camShake.StartShake(curve, directionStrength, rotationCurve, rotationStrengh, 1,
                      static_cast<float>(playable.duration));
}

double CameraShakeClip::defaultDuration() const {
  // The last key's time is the curve's length, so a curve that ends at 1 gives a clip of 1 second.
  // The check is needed because back() is undefined on an empty list.
  return template_.curve.keys.empty() ? 0 : template_.curve.keys.back().time;
}

std::unique_ptr<PlayableBehaviour> CameraShakeTrack::CreateMixer() const {
  return std::make_unique<CameraShakeMixerBehaviour>();
}

// The mixer casts its binding to this same type, so the two have to change together.
std::optional<ObjectType> CameraShakeTrack::bindingType() const { return ObjectType::Of<Transform>(); }

std::unique_ptr<PlayableBehaviour> RadialBlurTrack::CreateMixer() const {
  return std::make_unique<RadialBlurMixerBehaviour>();
}

std::optional<ObjectType> RadialBlurTrack::bindingType() const { return ObjectType::Of<RadialBlur>(); }

void PostProcessBehaviour::OnPlay(Playable& playable) {
  // Without a profile there is no volume, and ChangeWeight then does nothing.
  if (profile) QuickVolume();
}

void PostProcessBehaviour::OnPause(Playable& playable) {
  // Destroys the whole holder object, which QuickVolume made only to carry the volume.
  if (volume) DestroyImmediate(volume->object());
}

void PostProcessBehaviour::QuickVolume() {
  // Keeps a repeated OnPlay from making a second volume.
  if (volume) return;
  SceneObject& holder = SceneObject::Create("PostProcessBehaviourVolume [Profile " + profile->name() + "]");
  holder.layer = layer;
  holder.hideFlags = kNotSaved | kNotEditable;
  volume = holder.AddComponent<PostProcessVolume>();
  // No effect shows until the mixer first calls ChangeWeight.
  volume->weight = 0;
  volume->priority = 1;
  volume->isGlobal = true;
  volume->profile = profile;
}

void PostProcessBehaviour::ChangeWeight(float time) {
  if (volume) volume->weight = weightCurve.Evaluate(time);
}

std::unique_ptr<PlayableBehaviour> PostProcessTrack::CreateMixer() const {
  return std::make_unique<PostProcessMixerBehaviour>();
}

}  // namespace Brask
