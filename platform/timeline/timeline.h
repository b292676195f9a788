// Timeline assets: tracks of clips, and markers.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/scene/object_type.h"
#include "platform/timeline/playable.h"

namespace Brask::Engine {

enum ClipCapabilities : int32_t { kNoCapabilities = 0, kExtrapolation = 2, kBlending = 16 };

// What a clip plays.
class ClipAsset : public Object {
 public:
  // A new behaviour for each clip of each run, usually the copy of a template.
  virtual std::unique_ptr<PlayableBehaviour> CreateBehaviour() const = 0;
  virtual double defaultDuration() const { return 5; }
  virtual int32_t capabilities() const { return kNoCapabilities; }
};

// Times are seconds.
struct TimelineClip {
  Handle<ClipAsset> asset;
  double start = 0;
  double duration = 0;
  double blendIn = 0;
  double blendOut = 0;

  // Linear in the blends, and 0 outside [start, start + duration).
  float WeightAt(double time) const;
};

// Its name is the name of its output.
class Track : public Object {
 public:
  // The node that has one input for each clip.
  virtual std::unique_ptr<PlayableBehaviour> CreateMixer() const { return nullptr; }
  // What is to be bound to it, if anything.
  virtual std::optional<ObjectType> bindingType() const { return std::nullopt; }

  TimelineClip& AddClip(ClipAsset& asset, double start) {
    return clips.emplace_back(TimelineClip{asset, start, asset.defaultDuration()});
  }

  std::vector<TimelineClip> clips;
};

// Activates its source object while it plays and keeps that object's particle systems at the clip's time. With a
// template, the source is a copy that lasts as long as the clip plays.
class ControlClip final : public ClipAsset {
 public:
  std::unique_ptr<PlayableBehaviour> CreateBehaviour() const override;

  ExposedReference source;
  Handle<SceneObject> templateObject;
};

class ControlTrack final : public Track {};

class ParticleSystem;

// Simulates a particle system up to its node's time, from the beginning when that time went back.
class ParticleControl final : public PlayableBehaviour {
 public:
  explicit ParticleControl(ParticleSystem& system);
  void ProcessFrame(Playable& playable, Ptr<Object> binding) override;

  double lastTime = -1;  // Negative restarts the system.

 private:
  Handle<ParticleSystem> system_;
};

struct Marker {
  std::string name;
  double time = 0;
};

class Timeline final : public Object {
 public:
  template <std::derived_from<Track> T>
  T& AddTrack(std::string name) {
    T& track = Create<T>();
    track.SetName(std::move(name));
    tracks.emplace_back(track);
    return track;
  }

  // To the end of the last clip, or to the last marker.
  double duration() const;

  std::vector<Handle<Track>> tracks;
  std::vector<Marker> markers;
};

}  // namespace Brask::Engine
