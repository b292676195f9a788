/*
 * Checks how images loaded by path are copied into one shared page texture, counted by their users
 * and shown through a UV rectangle. A test makes a packer, lets one or more proxies load paths
 * into it, then compares what the raw images show with the packer's counts and the page's pixels.
 * When the last user lets go of a path, its slot stays behind as released and can be reused. If a
 * new image fits nowhere, the page is packed again without the released slots, and the old layout
 * stays if that fails too.
 */
#include "client/ui/atlas/dynamic_atlas.h"

#include "platform/render/frame_record.h"
#include "tests/support/client/client_test.h"

namespace Brask {
namespace {

using namespace Engine;
using testing::ElementsAre;

class DynamicAtlasTest : public ClientTest {
 protected:
  DynamicAtlasTest() {
    Create<Shader>("UI/RTCopyStd");
    // The sizes matter below. On a 64 pixel page a, b and c fit together, d fits only once a is
    // given up, and huge does not fit beside a. Icon/none.png is not in the list, so it serves as
    // the path that cannot be loaded.
    const std::tuple<const char*, int32_t, int32_t, Color> images[] = {
        {"Icon/red.png", 32, 32, kRed},  {"Icon/green.png", 16, 16, kGreen},  {"Icon/wide.png", 200, 50, kBlue},
        {"Icon/a.png", 40, 40, kRed},    {"Icon/b.png", 20, 20, kGreen},      {"Icon/c.png", 20, 20, kBlue},
        {"Icon/d.png", 40, 42, kYellow}, {"Icon/huge.png", 45, 45, kMagenta}, {"Icon/tiny.png", 8, 8, kCyan},
    };
    for (const auto& [path, width, height, color] : images) {
      // The values are captured by copy because the bindings refer to the local array, which is
      // gone once the constructor returns. The factory stays valid however late it runs.
      ShipAsset(path, [width, height, color] {
        auto& texture = Create<Texture>(width, height);
        texture.Fill(color);
        return Handle(texture);
      });
    }
    StartClient();
  }

  // The returned pointer is dereferenced unchecked, and a second packer called "icons" is refused
  // with null, so call this once per test. With limit 0 a slot has the image's own size; with
  // limit 64 a 200 x 50 image gets a 64 x 64 slot.
  DynamicAtlasPacker& MakePacker(int32_t size, int32_t limit = 0) {
    return *DynamicAtlasManager::CreatePacker(SceneObject::Create("Atlas"), "icons", size, size, limit, limit);
  }

  // The RawImage goes onto the object before the proxy that drives it. Each call makes a new
  // object, so two proxies count as two users of a path.
  DynamicImageProxy& Proxy() {
    auto& image = UiTransform::Create("Icon").object().AddComponent<RawImage>();
    return image.object().AddComponent<DynamicImageProxy>();
  }

  // The cast is to a reference, so a packer with another implementation throws std::bad_cast here
  // instead of giving null.
  static DynamicAtlasPackerReal& Real(DynamicAtlasPacker& packer) {
    return dynamic_cast<DynamicAtlasPackerReal&>(packer.implementation());
  }

  // The colour at the middle of what the proxy shows.
  static Color32 Shown(const DynamicImageProxy& proxy) {
    // Both pointers are dereferenced, so this is only for a proxy that shows a texture. Tests of
    // missing images compare texture() with null instead.
    const RawImage& image = *proxy.GetRawImageObj();
    return image.texture()->Sample(image.uvRect().center());
  }

  // Counts the copies recorded in the frame so far, whoever asked for them. A caller therefore
  // takes the count before and after its loads and uses the difference.
  static int CopyCount() {
    return static_cast<int>(std::ranges::count(Frame().commands, CommandKind::Copy, &RecordedCommand::kind));
  }
};

TEST_F(DynamicAtlasTest, ImagesTakeSlotsOfThePageApartByThePadding) {
  auto& packer = MakePacker(64);
  auto& red = Proxy();
  auto& green = Proxy();
  red.LoadImage("Icon/red.png", &packer);
  green.LoadImage("Icon/green.png", &packer);

  const Texture& page = *Real(packer).page();
  EXPECT_EQ(red.GetRawImageObj()->texture(), Handle<Texture>(page));
  EXPECT_EQ(red.GetRawImageObj()->uvRect(), (Rect{0, 0, 0.5f, 0.5f}));
  // Green starts at y = 33, which is the 32 rows of red plus one row of padding. Its 16 pixels are
  // a quarter of the 64 pixel page.
  EXPECT_EQ(green.GetRawImageObj()->uvRect(), (Rect{0, 33 / 64.0f, 0.25f, 0.25f}));
  // The points are the corners of both slots and two places outside them. Green's last pixel is
  // (15, 48), since 33 + 15 = 48, while row 32 is padding and must stay clear.
  for (const auto& [x, y, color] :
       {std::tuple(0, 0, kRed), std::tuple(31, 31, kRed), std::tuple(0, 33, kGreen), std::tuple(15, 48, kGreen),
        std::tuple(0, 32, kClear), std::tuple(40, 10, kClear)}) {
    EXPECT_EQ(page.GetPixel(x, y), ToColor32(color)) << x << "," << y;
  }
}

TEST_F(DynamicAtlasTest, APathIsCopiedOnceAndCountedByItsUsers) {
  auto& packer = MakePacker(64);
  auto& first = Proxy();
  auto& second = Proxy();
  const int before = CopyCount();
  first.LoadImage("Icon/red.png", &packer);
  second.LoadImage("Icon/red.png", &packer);
  EXPECT_EQ(CopyCount() - before, 1);
  EXPECT_EQ(second.GetRawImageObj()->uvRect(), first.GetRawImageObj()->uvRect());
  EXPECT_EQ(Real(packer).ReferenceCount("Icon/red.png"), 2);

  // One user is left after this, so the slot is not released yet, but the first proxy already
  // loses its texture. Only the second release brings the count to 0 and turns the slot into a
  // released one.
  first.ReleaseCurSprite();
  EXPECT_EQ(Real(packer).releaseNum, 0);
  EXPECT_EQ(first.GetRawImageObj()->texture(), nullptr);
  second.ReleaseCurSprite();
  EXPECT_EQ(Real(packer).releaseNum, 1);
  second.ReleaseCurSprite();
  EXPECT_EQ(Real(packer).ReferenceCount("Icon/red.png"), 0) << "an empty path is not released again";

  // A smaller image takes the released slot and is stretched over it.
  first.LoadImage("Icon/green.png", &packer);
  EXPECT_EQ(Real(packer).releaseNum, 0);
  EXPECT_EQ(first.GetRawImageObj()->uvRect(), (Rect{0, 0, 0.5f, 0.5f}));
  // Green is only 16 pixels wide, so finding it in the last pixel of the 32 pixel slot proves the
  // stretching.
  EXPECT_EQ(Real(packer).page()->GetPixel(31, 31), ToColor32(kGreen));
}

TEST_F(DynamicAtlasTest, AProxyAskedForANewPathReleasesTheOldOneAndIgnoresTheSamePath) {
  auto& packer = MakePacker(64);
  auto& proxy = Proxy();
  proxy.LoadImage("Icon/red.png", &packer);
  proxy.LoadImage("Icon/red.png", &packer);
  EXPECT_EQ(Real(packer).ReferenceCount("Icon/red.png"), 1);
  // Without a packer argument the image still lands in the packer used before. Red has to be
  // released before green looks for a place, or green could not have taken its slot.
  proxy.LoadImage("Icon/green.png", nullptr);
  EXPECT_EQ(Real(packer).ReferenceCount("Icon/red.png"), 0);
  EXPECT_EQ(Real(packer).releaseNum, 0) << "the green image took the released slot";
  EXPECT_EQ(Shown(proxy), ToColor32(kGreen));
}

TEST_F(DynamicAtlasTest, FixedSlotSizesAndMissingImages) {
  // Both limits are 64, so the slot is 64 x 64 whatever the image measures, and half of the 128
  // pixel page on each axis. The native size follows the slot, not the 200 x 50 image.
  auto& packer = MakePacker(128, 64);
  auto& wide = Proxy();
  wide.LoadImage("Icon/wide.png", &packer);
  wide.SetNativeSize();
  EXPECT_EQ(wide.GetRawImageObj()->uvRect(), (Rect{0, 0, 0.5f, 0.5f}));
  EXPECT_EQ(wide.GetRawImageObj()->uiTransform().sizeDelta, Vec2(64, 64));

  auto& missing = Proxy();
  // A failed load still ends the waiting, and the proxy still counts as a user of the path.
  missing.LoadImage("Icon/none.png", &packer);
  EXPECT_EQ(missing.GetRawImageObj()->texture(), nullptr);
  EXPECT_FALSE(missing.isWaitLoading);
  EXPECT_EQ(Real(packer).ReferenceCount("Icon/none.png"), 1);
}

TEST_F(DynamicAtlasTest, ACompactionMovesEveryShownImageAlongWithItsSlot) {
  auto& packer = MakePacker(64);
  auto& a = Proxy();
  auto& b = Proxy();
  auto& c = Proxy();
  // With its padding a takes 41 of the 64 pixels, which leaves strips 23 pixels wide or high. That
  // is enough for b and c at 20 pixels each.
  a.LoadImage("Icon/a.png", &packer);
  b.LoadImage("Icon/b.png", &packer);
  c.LoadImage("Icon/c.png", &packer);
  a.ReleaseCurSprite();
  ASSERT_EQ(Real(packer).releaseNum, 1);

  // 40 x 42 is higher than the released slot and fits nowhere else until the page is packed again.
  auto& d = Proxy();
  // Packed again without a, d lies at the origin and the strip below it starts at 42 + 1 = 43. It
  // is 21 pixels high, just enough for a 20 pixel image and its padding. The proxies of b and c
  // must get new UV rectangles, or they would show the wrong part of the page.
  d.LoadImage("Icon/d.png", &packer);
  EXPECT_EQ(Real(packer).releaseNum, 0);
  EXPECT_EQ(Real(packer).packer()->rectangleCount(), 3);
  EXPECT_EQ(d.GetRawImageObj()->uvRect(), (Rect{0, 0, 40 / 64.0f, 42 / 64.0f}));
  for (const auto& [proxy, color] : {std::pair(&b, kGreen), std::pair(&c, kBlue), std::pair(&d, kYellow)}) {
    EXPECT_EQ(Shown(*proxy), ToColor32(color)) << proxy->imagePath.value();
  }
  EXPECT_FALSE(b.GetRawImageObj()->uvRect() == c.GetRawImageObj()->uvRect());
}

TEST_F(DynamicAtlasTest, ACompactionThatCannotFitKeepsTheOldLayout) {
  auto& packer = MakePacker(64);
  auto& a = Proxy();
  auto& b = Proxy();
  a.LoadImage("Icon/a.png", &packer);
  b.LoadImage("Icon/b.png", &packer);
  b.ReleaseCurSprite();
  const Rect before = a.GetRawImageObj()->uvRect();

  auto& huge = Proxy();
  // Even without b the page cannot hold both, as 40 + 1 + 45 = 86 is more than 64. The attempt
  // must leave a's slot and the released one as they were.
  huge.LoadImage("Icon/huge.png", &packer);
  EXPECT_EQ(huge.GetRawImageObj()->texture(), nullptr);
  EXPECT_FALSE(huge.isWaitLoading) << "the new path is answered, with no texture";
  EXPECT_THAT(TakeLog(LogLevel::Error), testing::IsEmpty());
  EXPECT_EQ(Real(packer).releaseNum, 1);
  EXPECT_EQ(a.GetRawImageObj()->uvRect(), before);
  EXPECT_EQ(Shown(a), ToColor32(kRed));

  // The released slot is still there for an image that fits it.
  auto& tiny = Proxy();
  tiny.LoadImage("Icon/tiny.png", &packer);
  EXPECT_EQ(Real(packer).releaseNum, 0);
  EXPECT_EQ(Shown(tiny), ToColor32(kCyan));
}

TEST_F(DynamicAtlasTest, WithoutTheAtlasEveryImageIsItsOwnTexture) {
  DynamicAtlasManager::useDynamicAtlas() = false;
  auto& packer = MakePacker(64);
  auto& proxy = Proxy();
  proxy.LoadImage("Icon/green.png", &packer);
  EXPECT_EQ(proxy.GetRawImageObj()->texture()->width(), 16);
  EXPECT_EQ(proxy.GetRawImageObj()->uvRect(), (Rect{0, 0, 1, 1}));
  auto& missing = Proxy();
  // With the atlas on, a missing image clears isWaitLoading; here the flag stays set.
  missing.LoadImage("Icon/none.png", &packer);
  EXPECT_TRUE(missing.isWaitLoading) << "nothing is reported";
}

TEST_F(DynamicAtlasTest, IdentifiersAreUniqueAndDestroyingAPackerUnregistersIt) {
  auto& holder = SceneObject::Create("Atlas");
  // Three creations are refused, each with null and one logged error: an empty identifier, an
  // identifier already in use, and a second packer on the same object. The log is compared in that
  // order.
  EXPECT_EQ(DynamicAtlasManager::CreatePacker(holder, "", 64, 64, 0, 0), nullptr);
  auto* packer = DynamicAtlasManager::CreatePacker(holder, "icons", 64, 64, 0, 0).get();
  ASSERT_NE(packer, nullptr);
  EXPECT_EQ(DynamicAtlasManager::CreatePacker(SceneObject::Create("Other"), "icons", 64, 64, 0, 0), nullptr);
  EXPECT_EQ(DynamicAtlasManager::CreatePacker(holder, "more", 64, 64, 0, 0), nullptr);
  EXPECT_THAT(TakeLog(LogLevel::Error),
              ElementsAre("空的标识符，创建无效", "动态图集系统：重复的标识符，identifie:icons",
                          "动态图集系统：不允许在对象身上重复创建DynamicAtlasPacker，name:Atlas"));
  EXPECT_EQ(DynamicAtlasManager::GetPacker("icons"), packer);

  // The page is a RenderTexture owned along with the packer, so removing the packer must lower the
  // live count by one. Both results are read after a Step.
  const int pages = LiveCount<RenderTexture>();
  DynamicAtlasManager::RemovePacker(holder);
  Step();
  EXPECT_EQ(DynamicAtlasManager::GetPacker("icons"), nullptr);
  EXPECT_EQ(LiveCount<RenderTexture>(), pages - 1);
}

TEST_F(DynamicAtlasTest, TheDebugPanelTogglesAndTheReportListsTheCounts) {
  auto& packer = MakePacker(64);
  Proxy().LoadImage("Icon/red.png", &packer);
  // The first call adds the panel as a child of the packer's object and the second takes it away
  // again. The panel has the size of the page, 64 x 64, shown at half scale.
  packer.ActiveRTDebugPanel();
  ASSERT_EQ(packer.object().children().size(), 1u);
  const SceneObject& panel = *packer.object().children()[0];
  EXPECT_EQ(panel.name(), "DebugRTPanel");
  EXPECT_EQ(panel.transform().localScale(), Vec3(0.5f));
  EXPECT_EQ(UiTransform::Of(&panel.transform())->sizeDelta, Vec2(64, 64));
  packer.ActiveRTDebugPanel();
  Step();
  EXPECT_TRUE(packer.object().children().empty());

  // The report is written at the error level as two entries, first a line for the placed
  // rectangle, then the totals with the user count of the path.
  packer.LogInfo();
  EXPECT_THAT(TakeLog(LogLevel::Error),
              ElementsAre("x:0 y:0 width:32 height32 name:Icon/red.png release:False\n",
                          "releaseNum:0\ntextureWidth:64\ntextureHeight:64\nsingleImgLimitedWidth:0\n"
                          "singleImgLimitedHeight:0\npath:Icon/red.png count:1\n"));
}

}  // namespace
}  // namespace Brask
