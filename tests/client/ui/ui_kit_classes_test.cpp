/*
 * Drives the language texts, the dynamic atlas and the grey effect from Lua, as scripts do. The
 * fixture puts language files, a shader and an icon in place and then starts the client. Tests
 * hand engine objects to scripts as globals and compare either the returned values, joined by
 * spaces, or the state of the components.
 */
#include "client/ui/atlas/dynamic_atlas.h"
#include "client/ui/effect/image_clip.h"
#include "client/ui/language/language_mgr.h"
#include "tests/support/client/client_test.h"

namespace Brask {
namespace {

using namespace Engine;

class UiKitClassesTest : public ClientTest {
 protected:
  UiKitClassesTest() {
    WriteFile("data/assets/Language/en.txt", "title=Hello\ncount={0} of {1:D2} {2}\n");
    WriteFile("data/assets/Language/fr.txt", "title=Bonjour\n");
    Create<Shader>("UI/RTCopyStd");
    ShipAsset("Icon/red.png", [] {
      auto& texture = Create<Texture>(8, 8);
      texture.Fill(kRed);
      return Handle(texture);
    });
    StartClient();
  }
};

TEST_F(UiKitClassesTest, ScriptsReadTextsInTheCurrentLanguage) {
  EXPECT_EQ(RunLua("local m = Brask.QzUI.MultiLanguage.LanguageMgr.Instance\n"
                   "return m:GetTextByKey('title'), m:GetTextByKey(nil), m:GetCurrnetLang()"),
            "Hello Key is nil en");
  // D2 pads to two digits, so 7 becomes 07 and 2 becomes 02. The parentheses round pcall keep only
  // its first result, which leaves the error text out of the comparison.
  EXPECT_EQ(
      RunLua("local m = Brask.QzUI.MultiLanguage.LanguageMgr.Instance\n"
             "return m:GetFormatTextByKeyM('count', {3, 7, 'apples'}), m:GetFormatTextByKey3('count', 'a', 2, 'c'),\n"
             "  (pcall(m.GetFormatTextByKey2, m, 'count', 1, 2))"),
      "3 of 07 apples a of 02 c false")
      << "a missing argument is an error to the script";
  RunLua("Brask.QzUI.MultiLanguage.LanguageMgr.Instance:SetCurrentLanguage('fr')");
  // The language set by the script before persists, because both runs reach the same Instance.
  EXPECT_EQ(RunLua("local m = Brask.QzUI.MultiLanguage.LanguageMgr.Instance\n"
                   "local all = m:GetAllLanguages()\n"
                   "return m:GetTextByKey('title'), #all, all[2]"),
            "Bonjour 2 fr");
}

TEST_F(UiKitClassesTest, ScriptsMakeAPackerAndShowAnImageThroughIt) {
  auto& holder = SceneObject::Create("Atlas");
  auto& image = UiTransform::Create("Icon").object().AddComponent<RawImage>();
  SetGlobal("holder", Handle(holder));
  SetGlobal("icon", Handle(image.object()));
  RunLua(
      "local atlas = Brask.xFrame.DynamicAtlas\n"
      "local packer = atlas.DynamicAtlasManager.CreatePacker(holder, 'icons', 64, 64, 0, 0)\n"
      "local proxy = icon:AddComponent(atlas.DynamicImageProxy)\n"
      "proxy:LoadImage('Icon/red.png', atlas.DynamicAtlasManager.GetPacker('icons'))");
  // The 8 by 8 icon takes an eighth of the 64 by 64 page in each direction. Pixel (7, 7) is its
  // far corner, where a copy cut short would show.
  EXPECT_EQ(image.uvRect(), (Rect{0, 0, 8 / 64.0f, 8 / 64.0f}));
  EXPECT_EQ(image.texture()->GetPixel(7, 7), ToColor32(kRed));
  EXPECT_EQ(RunLua("return Brask.xFrame.DynamicAtlas.DynamicAtlasManager.useDynamicAtlas"), "true");
}

TEST_F(UiKitClassesTest, ScriptsGreyAGraphic) {
  Create<Shader>(UIGray::kGrayShader);
  auto& image = UiTransform::Create("Icon").object().AddComponent<Image>();
  // Starting without grey ensures that the material seen below comes from SetGray.
  image.object().AddComponent<UIGray>([](UIGray& gray) { gray.isStartGray = false; });
  SetGlobal("icon", Handle(image.object()));
  RunLua("icon:GetComponent(Brask.xFrame.UIGray):SetGray(true)");
  // Compares addresses: the image must use the shared grey material itself, not a copy.
  EXPECT_EQ(&image.material(), &UIGray::GrayMat());
}

}  // namespace
}  // namespace Brask
