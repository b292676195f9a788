// Small values that are kept across runs, in "settings.json" in the persistent data folder.
#pragma once

#include <map>
#include <string>

namespace Brask::Engine {

// Read on first use and written at every change. Without a persistent folder they last as long as the engine.
class PlayerSettings {
 public:
  PlayerSettings();

  bool Has(const std::string& key) const { return values_.contains(key); }
  std::string Get(const std::string& key, const std::string& fallback = {}) const;
  void Set(const std::string& key, std::string value);
  void Delete(const std::string& key);

 private:
  void Save() const;

  std::string path_;
  std::map<std::string, std::string> values_;
};

PlayerSettings& Settings();

}  // namespace Brask::Engine
