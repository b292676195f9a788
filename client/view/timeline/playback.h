// Components that play timelines and videos.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "platform/animation/video_player.h"
#include "platform/timeline/director.h"
#include "platform/ui/image.h"

namespace Brask {

// Plays the timeline of the director beside it, and binds scene objects to its tracks by their names.
class TimelineOperator : public Engine::Component {
 public:
  void Init();
  void Play();
  void Stop();
  void ChangeAnimationTrack(const std::string& trackName, Ptr<Engine::SceneObject> binder);
  void ChangePlayableTrack(const std::string& trackName, Ptr<Engine::Object> obj);
  // It changes the timeline asset itself. A clip that does not exist raises an IndexError.
  void ChangeControlTrack(const std::string& trackName, Ptr<Engine::SceneObject> binder, int32_t clipIndex);

 protected:
  void OnStart() override { Init(); }
  void OnDestroy() override;

 private:
  Ptr<Engine::Track> FindTrack(const std::string& trackName);

  bool m_Initted = false;
  Engine::Handle<Engine::Director> sequenceDirector;
  std::map<std::string, Engine::Handle<Engine::Track>> bindingDict;  // The first track of each name.
};

// Drives the director beside it in whole steps of a fixed rate, so that no step of the timeline is skipped.
class PlayableManualUpdate : public Engine::Component {
 public:
  void StartDirector();
  void UpdateDirectorFrame(int32_t step);

  int32_t frame = 30;  // Steps a second; read when the component is created.

 protected:
  void OnCreate() override;
  void OnEnable() override { StartDirector(); }
  void OnUpdate() override;

 private:
  Engine::Handle<Engine::Director> _director;
  float msOneFrame = 0;  // Seconds, despite the name.
  int32_t currentFrame = 0;
  float runningTime = 0;
};

// Shows a video in a raw image, with a waiting indicator until it starts.
class PlayMovieHandle : public Engine::Component {
 public:
  // Only sets the source; whether that starts it is up to the player.
  void StartPlayVideo(const std::optional<std::string>& path);
  void Started(const Engine::VideoPlayer& source);
  void Stop() { videoPlayer->Stop(); }

  Engine::Handle<Engine::VideoPlayer> videoPlayer;
  Engine::Handle<Engine::SceneObject> ImgPreoView;
  Engine::Handle<Engine::SceneObject> Obj_waiting;
  Engine::Handle<Engine::RawImage> rawImage;
};

}  // namespace Brask
