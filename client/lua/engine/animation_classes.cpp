/*
 * Makes the engine's animation, particle, video, tween, timeline and camera rig classes usable
 * from Lua, under paths such as Engine.Animator. PublishAnimation is the way in: it hands one
 * Binder to the two local functions, then publishes the rig classes itself. Nothing is kept here;
 * later script calls reach the engine through the member pointers and lambdas bound now. A base
 * class is published ahead of the classes here that derive from it.
 */
#include "client/lua/binder.h"
#include "client/lua/engine/engine_classes.h"
#include "platform/animation/animator.h"
#include "platform/animation/camera_rig.h"
#include "platform/animation/particle_system.h"
#include "platform/animation/tween.h"
#include "platform/animation/video_player.h"
#include "platform/timeline/director.h"

namespace Brask::Lua {
namespace {

using namespace Engine;

void PublishPlayers(Binder& binder) {
  // Create gives a reference, so the lambda returns its address. A plain return would deduce a
  // value type and copy the object instead of handing the script the one just created.
  binder.Class<AnimationClip, Object>("Engine.AnimationClip")
      .Constructor([](std::string name, float length) { return &Create<AnimationClip>(std::move(name), length); })
      .Field("length", &AnimationClip::length);
  binder.Class<AnimatorController, Object>("Engine.AnimatorController")
      .Constructor([] { return &Create<AnimatorController>(); })
      .Field("clips", &AnimatorController::clips)
      .Field("parameters", &AnimatorController::parameters);
  // The engine side works on hashes, so the lambdas run NameHash on the script's string at the
  // call. IsInState compares hashes too, and looks at CurrentState(0) alone: a state that is
  // current under another index gives false.
  binder.Class<Animator, Component>("Engine.Animator")
      .Static("NameHash", &NameHash)
      .Field("controller", &Animator::controller)
      .Field("speed", &Animator::speed)
      .Method("Play", [](Animator& animator, std::string_view state) { animator.Play(NameHash(state)); })
      .Method("IsInState", [](const Animator& animator,
                              std::string_view state) { return animator.CurrentState(0).hash == NameHash(state); })
      .Method("SetFloat",
              [](Animator& animator, std::string_view name, float value) { animator.SetFloat(NameHash(name), value); })
      .Method("SetTrigger", [](Animator& animator, std::string_view name) { animator.SetTrigger(NameHash(name)); });
  binder.Class<ClipPlayer, Component>("Engine.ClipPlayer")
      .Property("isPlaying", &ClipPlayer::isPlaying)
      .Method("AddClip", &ClipPlayer::AddClip)
      .Method("Play", &ClipPlayer::Play)
      .Method("Stop", &ClipPlayer::Stop);
  // The lambdas fix the script signature of Play and Stop at no arguments. A bare member pointer
  // would not do the same if the functions had default arguments, as those are not part of a
  // function's type.
  binder.Class<ParticleSystem, Component>("Engine.ParticleSystem")
      .Field("loop", &ParticleSystem::loop)
      .Field("duration", &ParticleSystem::duration)
      .Property("isPlaying", &ParticleSystem::isPlaying)
      .Method("Play", [](ParticleSystem& system) { system.Play(); })
      .Method("Stop", [](ParticleSystem& system) { system.Stop(); });
  binder.Class<VideoPlayer, Component>("Engine.VideoPlayer")
      .Field("url", &VideoPlayer::url)
      .Event("started", &VideoPlayer::started)
      .Method("Play", &VideoPlayer::Play)
      .Method("Stop", &VideoPlayer::Stop);
  // Published without a base and without a constructor. KillAll sits on the class table and needs
  // no instance, while Kill and OnComplete are called on one tween.
  binder.Class<Tween>("Engine.Tween")
      .Static("KillAll", &Tween::KillAll)
      .Property("running", &Tween::running)
      .Method("OnComplete", &Tween::OnComplete)
      .Method("Kill", &Tween::Kill);
}

void PublishTimelines(Binder& binder) {
  // AddPlayable also passes on an address, so that scripts change the graph's own playable and not
  // a copy. The root has a getter alone.
  binder.Class<PlayableGraph, Object>("Engine.PlayableGraph")
      .Constructor([] { return &Create<PlayableGraph>(); })
      .Property("root", &PlayableGraph::root)
      .Method("AddPlayable", [](PlayableGraph& graph) { return &graph.AddPlayable(); })
      .Method("AddOutput", &PlayableGraph::AddOutput)
      .Method("Play", &PlayableGraph::Play)
      .Method("Stop", &PlayableGraph::Stop)
      .Method("Evaluate", &PlayableGraph::Evaluate);
  binder.Class<Playable, Object>("Engine.Playable").Field("time", &Playable::time).Field("speed", &Playable::speed);
  binder.Class<PlayableOutput, Object>("Engine.PlayableOutput").Field("binding", &PlayableOutput::binding);

  binder.Class<Timeline, Object>("Engine.Timeline").Property("duration", &Timeline::duration);
  // The classes without members still matter. A script can name them as types by their tables, and
  // ClassOf settles on the most derived published class, so an unpublished ControlTrack would pass
  // for a plain Track.
  binder.Class<Track, Object>("Engine.Track");
  binder.Class<ControlTrack, Track>("Engine.ControlTrack");
  binder.Class<ClipAsset, Object>("Engine.ClipAsset");
  binder.Class<ControlClip, ClipAsset>("Engine.ControlClip");
  binder.Class<TimelineClip>("Engine.TimelineClip")
      .Field("asset", &TimelineClip::asset)
      .Field("start", &TimelineClip::start)
      .Field("duration", &TimelineClip::duration);
  // Writing time goes through SetTime. There is no setter for playing: scripts change it with
  // Play, Pause, Resume and Stop.
  binder.Class<Director, Component>("Engine.Director")
      .Field("timeline", &Director::timeline)
      .Property("time", &Director::time, &Director::SetTime)
      .Property("playing", &Director::playing)
      .Property("graph", &Director::graph)
      .Method("Play", &Director::Play)
      .Method("Pause", &Director::Pause)
      .Method("Resume", &Director::Resume)
      .Method("Stop", &Director::Stop)
      .Method("Evaluate", &Director::Evaluate)
      .Method("SetBinding", &Director::SetBinding);
}

}  // namespace

// PublishEngine calls this after PublishScene, which publishes the Object and Component bases that
// the classes here name.
void PublishAnimation(Binder& binder) {
  PublishPlayers(binder);
  PublishTimelines(binder);
  binder.Class<VirtualCamera, Component>("Engine.VirtualCamera").Field("priority", &VirtualCamera::priority);
  binder.Class<FreeLookCamera, VirtualCamera>("Engine.FreeLookCamera");
  binder.Class<RigBrain, Component>("Engine.RigBrain").Property("activeCamera", &RigBrain::activeCamera);
}

}  // namespace Brask::Lua
