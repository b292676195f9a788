#include "platform/ui/controls.h"
#include "platform/ui/image.h"
#include "platform/ui/scroll_container.h"
#include "platform/ui/text.h"
#include "tests/support/platform/engine_test.h"

namespace Brask::Engine {
namespace {

const Vec2 kMiddle(960, 540);

class UiTest : public EngineTest {
 protected:
  template <class T>
  T& Add(Transform& parent, const Vec2& size) {
    return UiTransform::Create("element", &parent, size).object().AddComponent<T>();
  }

  Canvas& canvas = SceneObject::Create("canvas").AddComponent<Canvas>();
};

TEST_F(UiTest, AnchoredAndLocalPositionAreOneState) {
  SceneObject& object = SceneObject::Create("panel", &canvas.transform());
  const Handle<Transform> before = object.transform();
  UiTransform& panel = object.AddComponent<UiTransform>();
  EXPECT_TRUE(before == &panel);

  panel.SetAnchors({0, 1});
  panel.anchoredPosition = {60, -40};
  EXPECT_THAT(panel.localPosition(), IsCloseTo(Vec3(-900, 500, 0)));
  panel.SetLocalPosition({});
  EXPECT_THAT(panel.anchoredPosition, IsCloseTo(Vec2(960, -540)));

  panel.Stretch();
  panel.SetOffsetMin({90, 0});
  EXPECT_THAT(panel.WorldCorners()[0], IsCloseTo(Vec3(90, 0, 0)));
  EXPECT_THAT(panel.WorldCorners()[2], IsCloseTo(Vec3(1920, 1080, 0)));
}

TEST_F(UiTest, LayoutStacksActiveChildrenByTheirPreferredSizes) {
  auto& layout = Add<VerticalLayout>(canvas.transform(), {200, 500});
  layout.padding = {.left = 5, .top = 20};
  layout.spacing = 10;
  layout.expandChildHeight = false;
  Add<SizeElement>(layout.transform(), {}).preferredHeight = 50;
  Add<SizeElement>(layout.transform(), {}).object().SetActive(false);
  auto& label = Add<PlainText>(layout.transform(), {});
  label.text = "第一行\nsecond";

  Step();

  EXPECT_THAT(label.uiTransform().offsetMax(), IsCloseTo(Vec2(200, -80)));
  EXPECT_THAT(label.uiTransform().rect().size(), IsCloseTo(Vec2(195, 28)));
  EXPECT_EQ(label.preferredWidth(), 42);
}

TEST_F(UiTest, AGraphicIsRebuiltOnlyWhenSomethingChanged) {
  auto& image = Add<Image>(Add<Mask>(canvas.transform(), {50, 50}).transform(), {100, 40});
  image.SetSprite(Create<Sprite>(Create<Texture>(10, 10)));
  image.sprite()->padding = {1, 0, 0, 5};
  StepFrames(2);
  EXPECT_EQ(image.rebuildCount(), 1);
  EXPECT_THAT(image.drawn().geometry.vertices[1].position, IsCloseTo(Vec3(-40, 0, 0)));
  EXPECT_THAT(image.drawn().geometry.vertices[1].uv0, IsCloseTo(Vec2(0.1f, 0.5f)));
  EXPECT_EQ(image.drawn().materials[0]->GetInt("_Stencil"), 1);

  image.SetNativeSize();
  image.SetColor(kRed);
  Step();
  EXPECT_EQ(image.rebuildCount(), 2);
}

TEST_F(UiTest, AClickReachesTheNearestHandlerAboveTheFrontGraphicThroughACamera) {
  canvas.camera = SceneObject::Create("camera").AddComponent<Camera>();
  int backClicks = 0;
  Add<Image>(canvas.transform(), {400, 400}).object().AddComponent<Button>().clicked.Add([&] { ++backClicks; });
  auto& toggle = Add<Toggle>(canvas.transform(), {});
  Add<Image>(toggle.transform(), {100, 100});
  Step();

  Click(kMiddle + Vec2(49, 0));
  Click(kMiddle + Vec2(51, 0));
  Drag(kMiddle + Vec2(60, 0), kMiddle + Vec2(500, 0));

  EXPECT_TRUE(toggle.isOn());
  EXPECT_EQ(backClicks, 1);
}

TEST_F(UiTest, ScrollingFollowsDragsAndCodeAndComesBackFromPastTheEnd) {
  auto& scroller = Add<Image>(canvas.transform(), {200, 300}).object().AddComponent<ScrollContainer>();
  UiTransform& content = UiTransform::Create("content", &scroller.transform(), {200, 1300});
  content.SetAnchors(content.pivot = {0.5f, 1});
  scroller.content = content;
  scroller.horizontal = false;
  std::vector<float> reports;
  scroller.valueChanged.Add([&](Vec2 position) { reports.push_back(position.y); });

  Drag(kMiddle, kMiddle + Vec2(30, 100), 1);
  content.anchoredPosition.y = 500;
  StepFrames(2);
  Drag(kMiddle, kMiddle + Vec2(0, -600), 1);

  EXPECT_THAT(reports, testing::Pointwise(testing::FloatNear(1e-4f), {1.0f, 0.9f, 0.5f, 1.1f, 1.0f}));
  EXPECT_THAT(content.anchoredPosition, IsCloseTo(Vec2()));
}

}  // namespace
}  // namespace Brask::Engine
