/*
 * Brings up the path, load and asset managers in order, then advances them and the download
 * services on each update. A version file in the persistent data folder decides whether an
 * external folder is searched at all.
 */
#include "client/framework/asset/vessa_engine.h"

#include "client/framework/asset/asset_log.h"
#include "client/framework/asset/bundle_manager.h"
#include "client/framework/asset/load_manager.h"
#include "client/framework/asset/path_setting.h"
#include "client/framework/util/text.h"
#include "core/record/json_format.h"
#include "platform/files/files.h"
#include "platform/system/application.h"

namespace Brask::Vessa {

void VessaEngine::Initialize() {
  Engine::LogInfo("Vessa init");
  PathSetting::Instance().Initialize();
  // Has to follow PathSetting's Initialize, which sets the version file's path and empties the
  // search paths; in reverse order the hot-update folder would be lost.
  LoadVersionAndPath();
  VessaLoadManager::Instance().Initialize();
  VessaManager::Instance().Initialize(EnableBundle);
}

void VessaEngine::LoadVersionAndPath() {
  PathSetting& paths = PathSetting::Instance();
  if (!Engine::FileExists(paths.versionFilePath)) return;
  try {
    const auto version =
        JsonSerialize::Deserialize<Version>(WithoutByteOrderMark(Engine::ReadFile(paths.versionFilePath)));
    if (!version.Validate() || !Version::CompareVersion(version.number, Engine::Application().version)) return;
    paths.SetExternalAssetDir(version.assetsDir, true);
    // Recorded only once the folder is accepted: an assetsDir that leaves the persistent data
    // folder throws above, and start-up goes on without it.
    Statics().version = version;
  } catch (const std::exception& failure) {
    XLog::LogWarning(failure.what());
  }
}

void VessaEngine::OnUpdate() {
  VessaManager::Instance().Update();
  VessaLoadManager::Instance().Update();
  Statics().downloader.Update();
  Statics().installer.Update();
  Statics().downloadCenter.Update();
}

void VessaEngine::OnDestroy() { VessaManager::Instance().Reset(); }

}  // namespace Brask::Vessa
