/*
 * Checks the UI on a 1920 by 1080 screen: placement, layouts, mesh building, clicks and scrolling.
 * Each test hangs elements below the fixture's canvas, mostly through Add, which creates a child
 * of the given size and attaches one component. Layout results and meshes are read after a step,
 * and pointer tests step first so that there is something to hit. Transform positions, by
 * contrast, are read straight after they are set.
 */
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
  // The UI transform takes the place of the plain one, and handles to the old one follow it.
  EXPECT_TRUE(before == &panel);

  panel.SetAnchors({0, 1});
  panel.anchoredPosition = {60, -40};
  // The top left corner of the canvas is at (-960, 540) from its centre, and the offset of (60,
  // -40) from there gives (-900, 500). Setting the local position to zero reverses the sum.
  EXPECT_THAT(panel.localPosition(), IsCloseTo(Vec3(-900, 500, 0)));
  panel.SetLocalPosition({});
  EXPECT_THAT(panel.anchoredPosition, IsCloseTo(Vec2(960, -540)));

  panel.Stretch();
  // Once stretched, the panel fills the canvas, so this moves only its left edge.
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
  // An inactive child takes up neither height nor spacing.
  Add<SizeElement>(layout.transform(), {}).object().SetActive(false);
  auto& label = Add<PlainText>(layout.transform(), {});
  label.text = "第一行\nsecond";

  Step();

  // The label's top lies below the padding of 20, the first child's 50 and one spacing of 10,
  // which makes 80. Its width is 200 less the left padding of 5, and its height of 28 holds two
  // lines.
  EXPECT_THAT(label.uiTransform().offsetMax(), IsCloseTo(Vec2(200, -80)));
  EXPECT_THAT(label.uiTransform().rect().size(), IsCloseTo(Vec2(195, 28)));
  EXPECT_EQ(label.preferredWidth(), 42);
}

TEST_F(UiTest, AHorizontalLayoutSizesAndSharesOutAsItsSwitchesSay) {
  struct Case {
    bool control;
    bool expand;
    Rect first;
    Rect second;
  };
  // 300 by 100 less padding 10 a side and 5 above and below, spacing 20. The first child prefers 40 by 30 and is 70
  // by 60, stretched upright; the second prefers 60 by 20 and is 50 by 80. Rectangles are left, bottom, width, height.
  const Case cases[] = {
      {true, true, {10, -95, 120, 90}, {150, -95, 140, 90}},
      {true, false, {10, -35, 40, 30}, {70, -25, 60, 20}},
      {false, true, {10, -65, 70, 60}, {170, -85, 50, 80}},
      {false, false, {10, -65, 70, 60}, {100, -85, 50, 80}},
  };
  // Padding and spacing leave 260 for the children. Controlled and expanded, the 160 beyond their
  // preferred 100 is split evenly, giving 120 and 140. Expanded only, they keep 70 and 50 but each
  // slot gains 70, so the second starts at 10 + 140 + 20 = 170. Without expansion it follows
  // directly: at 70 after a width of 40, at 100 after a width of 70.
  for (const Case& c : cases) {
    auto& layout = Add<HorizontalLayout>(canvas.transform(), {300, 100});
    layout.padding = {.left = 10, .right = 10, .top = 5, .bottom = 5};
    layout.spacing = 20;
    layout.controlChildWidth = layout.controlChildHeight = c.control;
    layout.expandChildWidth = layout.expandChildHeight = c.expand;
    // With the vertical anchors set to 0 and 1 below, the -40 is relative to the parent's height
    // of 100, which gives 60.
    auto& first = Add<SizeElement>(layout.transform(), {70, -40});
    first.uiTransform().anchorMin = {0.5f, 0};
    first.uiTransform().anchorMax = {0.5f, 1};
    first.preferredWidth = 40;
    first.preferredHeight = 30;
    auto& second = Add<SizeElement>(layout.transform(), {50, 80});
    second.preferredWidth = 60;
    second.preferredHeight = 20;

    Step();

    for (const auto& [element, expected] : {std::pair(&first, c.first), std::pair(&second, c.second)}) {
      const UiTransform& placed = element->uiTransform();
      // Offsets count from the layout's top left corner, so bottoms are negative: -95 is 5 of
      // padding plus a height of 90.
      EXPECT_THAT(placed.offsetMin(), IsCloseTo(expected.min())) << c.control << c.expand;
      EXPECT_THAT(placed.rect().size(), IsCloseTo(expected.size())) << c.control << c.expand;
    }
    EXPECT_THAT(layout.uiTransform().rect().size(), IsCloseTo(Vec2(300, 100))) << "it never sizes itself";
    Destroy(layout.object());
  }
}

TEST_F(UiTest, AMeshIsBuiltThenChangedByTheEnabledModifiersInTheirOrder) {
  struct Dot : Graphic {
    void BuildMesh(UiGeometry& geometry) override { geometry.AddVertex({1, 2}, ToColor32(color()), {}); }
  };
  struct Scale : MeshModifier {
    float by = 1;
    void ModifyMesh(UiGeometry& geometry) override { geometry.vertices[0].position.x *= by; }
  };
  struct Shift : MeshModifier {
    void ModifyMesh(UiGeometry& geometry) override { geometry.vertices[0].position.x += 1; }
  };
  auto& dot = Add<Dot>(canvas.transform(), {10, 10});
  dot.object().AddComponent<Scale>().by = 10;
  dot.object().AddComponent<Shift>();
  auto& off = dot.object().AddComponent<Scale>();
  off.by = -1;
  off.SetEnabled(false);
  dot.SetColor(kRed);

  Step();
  // The vertex starts at 1, is scaled to 10 and then shifted to 11; shifting first would give 20.
  // Enabling the last modifier flips the sign.
  EXPECT_EQ(dot.drawn().geometry.vertices[0].position.x, 11);
  EXPECT_EQ(dot.drawn().geometry.vertices[0].color, ToColor32(kRed));
  EXPECT_EQ(dot.drawn().materials[0].ptr(), &Canvas::DefaultMaterial());

  off.SetEnabled(true);
  Material& own = Create<Material>(Create<Shader>("Tinted"));
  dot.SetMaterial(own);
  Step();
  EXPECT_EQ(dot.drawn().geometry.vertices[0].position.x, -11);
  EXPECT_EQ(dot.drawn().materials[0].ptr(), &own);
  // Enabling the modifier and changing the material within one frame cost a single rebuild.
  EXPECT_EQ(dot.rebuildCount(), 2);
}

TEST_F(UiTest, AGraphicIsRebuiltOnlyWhenSomethingChanged) {
  auto& image = Add<Image>(Add<Mask>(canvas.transform(), {50, 50}).transform(), {100, 40});
  image.SetSprite(Create<Sprite>(Create<Texture>(10, 10)));
  image.sprite()->padding = {1, 0, 0, 5};
  StepFrames(2);
  // The second frame changed nothing and so built nothing.
  EXPECT_EQ(image.rebuildCount(), 1);
  // The sprite lacks 1 of its 10 pixels on the left and 5 at the top. On a 100 by 40 image this
  // moves the top left vertex from (-50, 20) to (-40, 0), and its texture coordinates to (0.1,
  // 0.5).
  EXPECT_THAT(image.drawn().geometry.vertices[1].position, IsCloseTo(Vec3(-40, 0, 0)));
  EXPECT_THAT(image.drawn().geometry.vertices[1].uv0, IsCloseTo(Vec2(0.1f, 0.5f)));
  // The mask above the image is what sets this.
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
  // The toggle has no size or graphic of its own; a click on its child image has to travel up to
  // it.
  auto& toggle = Add<Toggle>(canvas.transform(), {});
  Add<Image>(toggle.transform(), {100, 100});
  Step();

  // The small image reaches 50 from the middle, so 49 hits it and 51 hits the button behind. The
  // drag starts on the button but ends beyond its edge at 200, so it is no click.
  Click(kMiddle + Vec2(49, 0));
  Click(kMiddle + Vec2(51, 0));
  Drag(kMiddle + Vec2(60, 0), kMiddle + Vec2(500, 0));

  EXPECT_TRUE(toggle.isOn());
  EXPECT_EQ(backClicks, 1);
}

TEST_F(UiTest, ScrollingFollowsDragsAndCodeAndComesBackFromPastTheEnd) {
  auto& scroller = Add<Image>(canvas.transform(), {200, 300}).object().AddComponent<ScrollContainer>();
  UiTransform& content = UiTransform::Create("content", &scroller.transform(), {200, 1300});
  // With pivot and anchors at the top centre, a y of 0 shows the top of the content and larger
  // values scroll down.
  content.SetAnchors(content.pivot = {0.5f, 1});
  scroller.content = content;
  scroller.horizontal = false;
  std::vector<float> reports;
  scroller.valueChanged.Add([&](Vec2 position) { reports.push_back(position.y); });

  Drag(kMiddle, kMiddle + Vec2(30, 100), 1);
  content.anchoredPosition.y = 500;
  StepFrames(2);
  Drag(kMiddle, kMiddle + Vec2(0, -600), 1);

  // The content exceeds the view by 1000, and 1 stands for the top. Dragging up 100 gives 0.9 and
  // setting 500 gives 0.5. Dragging down 600 overshoots to -100, reported as 1.1, before it
  // springs back to 1. Frames without movement report nothing.
  EXPECT_THAT(reports, testing::Pointwise(testing::FloatNear(1e-4f), {1.0f, 0.9f, 0.5f, 1.1f, 1.0f}));
  EXPECT_THAT(content.anchoredPosition, IsCloseTo(Vec2()));
}

}  // namespace
}  // namespace Brask::Engine
