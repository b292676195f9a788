/*
 * Keeps clocks for a layered animator and for a player of single clips, both moved on in the
 * Animation phase. Animator requests name a state by hash and end in PlayInFixedTime, which
 * overwrites the layer's entry in states_; CurrentState reads that entry, and Advance stores it
 * back with its time moved on. The clip player keeps a clock in each named clip and copies the
 * playing one into pose_ when it samples.
 */
#include "platform/animation/animator.h"

#include <algorithm>
#include <cmath>

#include "core/containers/list.h"
#include "platform/scene/scene_object.h"
#include "platform/system/clock.h"
#include "platform/system/log.h"

namespace Brask::Engine {

// FNV-1a.
int32_t NameHash(std::string_view name) {
  uint32_t hash = 2166136261;
  // The loop reads unsigned char so that bytes above 127 are not sign-extended, and the product
  // relies on unsigned wrap-around.
  for (const unsigned char byte : name) hash = (hash ^ byte) * 16777619;
  return static_cast<int32_t>(hash);
}

Animator::StateInfo Animator::CurrentState(int32_t layer) const {
  if (!controller || controller->clips.empty() || layer < 0 || layer >= controller->layerCount) return {};
  // A layer that was never played or advanced has no entry yet and reports the first clip at time
  // 0.
  if (const auto played = states_.find(layer); played != states_.end()) return played->second;
  const AnimationClip& first = *controller->clips.front();
  return {NameHash(first.name()), first.length};
}

void Animator::Play(int32_t stateHash, int32_t layer, float normalizedTime) {
  const auto clip = FindState(stateHash);
  // Halfway through a 2-second clip becomes 1 second. An unknown state passes 0 and leaves the
  // warning to PlayInFixedTime.
  PlayInFixedTime(stateHash, layer, clip ? normalizedTime * clip->length : 0);
}

void Animator::PlayInFixedTime(int32_t stateHash, int32_t layer, float seconds) {
  const auto clip = FindState(stateHash);
  if (!clip) return LogWarning("The animator of " + name() + " has no such state");
  states_[std::max(layer, 0)] = {stateHash, clip->length, seconds};
}

void Animator::CrossFadeInFixedTime(int32_t stateHash, float duration, int32_t layer, float offsetSeconds,
                                    float startFraction) {
  lastCrossFade_ = {stateHash, duration, startFraction};
  PlayInFixedTime(stateHash, layer, offsetSeconds);
}

void Animator::Advance(float seconds) {
  for (int32_t layer = 0; controller && layer < controller->layerCount; ++layer) {
    StateInfo state = CurrentState(layer);
    state.time += seconds * speed;
    states_[layer] = state;
  }
}

bool Animator::HasParameter(std::string_view name) const {
  return controller && Contains(controller->parameters, name);
}

float Animator::GetFloat(int32_t hash) const { return floats_.contains(hash) ? floats_.at(hash) : 0; }

void Animator::OnPhase(Phase phase) {
  if (phase != Phase::Animation) return;
  Advance(Time().deltaTime());
  // Loops over a copy, so a receiver that adds or removes components does not disturb the
  // iteration.
  for (Component* component : std::vector(object().components())) {
    auto* receiver = dynamic_cast<RootMotionReceiver*>(component);
    if (receiver && component->activeAndEnabled()) receiver->OnRootMotion();
  }
}

Ptr<AnimationClip> Animator::FindState(int32_t hash) const {
  if (!controller) return nullptr;
  for (const Handle<AnimationClip>& clip : controller->clips) {
    if (clip && NameHash(clip->name()) == hash) return clip;
  }
  return nullptr;
}

Ptr<ClipPlayer::ClipState> ClipPlayer::FindState(const std::string& name) {
  const auto found = states_.find(name);
  return found == states_.end() ? nullptr : &found->second;
}

bool ClipPlayer::Play(const std::string& name) {
  if (!FindState(name)) return false;
  // Switching clips rewinds the old one, while playing the current name again keeps its time.
  if (name != playing_) Stop();
  playing_ = name;
  return true;
}

void ClipPlayer::Stop() {
  if (const auto state = FindState(playing_)) state->time = 0;
  playing_.clear();
}

void ClipPlayer::Sample() {
  if (const auto state = FindState(playing_)) pose_ = {playing_, state->time};
}

void ClipPlayer::OnStart() {
  if (playAutomatically && !isPlaying()) Play(defaultClip);
}

void ClipPlayer::OnPhase(Phase phase) {
  const auto state = phase == Phase::Animation ? FindState(playing_) : nullptr;
  if (!state || !state->clip) return;
  const AnimationClip& clip = *state->clip;
  state->time += Time().deltaTime();
  // A looping clip of zero length counts as non-looping, since fmod by zero gives no number.
  const bool loops = clip.loop && clip.length > 0;
  const bool ended = !loops && state->time >= clip.length;
  state->time = loops ? std::fmod(state->time, clip.length) : std::min(state->time, clip.length);
  // Sampling must come before Stop, which rewinds the clock: a finished clip leaves the pose at
  // its end, not at its start.
  Sample();
  if (ended) Stop();
}

}  // namespace Brask::Engine
