// The component that plays a timeline.
#pragma once

#include <map>
#include <string>

#include "platform/scene/event.h"
#include "platform/timeline/timeline.h"

namespace Brask::Engine {

enum class DirectorUpdate { GameTime, Manual };

// Its graph has a root that keeps the time, a mixer under it for each track, and a node under that for each clip.
// The graph exists from Play or Evaluate until the director stops, as it does at the timeline's end in game time.
class Director : public Component {
 public:
  void Play();
  void Pause() { playing_ = false; }
  void Resume() { playing_ = graph_.get() != nullptr; }
  void Stop();
  bool playing() const { return playing_; }
  Ptr<PlayableGraph> graph() const { return graph_.get(); }

  double time() const;
  void SetTime(double seconds);
  // Shows the present time at once.
  void Evaluate();

  Handle<Object> GetBinding(const Track& track) const;
  void SetBinding(const Track& track, Handle<Object> object) { bindings_[track.id()] = std::move(object); }

  Handle<Timeline> timeline;
  std::map<std::string, Handle<Object>> references;  // What exposed names stand for.
  DirectorUpdate update = DirectorUpdate::GameTime;
  bool playOnEnable = false;
  Event<const Marker&> markerReached;

 protected:
  void OnEnable() override;
  void OnDisable() override { Stop(); }
  void OnPhase(Phase phase) override;
  void TearDown() override;

 private:
  struct TrackNodes {
    Handle<Track> track;
    Handle<Playable> mixer;
    Handle<PlayableOutput> output;
  };

  void BuildGraph();
  void Prepare();

  std::map<int32_t, Handle<Object>> bindings_;  // By track id.
  Transient<Handle<PlayableGraph>> graph_;
  Transient<std::vector<TrackNodes>> nodes_;
  Transient<bool> playing_;
  double startTime_ = 0;  // The time while there is no graph.
  double shownTime_ = -1;
};

}  // namespace Brask::Engine
