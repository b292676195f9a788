// Publishes the engine's own classes to the scripts, below Brask.Engine.
#pragma once

namespace Brask::Lua {

class Binder;

void PublishMath(Binder& binder);
void PublishScene(Binder& binder);
void PublishSystem(Binder& binder);
void PublishRendering(Binder& binder);
void PublishAnimation(Binder& binder);
void PublishInterface(Binder& binder);

inline void PublishEngine(Binder& binder) {
  PublishMath(binder);
  PublishScene(binder);
  PublishSystem(binder);
  PublishRendering(binder);
  PublishAnimation(binder);
  PublishInterface(binder);
}

}  // namespace Brask::Lua
