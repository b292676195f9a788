/*
 * Keeps one interface element in step with the current language. At its start an entry finds its
 * element, shows its text and joins the manager's list; from then on the manager calls
 * RefreshEntry at a language change, until OnDestroy takes the entry off the list. Each
 * RefreshEntry reads the text through LangText and writes it to its own kind of element.
 */
#include "client/ui/language/language_entry.h"

#include "client/ui/language/language_mgr.h"

namespace Brask {

template <class T>
std::string LanguageEntry<T>::LangText() const {
  const Ptr<LanguageMgr> manager = LanguageMgr::Instance();
  if (langKey.empty() || !manager) return "";
  return manager->GetTextByKey(langKey).value_or("");
}

template <class T>
void LanguageEntry<T>::OnStart() {
  // An object without the element is never put on the manager's list.
  if (!BindEntry()) return;
  RefreshEntry();
  if (const Ptr<LanguageMgr> manager = LanguageMgr::Instance()) manager->AddLanguageEntry(*this);
}

template <class T>
void LanguageEntry<T>::OnDestroy() {
  if (const Ptr<LanguageMgr> manager = LanguageMgr::Instance()) manager->RemoveLanguageEntry(*this);
}

// The template's members are defined in this source file, so each element type needs an
// instantiation here to link.
template class LanguageEntry<Engine::PlainText>;
template class LanguageEntry<Engine::MeshText>;
template class LanguageEntry<Engine::Image>;

void LanguageText::RefreshEntry() {
  if (const auto text = BindEntry()) {
    text->text = LangText();
    text->SetVerticesDirty();
  }
}

void LanguageMeshText::RefreshEntry() {
  if (const auto text = BindEntry()) {
    text->text = LangText();
    text->SetVerticesDirty();
  }
}

// A path that names no sprite clears the image.
void LanguageImage::RefreshEntry() {
  const auto image = BindEntry();
  if (!image) return;
  const std::string path = LangText();
  if (path.empty()) return;
  image->SetSprite(LoadLanguageSprite(path, object()));
}

// Without either sprite the image keeps what it shows.
void LanguageImageRule::RefreshEntry() {
  const auto image = BindEntry();
  if (!image) return;
  const std::string folder = LangText();
  Ptr<Engine::Sprite> sprite;
  // With the text "en" and the image path "icons/ok", "en/icons/ok" is tried first, then
  // "icons/ok".
  if (!folder.empty()) sprite = LoadLanguageSprite(Format("{0}/{1}", folder, imagePath), object());
  if (!sprite) sprite = LoadLanguageSprite(imagePath, object());
  if (sprite) image->SetSprite(sprite);
}

}  // namespace Brask
