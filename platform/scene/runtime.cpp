/*
 * Owns the live objects and the engine-wide state, and drives both through the phases of each
 * frame. Step sets the clock, runs the phases, then carries out due destructions and frees the
 * memory of what died. Because nothing is freed between phases, the raw pointers in
 * createdComponents_ hold throughout a frame. Callbacks run under Guarded, so that one failure
 * does not stop the others.
 */
#include "platform/scene/runtime.h"

#include <algorithm>

#include "core/base/error.h"
#include "platform/scene/component.h"
#include "platform/scene/scene.h"
#include "platform/system/clock.h"
#include "platform/system/log.h"

namespace Brask::Engine {
namespace {

Runtime* current = nullptr;

}  // namespace

void Guarded(const std::function<void()>& callback) {
  try {
    callback();
  } catch (const std::exception& error) {
    LogException(error);
  } catch (...) {
    Log(LogLevel::Exception, "An exception of an unknown type");
  }
}

// A throwing constructor never reaches the destructor, so the engine already running stays
// current.
Runtime::Runtime() {
  if (current) throw StateError("An engine is already running");
  current = this;
}

// The order matters: teardown callbacks may still use State(), so objects go before the states,
// and current is cleared last, so that Current() works throughout.
Runtime::~Runtime() {
  Scenes().DestroyEverything();
  // Tearing an object down can make others.
  while (!objects_.empty()) DestroyImmediate(*objects_.rbegin()->second);
  FreeTheDead();
  // These are plain pointers into states_, so they go before the states do.
  services_.clear();
  // Each state is taken out of both containers before it is destroyed at the end of the pass. A
  // state that its destructor creates is appended and removed by a later pass.
  while (!states_.empty()) {
    const auto [type, state] = std::move(states_.back());
    states_.pop_back();
    stateByType_.erase(type);
  }
  objects_.clear();
  for (const auto& reset : resets_) reset();
  current = nullptr;
}

bool Runtime::Exists() { return current != nullptr; }

Runtime& Runtime::Current() {
  if (!current) throw StateError("No engine is running");
  return *current;
}

void Runtime::Step(float seconds) {
  Time().BeginFrame(seconds);
  RunPhase(Phase::Input);
  RunFixedSteps();
  for (const Phase phase :
       {Phase::Update, Phase::Completions, Phase::Tweens, Phase::Animation, Phase::Scrolling, Phase::LateUpdate,
        Phase::CameraRig, Phase::Layout, Phase::Canvas, Phase::Render, Phase::Overlay, Phase::FrameEnd}) {
    RunPhase(phase);
  }
  RunDestructions();
  FreeTheDead();
}

void Runtime::NotifyPause(bool paused) {
  ForEachRunning([paused](Component& component) { component.OnApplicationPause(paused); });
}

void Runtime::NotifyFocus(bool focused) {
  ForEachRunning([focused](Component& component) { component.OnApplicationFocus(focused); });
}

void Runtime::NotifyQuit() {
  ForEachRunning([](Component& component) { component.OnApplicationQuit(); });
}

void Runtime::AtTearDown(std::function<void()> reset) { resets_.push_back(std::move(reset)); }

void Runtime::ForEachRunning(const std::function<void(Component&)>& visit) {
  // The index survives growth of the vector during a visit, and the fixed count leaves components
  // created meanwhile for the next call. Those torn down meanwhile are still in memory, but
  // running_ is false.
  for (size_t i = 0, count = createdComponents_.size(); i < count; ++i) {
    Component& component = *createdComponents_[i];
    if (component.running_) Guarded([&] { visit(component); });
  }
}

void Runtime::RunFixedSteps() {
  while (Time().BeginFixedStep()) {
    RunPhase(Phase::FixedUpdate);
    RunPhase(Phase::Physics);
  }
}

// A component created in OnUpdate is not started in that pass; RunStarts calls its OnStart before
// LateUpdate, so OnLateUpdate can be its first update.
void Runtime::RunPhase(Phase phase) {
  if (phase == Phase::FixedUpdate || phase == Phase::Update || phase == Phase::LateUpdate) RunStarts();
  // The size is read anew each time, so a service first used by another one still runs in this
  // phase.
  for (size_t i = 0; i < services_.size(); ++i) Guarded([&] { services_[i]->Run(phase); });
  ForEachRunning([phase](Component& component) { component.Run(phase); });
}

void Runtime::RunStarts() {
  // Repeats because OnStart may activate further components, which set the flag again. started_ is
  // set before the call, so OnStart runs once even if it throws.
  while (std::exchange(startsPending_, false)) {
    ForEachRunning([](Component& component) {
      if (!std::exchange(component.started_, true)) component.OnStart();
    });
  }
}

void Runtime::RunDestructions() {
  std::vector<DueDestruction> waiting;
  // Teardown may ask for more destructions, and those already due are carried out in this same
  // frame. Entries for later are set aside in waiting, or the loop would not end. A delay of 2
  // asked for at time 10 falls due in the first frame whose time is at least 12.
  while (!dueDestructions_.empty()) {
    for (DueDestruction& entry : std::exchange(dueDestructions_, {})) {
      if (!entry.object) continue;
      if (entry.gameTime <= Time().preciseTime()) {
        DestroyImmediate(*entry.object);
      } else {
        waiting.push_back(std::move(entry));
      }
    }
  }
  dueDestructions_ = std::move(waiting);
}

void Runtime::FreeTheDead() {
  while (!graveyard_.empty()) {
    // Must come before the objects are freed, since destroyed() reads the component's memory.
    std::erase_if(createdComponents_, [](const Component* component) { return component->destroyed(); });
    // Taken out first, as a destructor may destroy more.
    std::exchange(graveyard_, {}).clear();
  }
}

Object& Runtime::Adopt(std::unique_ptr<Object> object) {
  const int32_t id = object->id();
  return *(objects_[id] = std::move(object));
}

void Runtime::DestroyLater(Object& object, float delay) {
  dueDestructions_.push_back({object, Time().preciseTime() + delay});
}

// An object that is not in objects_ gives an empty node, and nothing is moved.
void Runtime::Bury(Object& object) {
  if (auto entry = objects_.extract(object.id())) graveyard_.push_back(std::move(entry.mapped()));
}

std::vector<Handle<Object>> Runtime::LiveObjects() const {
  std::vector<Handle<Object>> live;
  for (const auto& [id, object] : objects_) live.emplace_back(*object);
  return live;
}

void* Runtime::FindState(std::type_index type) const {
  const auto found = stateByType_.find(type);
  return found == stateByType_.end() ? nullptr : found->second;
}

// The shared_ptr<void> keeps the deleter of the real type, so the state is destroyed properly
// without its type being known here. Services run in the order in which they are added.
void Runtime::AddState(std::type_index type, std::shared_ptr<void> state, Service* service) {
  stateByType_[type] = state.get();
  states_.emplace_back(type, std::move(state));
  if (service) services_.push_back(service);
}

}  // namespace Brask::Engine
