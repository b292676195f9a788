// Publishes the presentation to the scripts.
#pragma once

namespace Brask {

namespace Lua {
// A declaration is enough here, since the binder is only passed on by reference.
class Binder;
}

void PublishViewObjects(Lua::Binder& binder);
void PublishSceneObjectUtil(Lua::Binder& binder);
void PublishQuality(Lua::Binder& binder);
void PublishCameras(Lua::Binder& binder);
void PublishTimelineControl(Lua::Binder& binder);
void PublishMovement(Lua::Binder& binder);
void PublishEnvironment(Lua::Binder& binder);
void PublishEffects(Lua::Binder& binder);

// Hands one binder to each publisher in turn. A new publisher must be declared above and called
// here. Being inline lets several sources include this definition.
inline void PublishPresentation(Lua::Binder& binder) {
  PublishViewObjects(binder);
  PublishSceneObjectUtil(binder);
  PublishQuality(binder);
  PublishCameras(binder);
  PublishTimelineControl(binder);
  PublishMovement(binder);
  PublishEnvironment(binder);
  PublishEffects(binder);
}

}  // namespace Brask
