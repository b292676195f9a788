// The texts of the interface in the player's language, and the entries that show them.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "client/ui/language/language_dict.h"
#include "client/ui/language/language_entry.h"

namespace Brask {

class LanguageMgr : public Engine::Component {
 public:
  static constexpr const char* DefaultLang = "QzUI_Default_Lang";

  // None before the first is created and after it is destroyed.
  static Ptr<LanguageMgr> Instance();
  static bool Inited() { return Instance() != nullptr; }

  // Selects the stored language, "en" when none is stored.
  void Init();
  void SetCurrentLanguage(const std::string& lang);
  std::shared_ptr<LanguageDict> GetLanguageDict(const std::string& lang);
  std::shared_ptr<LanguageDict> LoadLanguageDict(const std::string& lang);
  // Initialises the manager while there is no current dictionary.
  std::shared_ptr<LanguageDict> currentLangDict();

  // None only when no dictionary can be made current.
  std::optional<std::string> GetTextByKey(std::string_view key);
  std::optional<std::string> GetFormatTextByKeyM(std::string_view key, std::span<const FormatArg> args);
  std::string GetCurrnetLang();
  std::optional<std::string> GetLanguageTextByKey(const std::string& lang, std::string_view key);
  void SetLanguageTextByKey(const std::string& lang, const std::string& key, const std::string& text);
  std::vector<std::string> GetAllLanguages() const;
  void ReloadLanguage(const std::string& lang);
  void ClearAllLanguage();
  void SetEditorLanguageDict(bool show);

  void AddLanguageEntry(LanguageEntryBase& entry);
  void RemoveLanguageEntry(const LanguageEntryBase& entry);
  void ClearAllLanguageEntry() { langEntries.clear(); }
  // Gives the object the entry that fits its element, bound to the key.
  void AddLanguageEntry(Ptr<Engine::SceneObject> sceneObject, const std::string& key);

  void SetTextByKey(Engine::PlainText& text, std::string_view key);
  void SetMeshTextByKey(Engine::MeshText& text, std::string_view key);
  // The key's text is the path of a sprite.
  void SetImageByKey(Engine::Image& image, std::string_view key);

  const std::vector<std::shared_ptr<LanguageDict>>& dicts() const { return dicts_; }
  const std::vector<Engine::Handle<LanguageEntryBase>>& entries() const { return langEntries; }

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  std::vector<std::shared_ptr<LanguageDict>> dicts_;
  std::shared_ptr<LanguageDict> _currentLangDict;
  std::vector<Engine::Handle<LanguageEntryBase>> langEntries;
};

// Loads a sprite for the holder; none when the path names no sprite.
Ptr<Engine::Sprite> LoadLanguageSprite(const std::string& path, Engine::Object& holder);

}  // namespace Brask
