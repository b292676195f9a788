// The component that starts the asset manager and drives it from frame to frame.
#pragma once

#include <optional>

#include "client/framework/asset/asset_files.h"
#include "client/framework/asset/downloader.h"
#include "client/framework/asset/installer.h"
#include "platform/scene/component.h"

namespace Brask::Vessa {

class VessaEngine : public Engine::Component {
 public:
  struct Settings {
    bool UnloadAssetWhenUnloadBundle = true;
    float UnloadAssetCheckInterval = 0.1f;  // Seconds between two scans for unused requests.
    int32_t UnloadAssetCheckMaxNum = 150;   // Requests that one scan looks at, in each list.
    int32_t MaxTimeSlice = 30;              // Milliseconds of spread work in a frame.
    bool UseAssetBundleMode = false;        // Only the scripts read it.
    std::optional<Version> version;         // Of the hot update in use.
    VessaDownloader downloader;
    VessaInstaller installer;
    VessaDownloadCenter downloadCenter;
  };

  static constexpr bool EnableBundle = true;

  static Settings& Statics() { return Engine::State<Settings>(); }
  // Assets can be loaded as soon as it returns.
  static void Initialize();
  // Makes the hot-update folder the one search path, unless it is older than the installed application.
  static void LoadVersionAndPath();

 protected:
  void OnUpdate() override;
  void OnDestroy() override;
};

}  // namespace Brask::Vessa
