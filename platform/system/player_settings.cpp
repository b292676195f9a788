/*
 * Keeps string pairs in a map that is loaded from a JSON file on construction. Reads touch only
 * the map, while a change updates the map first and then writes the whole file again. A damaged
 * file or a failed write is logged, and the values in memory stay usable.
 */
#include "platform/system/player_settings.h"

#include <rapidjson/document.h>
#include <rapidjson/istreamwrapper.h>
#include <rapidjson/ostreamwrapper.h>
#include <rapidjson/writer.h>

#include <filesystem>
#include <fstream>
#include <utility>

#include "platform/scene/runtime.h"
#include "platform/system/application.h"
#include "platform/system/log.h"

namespace Brask::Engine {

PlayerSettings::PlayerSettings() {
  // The path then stays empty, which Save takes as the sign to write nothing.
  if (Application().persistentDataPath.empty()) return;
  path_ = Application().persistentDataPath + "/settings.json";
  std::ifstream file(path_);
  if (!file) return;

  rapidjson::IStreamWrapper stream(file);
  rapidjson::Document document;
  // Iterative parsing keeps deep nesting off the call stack. The object check has to come before
  // GetObject, which requires that type.
  if (document.ParseStream<rapidjson::kParseIterativeFlag>(stream).HasParseError() || !document.IsObject()) {
    LogWarning("The stored settings are damaged and were ignored: " + path_);
    return;
  }
  for (const auto& member : std::as_const(document).GetObject()) {
    // Members of other types are skipped, and the next Save drops them from the file, since it
    // writes only the map.
    if (member.value.IsString()) values_[member.name.GetString()] = member.value.Get<std::string>();
  }
}

std::string PlayerSettings::Get(const std::string& key, const std::string& fallback) const {
  const auto found = values_.find(key);
  return found == values_.end() ? fallback : found->second;
}

void PlayerSettings::Set(const std::string& key, std::string value) {
  values_[key] = std::move(value);
  Save();
}

void PlayerSettings::Delete(const std::string& key) {
  if (values_.erase(key) > 0) Save();
}

// Written beside the file and then renamed, so that a crash leaves the old settings whole.
void PlayerSettings::Save() const {
  if (path_.empty()) return;
  std::error_code error;
  std::filesystem::create_directories(std::filesystem::path(path_).parent_path(), error);
  const std::string draft = path_ + ".new";
  std::ofstream file(draft);
  rapidjson::OStreamWrapper stream(file);
  rapidjson::Writer writer(stream);
  writer.StartObject();
  for (const auto& [key, value] : values_) {
    writer.String(key);
    writer.String(value);
  }
  writer.EndObject();
  file.close();
  // Closing flushes the stream, so a failed write shows in its state here and the draft does not
  // replace the old file.
  if (file) std::filesystem::rename(draft, path_, error);
  if (!file || error) LogError("The settings could not be stored: " + path_);
}

PlayerSettings& Settings() { return State<PlayerSettings>(); }

}  // namespace Brask::Engine
