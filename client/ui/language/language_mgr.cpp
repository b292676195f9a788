/*
 * Owns the loaded dictionaries, the choice of the current one and the list of entries to refresh
 * when that choice changes. Texts are looked up through currentLangDict, which selects the stored
 * language on first need, so callers need not call Init themselves. A dictionary is loaded the
 * first time its code is asked for and shared from then on. One registered manager serves
 * everybody through Instance.
 */
#include "client/ui/language/language_mgr.h"

#include "client/framework/asset/load_manager.h"
#include "platform/system/log.h"
#include "platform/system/player_settings.h"

namespace Brask {
namespace {

struct ManagerSlot {
  Engine::Handle<LanguageMgr> instance;
};

template <class Entry>
Entry& GetOrAddEntry(Engine::SceneObject& object) {
  return object.GetOrAddComponent<Entry>();
}

}  // namespace

Ptr<LanguageMgr> LanguageMgr::Instance() { return Engine::State<ManagerSlot>().instance.get(); }

void LanguageMgr::OnCreate() {
  // A second manager stays alive but unregistered; Instance goes on returning the first.
  if (Instance()) {
    Engine::LogWarning("Already have a  LanguageMgr!!");
    return;
  }
  Engine::State<ManagerSlot>().instance = *this;
}

void LanguageMgr::OnDestroy() {
  // An unregistered duplicate must not empty the slot that belongs to the registered manager.
  if (Instance() != this) return;
  dicts_.clear();
  langEntries.clear();
  _currentLangDict = nullptr;
  Engine::State<ManagerSlot>().instance = nullptr;
}

void LanguageMgr::Init() { SetCurrentLanguage(Engine::Settings().Get(DefaultLang, "en")); }

void LanguageMgr::SetCurrentLanguage(const std::string& lang) {
  // Codes are compared exactly, so going from "en" to "EN" counts as a change. Choosing the
  // current code again neither refreshes the entries nor writes the setting.
  if (_currentLangDict && _currentLangDict->Lang() == lang) return;
  // Set before the entries refresh: they read their texts through currentLangDict, which would
  // call Init again while there is no dictionary. If loading throws, the old choice stands.
  _currentLangDict = GetLanguageDict(lang);
  // Entries may add or remove entries while they refresh.
  for (const Engine::Handle<LanguageEntryBase>& entry : std::vector(langEntries)) {
    if (entry) entry->RefreshEntry();
  }
  Engine::Settings().Set(DefaultLang, lang);
}

std::shared_ptr<LanguageDict> LanguageMgr::GetLanguageDict(const std::string& lang) {
  for (const std::shared_ptr<LanguageDict>& dict : dicts_) {
    if (dict->Lang() == lang) return dict;
  }
  return LoadLanguageDict(lang);
}

// Appends without looking for a dictionary of the same code; GetLanguageDict is the call that
// shares one.
std::shared_ptr<LanguageDict> LanguageMgr::LoadLanguageDict(const std::string& lang) {
  auto dict = std::make_shared<LanguageDict>(lang);
  dicts_.push_back(dict);
  return dict;
}

std::shared_ptr<LanguageDict> LanguageMgr::currentLangDict() {
  if (!_currentLangDict) Init();
  return _currentLangDict;
}

std::optional<std::string> LanguageMgr::GetTextByKey(std::string_view key) {
  const std::shared_ptr<LanguageDict> dict = currentLangDict();
  if (!dict) return std::nullopt;
  return dict->GetTextByKey(key);
}

std::optional<std::string> LanguageMgr::GetFormatTextByKeyM(std::string_view key, std::span<const FormatArg> args) {
  const std::optional<std::string> text = GetTextByKey(key);
  if (!text) return std::nullopt;
  return FormatLanguageText(*text, args);
}

std::string LanguageMgr::GetCurrnetLang() {
  const std::shared_ptr<LanguageDict> dict = currentLangDict();
  return dict ? dict->Lang() : "en";
}

// Reads another language without switching to it. An unknown key gives none here, not the
// placeholder of GetTextByKey.
std::optional<std::string> LanguageMgr::GetLanguageTextByKey(const std::string& lang, std::string_view key) {
  const std::shared_ptr<LanguageDict> dict = GetLanguageDict(lang);
  if (!dict->isValid()) return std::nullopt;
  return dict->GetText(key);
}

// Changes the dictionary in memory only; elements that already show the key keep their text until
// they are refreshed.
void LanguageMgr::SetLanguageTextByKey(const std::string& lang, const std::string& key, const std::string& text) {
  GetLanguageDict(lang)->AddText(key, text);
}

std::vector<std::string> LanguageMgr::GetAllLanguages() const {
  std::vector<std::string> codes;
  for (const std::shared_ptr<LanguageDict>& dict : dicts_) {
    if (dict->isValid()) codes.push_back(dict->Lang());
  }
  return codes;
}

// The dictionary appended last is never found by a look-up, which finds the first; the list shows it all the same.
void LanguageMgr::ReloadLanguage(const std::string& lang) {
  for (const std::shared_ptr<LanguageDict>& dict : std::vector(dicts_)) {
    // Reloaded in place, so whoever holds this dictionary, the current choice included, sees the
    // new texts.
    if (dict->Lang() == lang) dict->Reload();
  }
  LoadLanguageDict(lang);
}

// The entries stay listed. The next look-up runs Init, which loads the stored language and
// refreshes them.
void LanguageMgr::ClearAllLanguage() {
  _currentLangDict = nullptr;
  dicts_.clear();
}

void LanguageMgr::SetEditorLanguageDict(bool show) {
  if (!_currentLangDict) Init();
  // Copied, because the dictionary that owns the code is let go below.
  const std::string lang = _currentLangDict ? _currentLangDict->Lang() : Engine::Settings().Get(DefaultLang, "en");
  if (show) {
    // The editor dictionary reads the file for itself and is not put in dicts_, so GetLanguageDict
    // never hands it out.
    _currentLangDict = std::make_shared<LanguageEditorDict>(lang);
    return;
  }
  // Without this, SetCurrentLanguage would find the same code on the editor dictionary and return
  // at once.
  _currentLangDict = nullptr;
  SetCurrentLanguage(lang);
}

void LanguageMgr::AddLanguageEntry(LanguageEntryBase& entry) { langEntries.emplace_back(entry); }

void LanguageMgr::RemoveLanguageEntry(const LanguageEntryBase& entry) {
  std::erase_if(langEntries, [&entry](const auto& held) { return held.id() == entry.id(); });
}

// The first element found decides: an object with both a plain text and an image gets the text
// entry. The refresh shows the text at once, while joining the list is left to the entry's
// OnStart. With an empty key the entry is still added, but its key and element are left alone.
void LanguageMgr::AddLanguageEntry(Ptr<Engine::SceneObject> sceneObject, const std::string& key) {
  if (!sceneObject) return;
  Ptr<LanguageEntryBase> entry;
  if (sceneObject->GetComponent<Engine::PlainText>()) {
    entry = &GetOrAddEntry<LanguageText>(*sceneObject);
  } else if (sceneObject->GetComponent<Engine::Image>()) {
    entry = &GetOrAddEntry<LanguageImage>(*sceneObject);
  } else if (sceneObject->GetComponent<Engine::MeshText>()) {
    entry = &GetOrAddEntry<LanguageMeshText>(*sceneObject);
  }
  if (!entry || key.empty()) return;
  entry->langKey = key;
  entry->RefreshEntry();
}

// Sets the text once; no entry is made, so a later language change does not reach it.
void LanguageMgr::SetTextByKey(Engine::PlainText& text, std::string_view key) {
  text.text = GetTextByKey(key).value_or("");
  text.SetVerticesDirty();
}

void LanguageMgr::SetMeshTextByKey(Engine::MeshText& text, std::string_view key) {
  text.text = GetTextByKey(key).value_or("");
  text.SetVerticesDirty();
}

void LanguageMgr::SetImageByKey(Engine::Image& image, std::string_view key) {
  const std::string path = GetTextByKey(key).value_or("");
  if (path.empty()) return;
  image.SetSprite(LoadLanguageSprite(path, object()));
}

Ptr<Engine::Sprite> LoadLanguageSprite(const std::string& path, Engine::Object& holder) {
  return Vessa::VessaLoadManager::Instance()
      .LoadAsset(path, Engine::ObjectType::Of<Engine::Sprite>(), &holder)
      .As<Engine::Sprite>();
}

}  // namespace Brask
