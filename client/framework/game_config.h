// The client's configuration, read once from "game_config.txt".
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "core/record/fields.h"
#include "core/record/named_enum.h"

namespace Brask {

BRASK_ENUM(BuildChannel, Windows = 0, MobileAndroid = 1, PCAndroid = 2, IOS = 3);
// Bits.
BRASK_ENUM(BuildChannelFlag, None = 0, Apk = 1, Aab = 2, Mini = 4);
// Test asks the analytics service to use its second account.
BRASK_ENUM(AnalyticsMode, Normal = 0, Test = 1);

struct GameConfig {
  BuildChannel buildChannel = BuildChannel::Windows;
  int32_t buildChannelFlag = 0;
  int32_t sleepMode = -1;  // The screen's sleep time-out.
  int32_t frameRate = 60;
  AnalyticsMode analyticsMode = AnalyticsMode::Normal;

  BRASK_FIELDS(buildChannel, buildChannelFlag, sleepMode, frameRate, analyticsMode)

  // The defaults when the file is missing or, with a warning, malformed.
  static GameConfig Load();
  static std::string GetLogPath();
  static std::string DeviceSystem() { return "android"; }
  static bool IsEditorPlatform();

  // The reduced application package.
  bool isMiniApk() const { return IsAndroidWith(BuildChannelFlag::Mini); }
  // A build delivered as a store bundle.
  bool isAab() const { return IsAndroidWith(BuildChannelFlag::Aab); }

  // Values that the scripts keep while the client runs; an unknown key gives the empty text.
  void AddValue(const std::string& key, std::string value) { m_dynamicConfigValueCache[key] = std::move(value); }
  std::string GetValue(const std::string& key) const;
  void ClearAllValue() { m_dynamicConfigValueCache.clear(); }

 private:
  bool IsAndroidWith(BuildChannelFlag flag) const;

  std::map<std::string, std::string> m_dynamicConfigValueCache;
};

}  // namespace Brask
