/*
 * Splits start-up over two engine callbacks. OnCreate sets up the configuration, battle host,
 * manager components and loggers; OnStart then boots the asset manager, the languages and the
 * scripts, which rely on those components being there. The configuration loaded at the beginning
 * is used once more at the end, when its package kind picks the number passed to the scripts.
 */
#include "client/framework/game_starter.h"

#include "client/framework/asset/path_setting.h"
#include "client/framework/asset/vessa_engine.h"
#include "client/framework/battle_host.h"
#include "client/framework/phone/file_utils.h"
#include "client/framework/phone/java_callback_manager.h"
#include "client/framework/phone/quarnel_sdk.h"
#include "client/framework/script/coroutine_runner.h"
#include "client/framework/script/lua_manager.h"
#include "client/net/network_manager.h"
#include "client/ui/language/language_mgr.h"
#include "client/view/environment/scene_settings.h"
#include "client/view/quality/graphics_quality.h"
#include "core/base/arith.h"
#include "platform/animation/camera_rig.h"
#include "platform/scene/scene.h"
#include "platform/system/application.h"
#include "platform/system/input.h"
#include "platform/ui/canvas.h"

namespace Brask {

void GameStarter::OnCreate() {
  BecomeInstance(*this);
  // The managers sit on this same object, so keeping it across scene loads keeps them too.
  Engine::Scenes().KeepAcrossLoads(object());
  GraphicsQualityUtil::Instance().InitScreenResolution();
  FileUtilsAndroid::Instance();
  LoadConfig();
  ConnectBattleHost();
  AddManagers();
  StartLoggers();

  const auto uiCameraObject = Engine::FindObject("UICamera");
  UICamera = uiCameraObject ? uiCameraObject->GetComponent<Engine::Camera>() : nullptr;
  MainCamera = Engine::Camera::Main();
}

void GameStarter::LoadConfig() {
  // VessaEngine::Initialize runs this again later, but StartLoggers already needs
  // persistentDataPath for the log folder.
  Vessa::PathSetting::Instance().Initialize();
  config = MakeShared<GameConfig>(GameConfig::Load());
  Engine::Quality().shadows = Engine::ShadowQuality::All;
  Engine::Screen().sleepTimeout = config->sleepMode;
  Engine::Application().targetFrameRate = config->frameRate;
  Engine::RigBrain::AxisReader() = [](const std::string& axis) { return Engine::Input().Axis(axis); };
  Engine::Input().axesBlocked = true;
}

// Each exists before the next is added, and they update in this order.
void GameStarter::AddManagers() {
  object().AddComponent<CoroutineRunner>();
  object().AddComponent<NetworkManager>();
  object().AddComponent<LuaManager>();
  object().AddComponent<Vessa::VessaEngine>();
  object().AddComponent<LanguageMgr>();
  object().AddComponent<FogManager>();
  object().AddComponent<PlaneShadowManger>();
  object().AddComponent<QuarnelReportRunner>();
  if (Engine::Application().platform == Engine::PlatformKind::Android) object().AddComponent<JavaCallbackManager>();
}

void GameStarter::StartLoggers() {
  const std::string folder = GameConfig::GetLogPath();
  mFileLogger = MakeShared<FileXLogger>(folder, "log", ToInt(XLogType::Debug));
  mErrorLogger = MakeShared<FileXLogger>(folder, "error", ToInt(XLogType::Error));
  mErrorLogger->EnableEngineLogReceiver();
  mErrorConsoleLogger = MakeShared<ConsoleXLogger>(ToInt(XLogType::Error));
  XLog::Instance().AddLogger(mFileLogger);
  XLog::Instance().AddLogger(mErrorLogger);
  XLog::Instance().AddLogger(mErrorConsoleLogger);
  // The hub is a static object that outlives the runtime, so without this its loggers and settings
  // would carry over into the next one.
  Engine::Runtime::Current().AtTearDown([] { XLog::Instance().Reset(); });
}

void GameStarter::OnStart() {
  if (defaultUIShader) Engine::Canvas::DefaultMaterial().SetShader(defaultUIShader);
  Startup();
}

void GameStarter::Startup() {
  constexpr const char* kFirstModule = "Update.UpdateApp";
  constexpr int32_t kFullPackage = 1;
  constexpr int32_t kReducedPackage = 3;
  Vessa::VessaEngine::Initialize();
  if (const Ptr<LanguageMgr> languages = LanguageMgr::Instance()) languages->Init();

  // The instance is dereferenced at once, so AddManagers must have added the LuaManager before
  // this runs.
  LuaManager& lua = *LuaManager::Instance();
  lua.StartupLua();
  lua.DoFile(kFirstModule);
  // Lua files a loaded module under its full name, dot included, so the name is a single key and
  // is looked up apart from the path to the table.
  const Lua::Value module = lua.Env()->Find("package.loaded").Get(kFirstModule);
  // The module goes first as the method's self, like module:Run(3) in Lua for a reduced package.
  module.Get("Run").Call(module, config->isMiniApk() ? kReducedPackage : kFullPackage);
}

// The loggers stay registered with the hub.
void GameStarter::OnDestroy() {
  // The pointers are null if StartLoggers has not run. The hub's Reset releases the registered
  // loggers again at tear-down, so Release has to bear a second call.
  for (const Shared<IXLogger>& logger :
       std::initializer_list<Shared<IXLogger>>{mFileLogger, mErrorLogger, mErrorConsoleLogger}) {
    if (logger) logger->Release();
  }
  GraphicsQualityUtil::ReleaseScreenResolution();
}

}  // namespace Brask
