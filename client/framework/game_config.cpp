/*
 * Reads the configuration from JSON text and answers lookups on it.
 */
#include "client/framework/game_config.h"

#include "client/framework/asset/asset_files.h"
#include "client/framework/asset/load_manager.h"
#include "client/framework/asset/path_setting.h"
#include "core/base/arith.h"
#include "core/record/json_format.h"
#include "platform/system/application.h"

namespace Brask {

GameConfig GameConfig::Load() {
  const auto text = Vessa::VessaLoadManager::Instance().LoadFileTextAsset(Vessa::AssetConst::GameConfigFile);
  // Treats a missing file like an empty one, so the text dereferenced below is present and not
  // empty.
  if (text.value_or("").empty()) return {};
  try {
    return JsonSerialize::Deserialize<GameConfig>(*text);
  } catch (const DataError& failure) {
    Engine::LogWarning(failure.what());
    return {};
  }
}

// Needs PathSetting to be initialized; before that the result is just "/log".
std::string GameConfig::GetLogPath() { return Vessa::PathSetting::Instance().persistentDataPath + "/log"; }

bool GameConfig::IsEditorPlatform() { return Engine::Application().isEditor(); }

std::string GameConfig::GetValue(const std::string& key) const {
  const auto found = m_dynamicConfigValueCache.find(key);
  return found == m_dynamicConfigValueCache.end() ? "" : found->second;
}

bool GameConfig::IsAndroidWith(BuildChannelFlag flag) const {
  const bool android = buildChannel == BuildChannel::MobileAndroid || buildChannel == BuildChannel::PCAndroid;
  // The flags combine: on Android a value of 6 makes both isAab (6 & 2) and isMiniApk (6 & 4)
  // true.
  return android && (buildChannelFlag & ToInt(flag)) != 0;
}

}  // namespace Brask
