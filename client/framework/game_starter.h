// The one start-up component of the first scene. It reads the configuration, adds the managers, starts the loggers
// and hands control to the scripts.
#pragma once

#include "client/framework/game_config.h"
#include "client/framework/log/xloggers.h"
#include "client/framework/util/singleton.h"
#include "platform/render/camera.h"

namespace Brask {

class GameStarter : public Engine::Component, public ComponentInstance<GameStarter> {
 public:
  static constexpr bool EnableUpdate = true;
  static float FakeInput(const std::string& axisName) { return 0; }

  // Starts the asset and language managers and then the scripts; it runs at the component's first start.
  void Startup();

  Shared<GameConfig> config;
  Engine::Handle<Engine::Shader> defaultUIShader;
  Engine::Handle<Engine::Camera> UICamera;
  Engine::Handle<Engine::Camera> MainCamera;
  Shared<FileXLogger> mFileLogger;
  Shared<FileXLogger> mErrorLogger;
  Shared<ConsoleXLogger> mErrorConsoleLogger;

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;

 private:
  void LoadConfig();
  void AddManagers();
  void StartLoggers();
};

}  // namespace Brask
