/*
 * Evaluates trees of nodes in three steps: times advance from the top nodes down to their inputs,
 * the prepare callback may then adjust weights and times, and each output's source is processed
 * along inputs with a weight above 0. Behaviours hear of playing and pausing only when a node's
 * state changes. Loops that reach behaviours run over copies of the lists, because a callback may
 * change the graph. A graph that was started with Play is also evaluated by a service in each
 * Animation phase.
 */
#include "platform/timeline/playable.h"

#include "core/base/error.h"
#include "core/containers/list.h"
#include "platform/scene/runtime.h"
#include "platform/system/clock.h"

namespace Brask::Engine {
namespace {

struct PlayingGraphs : Service {
  std::vector<Handle<PlayableGraph>> graphs;

  void Run(Phase phase) override {
    if (phase != Phase::Animation) return;
    for (const Handle<PlayableGraph>& graph : std::vector(graphs)) {
      if (graph && graph->playing()) graph->Evaluate(Time().deltaTime());
    }
    // Stopping only clears a flag, so stopped and destroyed graphs leave the list here, after the
    // loop.
    std::erase_if(graphs, [](const auto& graph) { return !graph || !graph->playing(); });
  }
};

}  // namespace

Playable::Playable(PlayableGraph& graph, std::unique_ptr<PlayableBehaviour> behaviour)
    : graph_(graph), behaviour_(behaviour ? std::move(behaviour) : std::make_unique<PlayableBehaviour>()) {}

int32_t Playable::AddInput(Playable& source, float weight) {
  if (source.consumer_ || source.graph_ != graph_) throw ArgumentError("The playable is already in use");
  // Walks from this node up to the top. Finding the source there would mean a loop, in which
  // Advance and Process would recurse without end.
  for (Ptr<Playable> node = this; node; node = node->consumer_) {
    if (node == &source) throw ArgumentError("A playable cannot feed itself");
  }
  source.consumer_ = *this;
  inputs_.push_back({source, weight});
  return Count(inputs_) - 1;
}

void Playable::DisconnectInput(int32_t port) {
  // Empties the slot but keeps it, so the other ports keep their numbers.
  const Handle<Playable> source = std::exchange(At(inputs_, port), {}).source;
  if (!source) return;
  source->consumer_ = nullptr;
  // Process no longer reaches the source from here, so it would never be told to pause.
  source->Pause();
}

void Playable::Advance(double seconds) {
  time += seconds * speed;
  for (const Input& input : inputs_) {
    // Speeds multiply down the tree: one second moves a node of speed 2 by 2, and its input of
    // speed 0.5 by 1.
    if (input.source) input.source->Advance(seconds * speed);
  }
}

// Those that stop come first, so that a clip has cleaned up before the next one starts.
void Playable::Process(Ptr<Object> binding) {
  if (!std::exchange(playing_, true)) Guarded([this] { behaviour_->OnPlay(*this); });
  for (const Input& input : std::vector(inputs_)) {
    if (input.source && input.weight <= 0) input.source->Pause();
  }
  for (const Input& input : std::vector(inputs_)) {
    if (input.source && input.weight > 0) input.source->Process(binding);
  }
  // OnPlay or an input's behaviour may have destroyed this node in the meantime.
  if (!destroyed()) Guarded([&] { behaviour_->ProcessFrame(*this, binding); });
}

void Playable::Pause() {
  if (!std::exchange(playing_, false)) return;
  for (const Input& input : std::vector(inputs_)) {
    if (input.source) input.source->Pause();
  }
  Guarded([this] { behaviour_->OnPause(*this); });
}

void Playable::TearDown() {
  Pause();
  Guarded([this] { behaviour_->OnDestroy(*this); });
}

Playable& PlayableGraph::AddPlayable(std::unique_ptr<PlayableBehaviour> behaviour) {
  // Drops the handles of destroyed nodes. The others keep their order, on which root() relies to
  // find the oldest.
  std::erase(playables_, nullptr);
  return *playables_.emplace_back(Create<Playable>(*this, std::move(behaviour)));
}

PlayableOutput& PlayableGraph::AddOutput(std::string name, Handle<Playable> source) {
  std::erase(outputs_, nullptr);
  PlayableOutput& output = *outputs_.emplace_back(Create<PlayableOutput>());
  output.SetName(std::move(name));
  output.source = std::move(source);
  return output;
}

Ptr<Playable> PlayableGraph::root() const {
  for (const Handle<Playable>& playable : playables_) {
    if (playable && !playable->consumer()) return playable;
  }
  return nullptr;
}

Handle<Object> PlayableGraph::Resolve(const ExposedReference& reference) const {
  const auto found = references.find(reference.name);
  // The default serves an empty or unknown name. A name that is listed with a null object gives
  // null, not the default.
  return reference.name.empty() || found == references.end() ? reference.defaultValue : found->second;
}

void PlayableGraph::Play() {
  playing_ = true;
  auto& graphs = State<PlayingGraphs>().graphs;
  if (!Contains(graphs, this)) graphs.emplace_back(*this);
}

void PlayableGraph::Stop() {
  playing_ = false;
  // Tracks evaluation rather than playing, so a graph that was only evaluated by hand is wound
  // down too, and a second Stop does nothing.
  if (!std::exchange(evaluated_, false)) return;
  for (const Handle<Playable>& playable : std::vector(playables_)) {
    if (playable) playable->Pause();
  }
  // A second loop, so that every node has paused before the first one hears that the graph
  // stopped.
  for (const Handle<Playable>& playable : std::vector(playables_)) {
    if (playable) Guarded([&] { playable->behaviour_->OnGraphStop(*playable); });
  }
}

void PlayableGraph::Evaluate(double seconds) {
  evaluated_ = true;
  for (const Handle<Playable>& playable : playables_) {
    // Advance reaches the inputs itself; calling it on them here as well would move them twice.
    if (playable && !playable->consumer()) playable->Advance(seconds);
  }
  if (prepare) prepare();
  for (const Handle<PlayableOutput>& output : std::vector(outputs_)) {
    if (output && output->source) output->source->Process(output->binding);
  }
}

void PlayableGraph::TearDown() {
  // Comes first, while the nodes still exist to receive OnPause and OnGraphStop.
  Stop();
  for (const Handle<Playable>& playable : std::vector(playables_)) {
    if (playable) DestroyImmediate(*playable);
  }
  for (const Handle<PlayableOutput>& output : outputs_) {
    if (output) DestroyImmediate(*output);
  }
}

}  // namespace Brask::Engine
