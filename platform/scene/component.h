// The base of everything that is attached to a scene object.
#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "platform/scene/object.h"
#include "platform/scene/phase.h"
#include "platform/scene/routine.h"

namespace Brask::Engine {

class SceneObject;
class Transform;

// A component is cloned by its copy constructor: handles into the cloned tree follow to the copies, while events and
// Transient members start afresh. Callbacks run only in the scene, never on a template. An exception that leaves a
// callback is logged and ends only that callback.
class Component : public Object {
 public:
  SceneObject& object() const { return *object_; }
  Transform& transform() const;
  // A component goes by the name of its object.
  const std::string& name() const override;
  void SetName(std::string name) override;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool activeAndEnabled() const { return running_; }

  // Runs the first step at once. The routine ends with its component, or when its object is deactivated.
  RoutineHandle StartRoutine(Routine routine);
  void StopAllRoutines() { ++routineEpoch_; }
  // After the game seconds have passed, unless the component is destroyed first.
  void CallLater(float seconds, std::function<void()> call);

  // A call by method name, as the phone's Java side and the scripts make them. True when the name is known.
  virtual bool OnMessage(std::string_view method, const std::string& argument) { return false; }

 protected:
  Component() = default;
  Component(const Component& other) : Object(other), enabled_(other.enabled_) {}

  // Inside the call that adds the component to an active object, or that first activates the object.
  virtual void OnCreate() {}
  virtual void OnEnable() {}
  // Before its first update of any kind.
  virtual void OnStart() {}
  virtual void OnFixedUpdate() {}
  virtual void OnUpdate() {}
  virtual void OnLateUpdate() {}
  // Every other phase; for the engine's own components and for drawing.
  virtual void OnPhase(Phase phase) {}
  virtual void OnChildrenChanged() {}
  virtual void OnApplicationPause(bool paused) {}
  virtual void OnApplicationFocus(bool focused) {}
  virtual void OnApplicationQuit() {}
  virtual void OnDisable() {}
  // Only after OnCreate.
  virtual void OnDestroy() {}

  void TearDown() override;

 private:
  friend class Runtime;
  friend class SceneObject;
  friend struct Detail::RunningRoutine;

  // Runs the callbacks that bring the component in line with its own and its object's flags.
  void Refresh();
  void Run(Phase phase);

  SceneObject* object_ = nullptr;
  std::unique_ptr<Component> (*clone_)(const Component&) = nullptr;
  bool enabled_ = true;
  bool created_ = false;
  bool running_ = false;
  bool started_ = false;
  bool leaving_ = false;
  int64_t routineEpoch_ = 0;
};

}  // namespace Brask::Engine
