// State-driven animation and the simple clip player. Both keep time; there are no poses to move.
#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/component.h"

namespace Brask::Engine {

// The number by which a state or a parameter goes.
int32_t NameHash(std::string_view name);

class AnimationClip final : public Object {
 public:
  AnimationClip(std::string name, float length, bool loop = false) : length(length), loop(loop) {
    SetName(std::move(name));
  }

  float length;  // Seconds.
  bool loop;
};

class AnimatorController final : public Object {
 public:
  // A state is named after its clip. The first is the default state of every layer.
  std::vector<Handle<AnimationClip>> clips;
  std::vector<std::string> parameters;
  int32_t layerCount = 1;
};

// A component beside an animator that is called in every frame, once the animator has advanced.
class RootMotionReceiver {
 public:
  virtual void OnRootMotion() = 0;

 protected:
  ~RootMotionReceiver() = default;
};

enum class AnimatorCulling { AlwaysAnimate, CullCompletely };

class Animator : public Component {
 public:
  struct StateInfo {
    int32_t hash = 0;
    float length = 0;
    float time = 0;  // Seconds since the state began; it runs on past the length.

    float normalizedTime() const { return length > 0 ? time / length : 0; }
  };

  struct CrossFadeRecord {
    int32_t hash = 0;
    float duration = 0;
    float startFraction = 0;  // How much of the fade counts as done already.
  };

  // All zero without a controller or for a layer that does not exist.
  StateInfo CurrentState(int32_t layer) const;
  // An unknown state logs a warning and changes nothing. Layer -1 is the first.
  void Play(int32_t stateHash, int32_t layer = -1, float normalizedTime = 0);
  void PlayInFixedTime(int32_t stateHash, int32_t layer, float seconds);
  // Switches at once, and records the fade.
  void CrossFadeInFixedTime(int32_t stateHash, float duration, int32_t layer, float offsetSeconds,
                            float startFraction = 0);
  const CrossFadeRecord& lastCrossFade() const { return lastCrossFade_; }
  // By hand, as the frame does; the time is scaled by the speed.
  void Advance(float seconds);

  bool HasParameter(std::string_view name) const;
  float GetFloat(int32_t hash) const;
  void SetFloat(int32_t hash, float value) { floats_[hash] = value; }
  bool IsTriggerSet(int32_t hash) const { return triggers_.contains(hash); }
  void SetTrigger(int32_t hash) { triggers_.insert(hash); }
  void ResetTrigger(int32_t hash) { triggers_.erase(hash); }

  Handle<AnimatorController> controller;
  float speed = 1;
  AnimatorCulling culling = AnimatorCulling::AlwaysAnimate;

 protected:
  void OnPhase(Phase phase) override;

 private:
  Ptr<AnimationClip> FindState(int32_t hash) const;

  Transient<std::map<int32_t, StateInfo>> states_;
  std::map<int32_t, float> floats_;
  std::set<int32_t> triggers_;
  CrossFadeRecord lastCrossFade_;
};

// Plays one of its named clips at a time.
class ClipPlayer : public Component {
 public:
  struct ClipState {
    Handle<AnimationClip> clip;
    float time = 0;

    void SetNormalizedTime(float fraction) { time = fraction * clip->length; }
  };

  // The clip and the time at which the object is posed.
  struct Pose {
    std::string name;
    float time = 0;

    bool operator==(const Pose&) const = default;
  };

  void AddClip(AnimationClip& clip, const std::string& name) { states_[name] = {clip}; }
  Ptr<ClipState> FindState(const std::string& name);
  // From the state's present time. False for an unknown name.
  bool Play(const std::string& name);
  // Also rewinds the clip that was playing.
  void Stop();
  bool isPlaying() const { return !playing_.empty(); }
  // Poses the object at the playing clip's time.
  void Sample();
  const Pose& pose() const { return pose_; }

  std::string defaultClip;
  bool playAutomatically = true;

 protected:
  void OnStart() override;
  void OnPhase(Phase phase) override;

 private:
  std::map<std::string, ClipState> states_;
  Transient<std::string> playing_;
  Pose pose_;
};

}  // namespace Brask::Engine
