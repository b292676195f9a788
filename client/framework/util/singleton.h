// The one instance of a class.
#pragma once

#include "platform/scene/object.h"
#include "platform/scene/runtime.h"
#include "platform/system/log.h"

namespace Brask {

// Made on first use, on the main thread. It lasts as long as the engine, which is the life of the application.
template <class T>
class Singleton {
 public:
  static T& Instance() { return Engine::State<T>(); }
};

// For a component that makes itself the instance when it is created; none before that and after its destruction.
template <class T>
class ComponentInstance {
 public:
  static Ptr<T> Instance() { return Engine::State<Slot>().instance; }

 protected:
  // The error, if one is given, is logged when there is an instance already; the newest one takes its place.
  static void BecomeInstance(T& component, const char* duplicateError = nullptr) {
    if (duplicateError && Instance()) Engine::LogError(duplicateError);
    Engine::State<Slot>().instance = component;
  }

 private:
  struct Slot {
    Engine::Handle<T> instance;
  };
};

}  // namespace Brask
