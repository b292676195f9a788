// Playable graphs: trees of timed nodes whose weighted inputs are evaluated into outputs.
#pragma once

#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/object.h"

namespace Brask::Engine {

class Playable;
class PlayableGraph;

// A reference from an asset to a scene object: a name that the graph resolves, or else the object itself.
struct ExposedReference {
  std::string name;
  Handle<Object> defaultValue;
};

// What a node does. A node plays while its graph evaluates it with a weight above 0.
class PlayableBehaviour {
 public:
  virtual ~PlayableBehaviour() = default;

  virtual void OnPlay(Playable& playable) {}
  // After its inputs, with the object bound to the output that it feeds.
  virtual void ProcessFrame(Playable& playable, Ptr<Object> binding) {}
  virtual void OnPause(Playable& playable) {}
  virtual void OnGraphStop(Playable& playable) {}
  virtual void OnDestroy(Playable& playable) {}
};

class Playable final : public Object {
 public:
  struct Input {
    Handle<Playable> source;
    float weight = 0;
  };

  Playable(PlayableGraph& graph, std::unique_ptr<PlayableBehaviour> behaviour);

  PlayableGraph& graph() const { return *graph_; }
  template <class T>
  Ptr<T> behaviour() const {
    return dynamic_cast<T*>(behaviour_.get());
  }

  template <class T>
  Shared<T> SharedBehaviour() const {
    return std::dynamic_pointer_cast<T>(behaviour_);
  }

  const std::vector<Input>& inputs() const { return inputs_; }
  // The node that this one is an input of.
  const Handle<Playable>& consumer() const { return consumer_; }
  // Gives the port. A node feeds one other; anything else raises an ArgumentError.
  int32_t AddInput(Playable& source, float weight);
  void SetInputWeight(int32_t port, float weight) { At(inputs_, port).weight = weight; }
  // The port stays, empty.
  void DisconnectInput(int32_t port);

  double time = 0;  // Local seconds.
  double duration = std::numeric_limits<double>::infinity();
  double speed = 1;

 private:
  friend class PlayableGraph;

  void Advance(double seconds);
  void Process(Ptr<Object> binding);
  void Pause();
  void TearDown() override;

  Handle<PlayableGraph> graph_;
  std::shared_ptr<PlayableBehaviour> behaviour_;
  std::vector<Input> inputs_;
  Handle<Playable> consumer_;
  bool playing_ = false;
};

class PlayableOutput final : public Object {
 public:
  Handle<Playable> source;
  Handle<Object> binding;
};

// Destroying it destroys its nodes and outputs.
class PlayableGraph final : public Object {
 public:
  Playable& AddPlayable(std::unique_ptr<PlayableBehaviour> behaviour = nullptr);
  PlayableOutput& AddOutput(std::string name, Handle<Playable> source = nullptr);
  // The oldest node that feeds no other.
  Ptr<Playable> root() const;
  Handle<Object> Resolve(const ExposedReference& reference) const;

  // While it plays, every frame evaluates it with the frame time.
  void Play();
  void Stop();
  bool playing() const { return playing_; }
  void Evaluate(double seconds);

  std::map<std::string, Handle<Object>> references;
  // Runs once the times have advanced and before the outputs are processed; a timeline sets its weights here.
  std::function<void()> prepare;

 private:
  void TearDown() override;

  std::vector<Handle<Playable>> playables_;
  std::vector<Handle<PlayableOutput>> outputs_;
  bool playing_ = false;
  bool evaluated_ = false;
};

}  // namespace Brask::Engine
