// Lets the scripts wait for something and be called back.
#pragma once

#include <functional>

#include "client/framework/util/singleton.h"
#include "platform/scene/component.h"

namespace Brask {

class CoroutineRunner : public Engine::Component, public ComponentInstance<CoroutineRunner> {
 public:
  // The callback runs once, in a later frame.
  void YieldAndCallback(Engine::Wait to_yield, std::function<void()> callback);
  // Starts the routine, and calls back once it has ended, also by an error.
  void YieldAndCallback(Shared<Engine::Routine> to_yield, std::function<void()> callback);

 protected:
  void OnCreate() override { BecomeInstance(*this, "CoroutineRunner is a Singleton Class!"); }
};

}  // namespace Brask
