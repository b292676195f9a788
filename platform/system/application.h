// Facts and settings of the application, the device and the screen. They are only stored; the host fills them in.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Brask::Engine {

// The numbers are what scripts see.
enum class PlatformKind { Android = 0, IOS = 1, Windows = 2, Linux = 3, WindowsEditor = 4, MacEditor = 5 };
enum class SystemLanguage {
  Unknown = 0,
  English = 1,
  ChineseSimplified = 2,
  ChineseTraditional = 3,
  Japanese = 4,
  Korean = 5
};
enum class Reachability { None = 0, Carrier = 1, LocalNetwork = 2 };
enum class ShadowQuality { None, HardOnly, All };

struct ApplicationInfo {
  std::string dataPath;            // The application's own folder; on a phone, its package file.
  std::string packagedAssetsPath;  // The files shipped with it.
  std::string persistentDataPath;  // Writable, and kept across runs.
  std::string version = "1.0.0";
  PlatformKind platform = PlatformKind::Android;
  SystemLanguage systemLanguage = SystemLanguage::English;
  Reachability reachability = Reachability::LocalNetwork;
  bool isPlaying = true;
  int32_t targetFrameRate = -1;  // -1 leaves it to the host.
  std::string clipboard;

  // The host's loop ends once this is set.
  bool quitRequested = false;
  int32_t exitStatus = 0;

  bool isEditor() const { return platform == PlatformKind::WindowsEditor || platform == PlatformKind::MacEditor; }
  void Quit(int32_t status = 0) {
    quitRequested = true;
    exitStatus = status;
  }
};

struct DeviceInfo {
  std::string model = "Headless";
  std::string uniqueId = "headless";
  std::string systemVersion;
  int32_t processorCount = 1;
  int32_t processorFrequency = 0;  // MHz.
  int32_t memorySize = 0;          // MB.
  bool supportsImageEffects = true;
};

struct ScreenInfo {
  int32_t width = 1920;
  int32_t height = 1080;
  bool fullScreen = true;
  int32_t sleepTimeout = -2;  // Seconds; -1 never dims, -2 follows the system.
};

struct QualitySettings {
  std::vector<std::string> names{"Low", "Medium", "High"};
  int32_t level = 2;
  bool expensiveChangesApplied = true;
  ShadowQuality shadows = ShadowQuality::HardOnly;
  float shadowDistance = 50;
  int32_t maximumShaderLevel = INT32_MAX;

  // The level is limited to those that exist.
  void SetLevel(int32_t newLevel, bool applyExpensiveChanges);
  const std::string& levelName() const;
};

ApplicationInfo& Application();
DeviceInfo& Device();
ScreenInfo& Screen();
QualitySettings& Quality();

}  // namespace Brask::Engine
