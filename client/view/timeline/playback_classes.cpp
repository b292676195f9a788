/*
 * Publishes the playback components to Lua, under the names given as strings; scripts depend on
 * their exact spelling, such as the capital L in the first prefix.
 */
#include "client/lua/binder.h"
#include "client/view/timeline/playback.h"
#include "client/view/view_classes.h"

namespace Brask {

void PublishTimelineControl(Lua::Binder& binder) {
  // ChangeAnimationTrack takes a scene object, ChangePlayableTrack any engine object; both end in
  // the same binding.
  binder.Class<TimelineOperator, Engine::Component>("TimeLineOperator.TimelineOperator")
      .Method("Init", &TimelineOperator::Init)
      .Method("Play", &TimelineOperator::Play)
      .Method("Stop", &TimelineOperator::Stop)
      .Method("ChangeAnimationTrack", &TimelineOperator::ChangeAnimationTrack)
      .Method("ChangePlayableTrack", &TimelineOperator::ChangePlayableTrack)
      .Method("ChangeControlTrack", &TimelineOperator::ChangeControlTrack);
  // A script's UpdateDirectorFrame moves the director but not the component's own step count, so
  // the next automatic step goes on from that count.
  binder.Class<PlayableManualUpdate, Engine::Component>("PlayableManualUpdate")
      .Method("StartDirector", &PlayableManualUpdate::StartDirector)
      .Method("UpdateDirectorFrame", &PlayableManualUpdate::UpdateDirectorFrame);
  binder.Class<PlayMovieHandle, Engine::Component>("PlayMovieHandle.PlayMovieHandle")
      .Method("StartPlayVideo", &PlayMovieHandle::StartPlayVideo)
      .Method("Started", &PlayMovieHandle::Started)
      .Method("Stop", &PlayMovieHandle::Stop);
}

}  // namespace Brask
