/*
 * Plays a timeline by building a graph from it and evaluating that graph in the Animation phase.
 * Each evaluation advances the root's time and then calls back into Prepare, which derives every
 * clip's weight and local time from it before the outputs are processed. The graph's own Play is
 * not called, as the graph would then advance twice a frame.
 */
#include "platform/timeline/director.h"

#include <algorithm>

#include "platform/system/clock.h"

namespace Brask::Engine {

void Director::Play() {
  BuildGraph();
  Resume();
}

void Director::Stop() {
  playing_ = false;
  startTime_ = 0;
  if (graph_) DestroyImmediate(*graph_);
}

double Director::time() const { return graph_ ? graph_->root()->time : startTime_; }

// A time set without a graph waits in startTime_, and BuildGraph gives it to the new root.
void Director::SetTime(double seconds) { (graph_ ? graph_->root()->time : startTime_) = seconds; }

void Director::Evaluate() {
  BuildGraph();
  if (graph_) graph_->Evaluate(0);
}

Handle<Object> Director::GetBinding(const Track& track) const {
  const auto found = bindings_.find(track.id());
  return found == bindings_.end() ? nullptr : found->second;
}

void Director::OnEnable() {
  if (playOnEnable) Play();
}

void Director::OnPhase(Phase phase) {
  if (phase != Phase::Animation || !playing_ || !graph_ || update == DirectorUpdate::Manual) return;
  graph_->Evaluate(Time().deltaTime());
  // Checked after evaluating, so markers at the very end are still reached before the graph goes.
  if (!timeline || time() >= timeline->duration()) Stop();
}

void Director::TearDown() {
  // The graph's prepare callback holds a plain pointer to this director, so the graph must not
  // outlive it.
  Stop();
  Component::TearDown();
}

void Director::BuildGraph() {
  if (graph_ || !timeline) return;
  graph_ = Create<PlayableGraph>();
  graph_->prepare = [this] { Prepare(); };
  Playable& root = graph_->AddPlayable();
  root.time = startTime_;
  root.duration = timeline->duration();
  // Lies before 0, so a marker at 0 is reached by the first evaluation. Starting at 3 also raises
  // the markers at 1 and 2.
  shownTime_ = -1;

  nodes_.clear();
  for (const Handle<Track>& track : timeline->tracks) {
    Playable& mixer = graph_->AddPlayable(track->CreateMixer());
    root.AddInput(mixer, 1);
    for (const TimelineClip& clip : track->clips) {
      Playable& node = graph_->AddPlayable(clip.asset->CreateBehaviour());
      node.duration = clip.duration;
      mixer.AddInput(node, 0);
    }
    nodes_.push_back({track, mixer, graph_->AddOutput(track->name(), mixer)});
  }
}

void Director::Prepare() {
  const double now = time();
  graph_->references = references;
  for (const auto& [track, mixer, output] : nodes_) {
    output->binding = GetBinding(*track);
    // Ports follow the order of the clips. The smaller count is used because clips may have been
    // added or removed since the graph was built.
    for (int32_t port = 0; port < std::min(Count(track->clips), Count(mixer->inputs())); ++port) {
      const TimelineClip& clip = track->clips[port];
      mixer->SetInputWeight(port, clip.WeightAt(now));
      // A clip with start 2 and duration 3 is at 2 when the time is 4, and stays at 3 when it is
      // 6.
      mixer->inputs()[port].source->time = std::clamp(now - clip.start, 0.0, std::max(clip.duration, 0.0));
    }
  }

  const double before = std::exchange(shownTime_, now);
  // Takes markers after the last shown time up to and including the present one. Going back raises
  // none, but those passed again later are raised again.
  for (const Marker& marker : std::vector(timeline->markers)) {
    if (before < marker.time && marker.time <= now) markerReached.Invoke(marker);
  }
}

}  // namespace Brask::Engine
