// Publishes the client framework to the scripts.
#pragma once

namespace Brask {

namespace Lua {
class Binder;
}

void PublishStartUp(Lua::Binder& binder);
void PublishScriptComponents(Lua::Binder& binder);
void PublishLogging(Lua::Binder& binder);
void PublishPhone(Lua::Binder& binder);
void PublishSdk(Lua::Binder& binder);
void PublishAssets(Lua::Binder& binder);
void PublishDownloads(Lua::Binder& binder);
void PublishSceneUtility(Lua::Binder& binder);
void PublishSceneExtension(Lua::Binder& binder);
void PublishUtilities(Lua::Binder& binder);
void PublishBattleHost(Lua::Binder& binder);
void PublishTables(Lua::Binder& binder);

// The braced list holds plain function pointers, so each publisher must keep the signature
// void(Lua::Binder&) for the list to compile. They run in the order written, PublishStartUp first
// and PublishTables last. A publisher that is only declared above and not listed here is not run
// by this function.
inline void PublishFramework(Lua::Binder& binder) {
  for (const auto publish : {PublishStartUp, PublishScriptComponents, PublishLogging, PublishPhone, PublishSdk,
                             PublishAssets, PublishDownloads, PublishSceneUtility, PublishSceneExtension,
                             PublishUtilities, PublishBattleHost, PublishTables}) {
    publish(binder);
  }
}

}  // namespace Brask
