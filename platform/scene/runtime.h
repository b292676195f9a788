// The running engine: it owns every object and steps the frames.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/scene/object.h"
#include "platform/scene/phase.h"

namespace Brask::Engine {

class Component;

// Engine-wide state that takes part in the frame. See State().
class Service {
 public:
  virtual ~Service() = default;
  virtual void Run(Phase phase) = 0;
};

// One exists at a time, on the main thread. It has no window and no clock of its own: time passes only in Step.
class Runtime {
 public:
  Runtime();
  Runtime(const Runtime&) = delete;
  // Destroys the scene, with its callbacks, then the assets, then all State(), newest first.
  ~Runtime();

  static bool Exists();
  // Raises a StateError when no engine runs.
  static Runtime& Current();

  // One frame that lasts the given real seconds.
  void Step(float seconds);

  // What the phone tells the application; each reaches every active component.
  void NotifyPause(bool paused);
  void NotifyFocus(bool focused);
  void NotifyQuit();

  // For process-wide variables that cannot live in State(); runs after everything else is gone.
  void AtTearDown(std::function<void()> reset);

  // The components that are active and enabled, in the order of their creation. An error ends only that visit.
  void ForEachRunning(const std::function<void(Component&)>& visit);

 private:
  template <class T>
  friend T& State();
  friend class Component;
  friend Object& Detail::Adopt(std::unique_ptr<Object> object);
  friend void Destroy(const Handle<Object>& object, float delay);
  friend void DestroyImmediate(Object& object);
  friend void ForEachObject(const std::function<void(Object&)>& visit);
  friend class SceneObject;

  struct DueDestruction {
    Handle<Object> object;
    double gameTime;
  };

  Object& Adopt(std::unique_ptr<Object> object);
  void DestroyLater(Object& object, float delay);
  void Bury(Object& object);
  std::vector<Handle<Object>> LiveObjects() const;

  void* FindState(std::type_index type) const;
  void AddState(std::type_index type, std::shared_ptr<void> state, Service* service);

  void RunFixedSteps();
  void RunPhase(Phase phase);
  void RunStarts();
  void RunDestructions();
  void FreeTheDead();

  std::map<int32_t, std::unique_ptr<Object>> objects_;
  std::vector<std::unique_ptr<Object>> graveyard_;
  std::vector<DueDestruction> dueDestructions_;
  std::vector<Component*> createdComponents_;
  bool startsPending_ = false;

  std::vector<std::pair<std::type_index, std::shared_ptr<void>>> states_;
  std::unordered_map<std::type_index, void*> stateByType_;
  std::vector<Service*> services_;
  std::vector<std::function<void()>> resets_;
};

// The running engine's one T, made on first use and destroyed with the engine. Statics of the client live here, so
// that each engine starts afresh. A T that derives from Service is run in every phase from then on.
template <class T>
T& State() {
  Runtime& runtime = Runtime::Current();
  if (void* existing = runtime.FindState(typeid(T))) return *static_cast<T*>(existing);
  const auto state = std::make_shared<T>();
  Service* service = nullptr;
  if constexpr (std::derived_from<T, Service>) service = state.get();
  runtime.AddState(typeid(T), state, service);
  return *state;
}

// Runs one callback; an exception is logged and goes no further.
void Guarded(const std::function<void()>& callback);

}  // namespace Brask::Engine
