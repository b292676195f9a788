// The numbered palette that texts take their colours from, and the components that colour texts.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/controls.h"
#include "platform/ui/graphic.h"
#include "platform/ui/text.h"

namespace Brask {

class UITheme final : public Engine::Object {
 public:
  static constexpr const char* kResource = "UITheme";

  // Loaded from the built-in resources when there is none; none when that asset is missing.
  static Ptr<UITheme> theme();
  // Unloads the current one first.
  static void ChangeTheme(Ptr<UITheme> theme);
  static void ChangeThemeColors(std::vector<Engine::Color> targetColors);
  // RRGGBBAA in upper-case hexadecimal; white for an index outside the palette.
  static std::string GetColorHTMLStringRGBA(int32_t index);
  static std::string GetColorHTMLStringRGB(int32_t index);

  std::vector<Engine::Color> colors;
};

// Remembers a colour number for one text and recolours it when the number changes.
template <class Text>
class TextColorAdapter : public Engine::Component {
 public:
  int32_t colorNumber() const { return m_colorNumber; }
  void SetColorNumber(int32_t number);
  // Only when the number is inside the current palette.
  void ApplyColor();

  Engine::Handle<Text> text;

 private:
  int32_t m_colorNumber = 0;
};

class UITextColorAdapter final : public TextColorAdapter<Engine::PlainText> {};
class MeshTextColorAdapter final : public TextColorAdapter<Engine::MeshText> {};

// Colours and sizes a toggle's label by its state.
class ToggleTextColor : public Engine::Component {
 public:
  void SetIsOn(bool on) { UpdateState(on); }
  void UpdateState(bool on);

  Engine::Color unSelectedColor = Engine::kWhite;
  Engine::Color selectedColor = Engine::kRed;
  int32_t selectSize = 0;  // 0 or less keeps the size.
  int32_t unSelectSize = 0;
  Engine::Handle<Engine::PlainText> text;
  Engine::Handle<Engine::MeshText> meshText;
  Engine::Handle<Engine::Shadow> shadow;
  Engine::Color unSelectShadow = Engine::kBlack;
  Engine::Color selectShadow = Engine::kWhite;
  Engine::Handle<Engine::Toggle> toggle;

 protected:
  void OnStart() override;
};

}  // namespace Brask
