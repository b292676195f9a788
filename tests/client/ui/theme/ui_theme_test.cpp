/*
 * Checks how palette colours reach text: as HTML strings, through colour-number adapters and
 * through a toggle's label. The fixture defines the theme asset with two colours, so indexes 0 and
 * 1 are valid until a test swaps the colours, the theme or the asset itself. Labels are built on
 * new UI objects, and results are read back from them.
 */
#include "client/ui/theme/ui_theme.h"

#include "platform/files/assets.h"
#include "tests/support/platform/engine_test.h"

namespace Brask {
namespace {

using namespace Engine;

class UIThemeTest : public EngineTest {
 protected:
  UIThemeTest() {
    Assets().Define(UITheme::kResource, [] {
      auto& theme = Create<UITheme>();
      theme.colors = {kRed, Color(0.2f, 0.4f, 0.6f, 0.8f)};
      return Handle(theme);
    });
  }

  template <class T>
  T& Element() {
    return UiTransform::Create("Element").object().AddComponent<T>();
  }
};

TEST_F(UIThemeTest, ColourStringsComeFromThePaletteOrAreWhite) {
  // 0.2, 0.4, 0.6 and 0.8 of 255 round to 51, 102, 153 and 204.
  const std::tuple<int32_t, const char*, const char*> cases[] = {
      {0, "FF0000FF", "FF0000"}, {1, "336699CC", "336699"}, {-1, "FFFFFFFF", "FFFFFF"}, {2, "FFFFFFFF", "FFFFFF"}};
  // Indexes -1 and 2 miss the two-entry palette on either side and must give opaque white instead
  // of failing.
  for (const auto& [index, rgba, rgb] : cases) {
    EXPECT_EQ(UITheme::GetColorHTMLStringRGBA(index), rgba) << index;
    EXPECT_EQ(UITheme::GetColorHTMLStringRGB(index), rgb) << index;
  }
  UITheme::ChangeThemeColors({kGreen});
  EXPECT_EQ(UITheme::GetColorHTMLStringRGB(0), "00FF00");
}

TEST_F(UIThemeTest, AnAdapterRecoloursOnlyWhenItsNumberChanges) {
  auto& label = Element<PlainText>();
  auto& adapter = label.object().AddComponent<UITextColorAdapter>([&](auto& added) { added.text = label; });
  adapter.SetColorNumber(1);
  EXPECT_EQ(label.color(), Color(0.2f, 0.4f, 0.6f, 0.8f));

  auto& other = Create<UITheme>();
  other.colors = {kBlue, kYellow};
  // Taken before the change, because a handle turns false once the object it refers to is gone.
  const Handle<UITheme> first = UITheme::theme();
  UITheme::ChangeTheme(&other);
  EXPECT_FALSE(first) << "the old theme is unloaded";
  // Entry 1 is yellow by now, but the adapter still holds number 1 and leaves the label alone.
  adapter.SetColorNumber(1);
  EXPECT_EQ(label.color(), Color(0.2f, 0.4f, 0.6f, 0.8f)) << "the same number does not recolour";
  adapter.SetColorNumber(5);
  EXPECT_EQ(label.color(), Color(0.2f, 0.4f, 0.6f, 0.8f)) << "beyond the palette";
  adapter.SetColorNumber(0);
  EXPECT_EQ(label.color(), kBlue);

  auto& mesh = Element<MeshText>();
  auto& meshAdapter = mesh.object().AddComponent<MeshTextColorAdapter>([&](auto& added) { added.text = mesh; });
  meshAdapter.SetColorNumber(1);
  EXPECT_EQ(mesh.color(), kYellow);
}

TEST_F(UIThemeTest, WithoutAThemeAssetNothingIsColoured) {
  // Replaces the fixture's definition before this test asks for the theme, so the lookup finds an
  // empty handle.
  Assets().Define(UITheme::kResource, [] { return Handle<Object>(); });
  auto& label = Element<PlainText>();
  auto& adapter = label.object().AddComponent<UITextColorAdapter>([&](auto& added) { added.text = label; });
  adapter.SetColorNumber(1);
  EXPECT_EQ(label.color(), kWhite);
  EXPECT_EQ(UITheme::GetColorHTMLStringRGBA(0), "FFFFFFFF");
}

TEST_F(UIThemeTest, AToggleColoursAndSizesItsLabel) {
  auto& label = Element<PlainText>();
  auto& shadow = label.object().AddComponent<Shadow>();
  auto& toggle = label.object().AddComponent<Toggle>();
  auto& colors = label.object().AddComponent<ToggleTextColor>([&](ToggleTextColor& added) {
    added.text = label;
    added.shadow = shadow;
  });
  label.fontSize = 20;
  Step();
  EXPECT_EQ(label.color(), kWhite);
  EXPECT_EQ(shadow.effectColor, kBlack);
  toggle.SetOn(true);
  EXPECT_EQ(label.color(), kRed);
  EXPECT_EQ(shadow.effectColor, kWhite);
  EXPECT_EQ(label.fontSize, 20) << "sizes of 0 keep the size";

  colors.selectSize = 30;
  colors.unSelectSize = 24;
  toggle.SetOn(false);
  EXPECT_EQ(label.fontSize, 24);
  // Goes straight to the component, not through the toggle, and must still apply the select size.
  colors.SetIsOn(true);
  EXPECT_EQ(label.fontSize, 30);
}

}  // namespace
}  // namespace Brask
