/*
 * Holds one current palette for all callers and hands out its colours as hexadecimal text or
 * straight to text components. Reads go through UITheme::theme, which loads the built-in asset on
 * demand. Replacing the theme or its colours notifies nobody: an adapter shows the new palette
 * only after another ApplyColor or a change of its number.
 */
#include "client/ui/theme/ui_theme.h"

#include "core/base/format.h"
#include "platform/files/assets.h"
#include "platform/scene/runtime.h"

namespace Brask {
namespace {

struct CurrentTheme {
  Engine::Handle<UITheme> s_theme;
};

Engine::Color32 PaletteColor(int32_t index) {
  const Ptr<UITheme> current = UITheme::theme();
  if (!current || index < 0 || index >= Count(current->colors)) return Engine::ToColor32(Engine::kWhite);
  return Engine::ToColor32(current->colors[index]);
}

}  // namespace

Ptr<UITheme> UITheme::theme() {
  CurrentTheme& current = Engine::State<CurrentTheme>();
  // While the asset can't be loaded, each call tries again.
  if (!current.s_theme) current.s_theme = Engine::Assets().LoadResource(kResource).As<UITheme>();
  return current.s_theme.get();
}

void UITheme::ChangeTheme(Ptr<UITheme> theme) {
  CurrentTheme& current = Engine::State<CurrentTheme>();
  // Passing the theme already in use must not destroy it. Passing none clears the slot, and the
  // next read loads the built-in theme.
  if (current.s_theme && current.s_theme != theme) Engine::DestroyImmediate(*current.s_theme);
  current.s_theme = theme;
}

void UITheme::ChangeThemeColors(std::vector<Engine::Color> targetColors) {
  // Reads the slot directly and so loads nothing: without a current theme the colours are dropped.
  if (const Ptr<UITheme> current = Engine::State<CurrentTheme>().s_theme.get())
    current->colors = std::move(targetColors);
}

std::string UITheme::GetColorHTMLStringRGBA(int32_t index) {
  const Engine::Color32 color = PaletteColor(index);
  // Red 255, green 128, blue 0 and alpha 255 give FF8000FF, with no leading hash sign.
  return Format("{0:X2}{1:X2}{2:X2}{3:X2}", color.r, color.g, color.b, color.a);
}

std::string UITheme::GetColorHTMLStringRGB(int32_t index) {
  const Engine::Color32 color = PaletteColor(index);
  return Format("{0:X2}{1:X2}{2:X2}", color.r, color.g, color.b);
}

template <class Text>
void TextColorAdapter<Text>::SetColorNumber(int32_t number) {
  // The number starts at 0, so setting 0 first applies no colour; ApplyColor does that.
  if (number == m_colorNumber) return;
  m_colorNumber = number;
  ApplyColor();
}

template <class Text>
void TextColorAdapter<Text>::ApplyColor() {
  const Ptr<UITheme> current = UITheme::theme();
  if (!current || !text || m_colorNumber < 0 || m_colorNumber >= Count(current->colors)) return;
  text->SetColor(current->colors[m_colorNumber]);
}

// The template's bodies are in this source file, so both versions have to be instantiated here for
// other code to link.
template class TextColorAdapter<Engine::PlainText>;
template class TextColorAdapter<Engine::MeshText>;

void ToggleTextColor::OnStart() {
  toggle = object().GetComponent<Engine::Toggle>();
  if (!toggle) return;
  toggle->valueChanged.Add(*this, [this](bool on) { UpdateState(on); });
  // The listener only hears later changes, so the initial state is applied by hand.
  UpdateState(toggle->isOn());
}

void ToggleTextColor::UpdateState(bool on) {
  const Engine::Color& color = on ? selectedColor : unSelectedColor;
  if (text) text->SetColor(color);
  if (meshText) meshText->SetColor(color);
  if (shadow) shadow->effectColor = on ? selectShadow : unSelectShadow;
  const int32_t size = on ? selectSize : unSelectSize;
  // The size reaches only the plain text; the mesh text gets just the colour.
  if (size > 0 && text) {
    text->fontSize = size;
    text->SetVerticesDirty();
  }
}

}  // namespace Brask
