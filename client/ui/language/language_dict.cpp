/*
 * Turns a language file into a map from key to text and answers look-ups from it. Construction
 * runs Reload, which takes the path from FilePath, loads the file through the load manager and
 * hands its text to Parse. GetText reports an absent key as none, while the virtual GetTextByKey
 * puts readable words in its place, so the editor dictionary only has to wrap that result.
 */
#include "client/ui/language/language_dict.h"

#include "client/framework/asset/load_manager.h"
#include "client/framework/util/text.h"
#include "core/base/error.h"
#include "platform/system/log.h"

namespace Brask {

LanguageDict::LanguageDict(std::string lang) : lang(std::move(lang)) { Reload(); }

std::optional<std::string> LanguageDict::FilePath(std::string_view lang) {
  // The code also comes from the stored settings; it names a file and never a folder.
  if (lang.find_first_of("/\\") != std::string_view::npos) return std::nullopt;
  return Format("{0}/{1}{2}", LanguageFolder, ToLower(lang), LanguageFileExt);
}

std::map<std::string, std::string, std::less<>> LanguageDict::Parse(std::string_view text) {
  std::map<std::string, std::string, std::less<>> texts;
  size_t begin = 0;
  // The bound includes text.size(), so a text that ends in a line feed yields one last empty line,
  // which has no "=" and is skipped.
  while (begin <= text.size()) {
    size_t end = text.find('\n', begin);
    if (end == std::string_view::npos) end = text.size();
    // A carriage return before the line feed stays at the end of the text.
    const std::string_view line = text.substr(begin, end - begin);
    begin = end + 1;
    // Only the first "=" splits the line: "a=b=c" gives the key "a" and the text "b=c".
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos || equals == 0) continue;
    std::string key(line.substr(0, equals));
    if (texts.contains(key)) throw DataError("LanguageDict: the key " + key + " is repeated");
    texts.emplace(std::move(key), ReplaceAll(line.substr(equals + 1), "^", "\n"));
  }
  return texts;
}

bool LanguageDict::Reload() {
  const std::optional<std::string> path = FilePath(lang);
  const std::optional<std::string> text =
      path ? Vessa::VessaLoadManager::Instance().LoadFileBytesAsset(*path) : std::nullopt;
  if (text && !text->empty()) {
    // Parse throws before the assignment takes place, so a repeated key leaves the earlier texts
    // as they were.
    dictText = Parse(*text);
    return true;
  }
  Engine::LogWarning("Read Language File Failed!\u3000" + lang);
  if (!dictText) {
    Engine::LogWarning("Load Language Failed! " + lang);
    dictText.emplace();
  }
  return false;
}

std::string LanguageDict::GetTextByKey(std::string_view key) const {
  if (key.empty()) return "Key is nil";
  if (auto text = GetText(key)) return *std::move(text);
  return "Key(" + std::string(key) + ") does not exist!";
}

std::optional<std::string> LanguageDict::GetText(std::string_view key) const {
  if (!dictText) return std::nullopt;
  const auto found = dictText->find(key);
  if (found == dictText->end()) return std::nullopt;
  return found->second;
}

// Replaces the text of a known key. The text is stored as given, "^" included, and the next
// successful Reload drops it with the rest of the map.
void LanguageDict::AddText(const std::string& key, std::string text) {
  if (!dictText) dictText.emplace();
  (*dictText)[key] = std::move(text);
}

std::string LanguageEditorDict::GetTextByKey(std::string_view key) const {
  return Format("【{0}】{1}", key, LanguageDict::GetTextByKey(key));
}

std::string FormatLanguageText(std::string_view text, std::span<const FormatArg> args) {
  std::optional<std::string> formatted = TryFormatArgs(text, args);
  if (!formatted) throw ArgumentError("LanguageMgr: the text is not a valid format: " + std::string(text));
  return *std::move(formatted);
}

}  // namespace Brask
