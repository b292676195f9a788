// The texts of one language, read from its language file: one entry a line, a key, "=" and the text.
#pragma once

#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/base/format.h"

namespace Brask {

class LanguageDict {
 public:
  static constexpr const char* LanguageFolder = "Language";
  static constexpr const char* LanguageFileExt = ".txt";

  // Loads at once. A key that a file repeats raises a DataError.
  explicit LanguageDict(std::string lang);
  virtual ~LanguageDict() = default;

  // Exactly as the caller gave it: "EN" and "en" are two dictionaries of one file.
  const std::string& Lang() const { return lang; }
  bool isValid() const { return dictText.has_value(); }
  // False when the file gave no text; the texts loaded before, or an empty map, are kept.
  bool Reload();

  // A placeholder for a key that is empty or unknown.
  virtual std::string GetTextByKey(std::string_view key) const;
  std::optional<std::string> GetText(std::string_view key) const;
  void AddText(const std::string& key, std::string text);

  // Language/en.txt for "en" and "EN"; none for a code that would lead out of the folder.
  static std::optional<std::string> FilePath(std::string_view lang);
  // A repeated key raises a DataError.
  static std::map<std::string, std::string, std::less<>> Parse(std::string_view text);

 protected:
  std::string lang;
  std::optional<std::map<std::string, std::string, std::less<>>> dictText;
};

// Shows each key beside its text.
class LanguageEditorDict final : public LanguageDict {
 public:
  using LanguageDict::LanguageDict;

  std::string GetTextByKey(std::string_view key) const override;
};

// Texts are composite formats, read by our own formatter; one that is malformed raises an ArgumentError.
std::string FormatLanguageText(std::string_view text, std::span<const FormatArg> args);

}  // namespace Brask
