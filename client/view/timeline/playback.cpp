/*
 * Three components around engine players. TimelineOperator collects the tracks of its director's
 * timeline by name, and the Change methods look a track up there before they rebind it or edit its
 * clip. PlayableManualUpdate takes over a director's clock: StartDirector resets the counters, and
 * OnUpdate turns elapsed time into numbered steps. PlayMovieHandle sets a video's source, then
 * waits for the player's started event to swap the waiting indicator for the picture.
 */
#include "client/view/timeline/playback.h"

#include "core/base/format.h"
#include "platform/system/clock.h"
#include "platform/system/log.h"

namespace Brask {

using namespace Engine;

// Run it again after the director gets another timeline, since the dictionary is a snapshot.
// Without a director it returns before m_Initted is set.
void TimelineOperator::Init() {
  bindingDict.clear();
  sequenceDirector = object().GetComponent<Director>();
  if (!sequenceDirector) return LogError("该物体上没有SequenceDirector组件");
  if (const auto& timeline = sequenceDirector->timeline) {
    for (const Handle<Track>& track : timeline->tracks) bindingDict.try_emplace(track->name(), track);
  }
  m_Initted = true;
}

void TimelineOperator::Play() {
  if (sequenceDirector) sequenceDirector->Play();
}

void TimelineOperator::Stop() {
  if (sequenceDirector) sequenceDirector->Stop();
}

Ptr<Track> TimelineOperator::FindTrack(const std::string& trackName) {
  // Lets a lookup work before OnStart has run.
  if (!m_Initted) Init();
  const auto found = bindingDict.find(trackName);
  return found == bindingDict.end() ? nullptr : found->second.ptr();
}

void TimelineOperator::ChangeAnimationTrack(const std::string& trackName, Ptr<SceneObject> binder) {
  ChangePlayableTrack(trackName, binder);
}

void TimelineOperator::ChangePlayableTrack(const std::string& trackName, Ptr<Object> obj) {
  const Ptr<Track> track = FindTrack(trackName);
  if (!track) return LogError(Format("没有找到名称为{0}的AnimationTrack数据", trackName));
  // The director needs no check here: the dictionary is filled only after Init has found one.
  sequenceDirector->SetBinding(*track, obj);
}

void TimelineOperator::ChangeControlTrack(const std::string& trackName, Ptr<SceneObject> binder, int32_t clipIndex) {
  const Ptr<Track> track = FindTrack(trackName);
  if (!track) return;
  if (!dynamic_cast<ControlTrack*>(track.get()))
    return LogError(Format("没有找到名称为{0}的ControlTrack数据", trackName));
  if (track->clips.empty()) return LogError(Format("名称为{0}的ControlTrack中没有clip信息", trackName));
  // This replaces the whole reference, not just its default value.
  At(track->clips, clipIndex).asset.As<ControlClip>()->source = {.defaultValue = binder};
}

void TimelineOperator::OnDestroy() {
  bindingDict.clear();
  sequenceDirector = nullptr;
}

void PlayableManualUpdate::OnCreate() {
  _director = object().GetComponent<Director>();
  msOneFrame = 1 / static_cast<float>(frame);
}

void PlayableManualUpdate::StartDirector() {
  currentFrame = 0;
  runningTime = 0;
  // Manual, so that the director moves only when a step evaluates it.
  _director->update = DirectorUpdate::Manual;
  _director->Play();
}

void PlayableManualUpdate::UpdateDirectorFrame(int32_t step) {
  // The time comes from the step's number, not from a running sum, so rounding errors do not pile
  // up: at 30 steps a second, step 15 is 0.5 s.
  _director->SetTime(msOneFrame * static_cast<float>(step));
  _director->Evaluate();
}

void PlayableManualUpdate::OnUpdate() {
  float remaining = Time().deltaTime();
  runningTime += remaining;
  // At 30 steps a second and 0.04 s a frame, the first frame is 1.2 steps in and runs steps 1 and
  // 2; the second, at 2.4, runs 3 and 4; the third, at 3.6, is behind step 4 and waits.
  if (runningTime / msOneFrame <= static_cast<float>(currentFrame)) return;
  do {
    UpdateDirectorFrame(++currentFrame);
    remaining -= msOneFrame;
  } while (remaining > 0);
}

void PlayMovieHandle::StartPlayVideo(const std::optional<std::string>& path) {
  // Without a path the screen stays as it was, with no waiting indicator.
  if (!path || path->empty()) return;
  Obj_waiting->SetActive(true);
  videoPlayer->url = *path;
  videoPlayer->started.Add(*this, [this](VideoPlayer& source) { Started(source); });
}

void PlayMovieHandle::Started(const VideoPlayer& source) {
  rawImage->SetTexture(source.texture);
  ImgPreoView->SetActive(false);
  Obj_waiting->SetActive(false);
}

}  // namespace Brask
