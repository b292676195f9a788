// Components that fill a text or an image from the current language and are refreshed when it changes.
#pragma once

#include <string>

#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace Brask {

class LanguageEntryBase : public Engine::Component {
 public:
  virtual void RefreshEntry() = 0;

  std::string langKey;
};

template <class T>
class LanguageEntry : public LanguageEntryBase {
 public:
  // Found on the same object the first time it is asked for.
  Ptr<T> BindEntry() {
    if (!bindEntry) bindEntry = object().template GetComponent<T>();
    return bindEntry.get();
  }
  // Empty for an empty key.
  std::string LangText() const;

  Engine::Handle<T> bindEntry;

 protected:
  void OnStart() override;
  void OnDestroy() override;
};

class LanguageText final : public LanguageEntry<Engine::PlainText> {
 public:
  void RefreshEntry() override;
};

class LanguageMeshText final : public LanguageEntry<Engine::MeshText> {
 public:
  void RefreshEntry() override;
};

// The key's text is the path of a sprite.
class LanguageImage final : public LanguageEntry<Engine::Image> {
 public:
  void RefreshEntry() override;
};

// The key's text is a folder: the sprite "{text}/{imagePath}" is tried first, then `imagePath` itself.
class LanguageImageRule final : public LanguageEntry<Engine::Image> {
 public:
  void RefreshEntry() override;

  std::string imagePath;
};

}  // namespace Brask
