/*
 * Fills the script side with tables for time, waiting, the application, the screen, settings and
 * logging, in one pass over the binder. Values are given as lambdas that ask the engine object
 * whenever the binder calls them, so nothing is cached here. Functions are either bound directly
 * or wrapped in a lambda that supplies the arguments a script may leave out.
 */
#include "client/lua/binder.h"
#include "client/lua/engine/engine_classes.h"
#include "platform/scene/routine.h"
#include "platform/system/application.h"
#include "platform/system/clock.h"
#include "platform/system/log.h"
#include "platform/system/player_settings.h"

namespace Brask::Lua {

void PublishSystem(Binder& binder) {
  using namespace Engine;

  // The properties have a getter that returns a copy, while timeScale returns a reference, which
  // gives the binder the engine's own variable to write to.
  binder.Statics("Engine.Time")
      .StaticProperty("deltaTime", [] { return Time().deltaTime(); })
      .StaticProperty("time", [] { return Time().time(); })
      .StaticProperty("realTime", [] { return Time().realTime(); })
      .StaticProperty("frameCount", [] { return Time().frameCount(); })
      .StaticField("timeScale", []() -> float& { return Time().timeScale; });
  binder.Class<Wait>("Engine.Wait").Static("NextFrame", &NextFrame).Static("Seconds", &Seconds).Static("Until", &Until);

  // Quit takes an optional status: without one the engine gets 0, and Quit(3) passes 3 on.
  binder.Statics("Engine.Application")
      .StaticProperty("version", [] { return Application().version; })
      .StaticProperty("packagedAssetsPath", [] { return Application().packagedAssetsPath; })
      .StaticProperty("persistentDataPath", [] { return Application().persistentDataPath; })
      .Static("Quit", [](std::optional<int32_t> status) { Application().Quit(status.value_or(0)); });
  binder.Statics("Engine.Screen").StaticProperty("width", [] { return Screen().width; }).StaticProperty("height", [] {
    return Screen().height;
  });
  binder.Statics("Engine.Settings")
      .Static("Has", [](const std::string& key) { return Settings().Has(key); })
      .Static("Get", [](const std::string& key,
                        std::optional<std::string> fallback) { return Settings().Get(key, fallback.value_or("")); })
      .Static("Set", [](const std::string& key, const std::string& value) { Settings().Set(key, value); })
      .Static("Delete", [](const std::string& key) { Settings().Delete(key); });
  binder.Statics("Engine.Log").Static("Info", &LogInfo).Static("Warning", &LogWarning).Static("Error", &LogError);
}

}  // namespace Brask::Lua
