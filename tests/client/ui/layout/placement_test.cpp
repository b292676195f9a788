/*
 * Checks the components that place, size or turn elements: followers of scene objects, insets for
 * wide screens, size fitters, signs that face the camera and parallax images. Most expected
 * numbers are worked out from the element sizes, the screen and a component's fields. Some
 * components act as soon as they are added, so their settings go into the initializer passed to
 * AddComponent; others act in a frame and need a Step before the result is read.
 */
#include "client/ui/layout/placement.h"

#include "platform/math/rotation.h"
#include "platform/system/application.h"
#include "platform/ui/image.h"
#include "tests/support/platform/engine_test.h"

namespace Brask {
namespace {

using namespace Engine;

class PlacementTest : public EngineTest {
 protected:
  UiTransform& Element(const Vec2& size = {100, 100}, Ptr<Transform> parent = nullptr) {
    return UiTransform::Create("Element", parent ? parent : &canvas.transform(), size);
  }

  // The tag is what marks this camera as the main one. The sign test gives its component no
  // camera, so it depends on the tag.
  Camera& MainCamera() {
    auto& object = SceneObject::Create("Main");
    object.tag = kMainCameraTag;
    return object.AddComponent<Camera>();
  }

  Canvas& canvas = SceneObject::Create("Canvas").AddComponent<Canvas>();
};

class SyncUIPositionTest : public PlacementTest {
 protected:
  // The members below are created before this body runs, so uiCamera can be used here although it
  // is declared further down.
  SyncUIPositionTest() {
    uiCamera.transform().SetPosition({0, 0, -10});
    uiCamera.orthographic = true;
    canvas.camera = uiCamera;
  }

  // The follower is a child of the group, which sorts its followers by depth. Cameras and target
  // are set in the initializer, before the first frame uses them.
  SyncUIPosition& Follower(const Vec3& at) {
    auto& target = SceneObject::Create("Target");
    target.transform().SetPosition(at);
    return Element({10, 10}, &group.transform()).object().AddComponent<SyncUIPosition>([&](SyncUIPosition& added) {
      added.mainCamera = main;
      added.uiCamera = uiCamera;
      added.target = target.transform();
    });
  }

  // It stays where it was created, so the z of a target is also its depth: a target at z = 10 has
  // a screenZ of 10.
  Camera& main = MainCamera();
  Camera& uiCamera = SceneObject::Create("UICamera").AddComponent<Camera>();
  SyncUIPositionGroup& group = Element({1920, 1080}).object().AddComponent<SyncUIPositionGroup>();
};

TEST_F(SyncUIPositionTest, AFollowerSitsOverItsTargetAndLeavesTheScreenBehindTheCamera) {
  auto& follower = Follower({0, 0, 10});
  Step();
  EXPECT_THAT(follower.transform().localPosition(), IsCloseTo(Vec3(0, 0, 0))) << "the middle of the screen";
  EXPECT_FLOAT_EQ(follower.screenZ, 10);

  follower.target->SetPosition({0, 0, -5});
  Step();
  // A target behind the camera has a negative depth and no sensible place on the screen, so the
  // follower is parked far outside the group, which reaches 960 to the side and 540 up and down.
  EXPECT_THAT(follower.transform().localPosition(), IsCloseTo(Vec3(-2000, -2000, 0)));
  EXPECT_FLOAT_EQ(follower.screenZ, -5);
}

// Later siblings are drawn on top, so the farthest target, at 20, gets index 0.
TEST_F(SyncUIPositionTest, FollowersAreDrawnNearestLastAndTiesKeepTheirOrder) {
  auto& far = Follower({0, 0, 20});
  auto& near = Follower({0, 0, 10});
  auto& alsoNear = Follower({1, 0, 10});
  Step();
  EXPECT_EQ(far.transform().siblingIndex(), 0);
  // At equal depth the larger instance id comes first.
  EXPECT_EQ(alsoNear.transform().siblingIndex(), 1);
  EXPECT_EQ(near.transform().siblingIndex(), 2);
  // A second frame sorts the list again; a sort that did not settle ties would swap the two
  // followers at depth 10.
  Step();
  EXPECT_EQ(alsoNear.transform().siblingIndex(), 1);
}

// Each quarter of a second moves the follower by 0.5. The fourth frame lands exactly on 2, the
// fifth would go past it and is held at 2 while the direction turns, and the sixth comes back to
// 1.5.
TEST_F(SyncUIPositionTest, ABobbingFollowerMovesUpAndDownOverItsDistance) {
  auto& follower = Follower({0, 0, 10});
  follower.tweenMoveDistance = 2;
  // Reaching the top exactly does not turn it yet.
  const float expected[] = {0.5f, 1, 1.5f, 2, 2, 1.5f};
  for (const float distance : expected) {
    Step(0.25f);
    EXPECT_FLOAT_EQ(follower.currentMoveDistance, distance);
  }
}

// The most that a side can give up is half the width beyond 1920, capped at 180: 2100 gives 90,
// while 2340 would give 210 and is cut to 180. The inset starts at half of that, so 45 and 90.
TEST_F(PlacementTest, TheInsetGrowsWithTheWidthBeyondTheReferenceUpTo180) {
  const std::tuple<int32_t, int32_t, int32_t> cases[] = {
      {2400, 180, 90}, {1920, 0, 0}, {2340, 180, 90}, {2100, 90, 45}};
  for (const auto& [width, most, inset] : cases) {
    // The width is set before the component is added, since it is measured at that moment and no
    // frame follows.
    Screen().width = width;
    auto& panel = Element().object().AddComponent<UIAdaptiveMaxWidth>();
    EXPECT_EQ(panel.maxIndentWidth(), most) << width;
    EXPECT_EQ(panel.indentWidth(), inset) << width;
  }
  Screen().width = 2400;
  auto& panel = Element();
  // A stretched panel is tied to the edges of its parent, so its offsets are distances from those
  // edges and can be read as insets.
  panel.Stretch();
  auto& inset = panel.object().AddComponent<UIAdaptiveMaxWidth>([](auto& added) { added.offset = {0, 5}; });
  // 500 is cut to the most that 2400 allows, 180. The offset is then added to both corners, so y
  // is 5 at each and the panel is moved up, not made smaller in height.
  inset.SetIndentWidth(500);
  EXPECT_EQ(inset.indentWidth(), 180);
  EXPECT_THAT(panel.offsetMin(), IsCloseTo(Vec2(180, 5)));
  EXPECT_THAT(panel.offsetMax(), IsCloseTo(Vec2(-180, 5)));
}

TEST_F(PlacementTest, AnElementShrinksToItsReferenceButNeverGrows) {
  // The reference is 200 x 200; the ratio scales it.
  const std::tuple<AdaptControl::AdaptMode, Vec2, float, float> cases[] = {
      {AdaptControl::AdaptMode::Height, {100, 400}, 1, 0.5f},
      {AdaptControl::AdaptMode::Height, {100, 100}, 1, 1},
      {AdaptControl::AdaptMode::Width, {400, 50}, 1, 0.5f},
      {AdaptControl::AdaptMode::Height, {100, 400}, 0.5f, 0.25f},
  };
  // The factor is the reference's side divided by the element's, multiplied by the ratio. 200 /
  // 400 gives 0.5 and with a ratio of 0.5 it is 0.25; 200 / 100 would be 2 but stays at 1. The
  // mode picks the side, and the other one does not matter.
  for (const auto& [mode, size, ratio, scale] : cases) {
    auto& reference = Element({200, 200});
    auto& element = Element(size);
    element.object().AddComponent<AdaptControl>([&](AdaptControl& added) {
      added.adaptMode = mode;
      added.relativeTransform = reference;
      added.orginalRatio = ratio;
    });
    EXPECT_THAT(element.localScale(), IsCloseTo(Vec3(scale, scale, 1))) << size.x << "x" << size.y;
  }
}

TEST_F(PlacementTest, SizesFollowAnotherElementAndTextsWrapBeyondTheirWidth) {
  auto& other = Element({100, 40});
  auto& follower = Element();
  follower.object().AddComponent<AssociateSizeFitter>([&](auto& added) {
    added.associatedTransform = other;
    added.padding = {10, 6};
  });
  Step();
  // The padding is added once to each axis, not once for each side: 100 + 10 and 40 + 6.
  EXPECT_THAT(follower.rect().size(), IsCloseTo(Vec2(110, 46)));

  auto& label = Element({10, 20}).object().AddComponent<PlainText>();
  // This text is 12 * 7 = 84 units wide and so beyond the limit of 50, but it was set before the
  // wrap fitter was added, which reacts to changes of the text.
  label.text = "at the start";
  auto& fitter = label.object().AddComponent<SizeFitter>();
  label.object().AddComponent<TextWrapFitter>([](auto& added) { added.maxWidth = 50; });
  Step();
  EXPECT_EQ(fitter.horizontal, FitMode::Unconstrained) << "not fitted until it changes";
  // 21 units fit into 50, so the element may take the width of its text.
  label.text = "abc";  // 3 characters of 7 units
  Step();
  EXPECT_EQ(fitter.horizontal, FitMode::PreferredSize);
  // 10 * 7 = 70 units are too wide, so fitting is switched off and the width is fixed at 50, where
  // the text wraps.
  label.text = "abcdefghij";
  Step();
  EXPECT_EQ(fitter.horizontal, FitMode::Unconstrained);
  EXPECT_FLOAT_EQ(label.uiTransform().rect().width, 50);
}

TEST_F(PlacementTest, FrozenAxesKeepTheirStartingAngles) {
  auto& camera = MainCamera();
  camera.transform().SetPosition({0, 5, -10});
  auto& object = SceneObject::Create("Sign");
  object.transform().SetEulerAngles({10, 0, 20});
  object.AddComponent<LookAtCamera>([](LookAtCamera& added) {
    added.towards = LookAtCamera::FrontTowards::Z;
    added.faceToCamera = true;
    added.freezeX = true;
    // The camera is 5 units higher than the sign and would tilt it. With x and z frozen the angles
    // 10 and 20 remain, and the turn to the camera's side shows in y alone.
    added.freezeZ = true;
  });
  Step();
  EXPECT_THAT(object.transform().eulerAngles(), IsCloseTo(Vec3(10, 180, 20)));
}

TEST_F(PlacementTest, AParallaxImageShiftsItsVerticesWithTheRoot) {
  auto& root = SceneObject::Create("Root", &canvas.transform()).AddComponent<ParallaxRoot>();
  root.ScreenSize = {1920, 1080};
  root.Offset = {2, 0};
  root.CameraOffsetX = 5;
  auto& image = Element({100, 100}, &root.transform()).object().AddComponent<Image>();
  auto& parallax = image.object().AddComponent<ParallaxImage>([](ParallaxImage& added) {
    // Both ends of the curve have the value 1, so the shift does not depend on where the image
    // stands on the screen.
    added.horizontalCurve = Curve::Line(0, 1, 1, 1);
    added.verticalCurve = Curve::Line(0, 1, 1, 1);
    added.scale = 1.5f;
  });
  Step();
  // The image was not given a root; it found the one it is placed under. The vertical offset of
  // the root is 0, so y does not move.
  ASSERT_TRUE(parallax.parallaxRoot);
  // A flat curve of 1, times the strength 2, the camera offset 5 and the scale 1.5.
  EXPECT_THAT(image.drawn().geometry.vertices[0].position, IsCloseTo(Vec3(-50 + 15, -50, 0)));
  // The shift is applied to the drawn vertices and not to the transform, so a frame without the
  // component shows the plain quad again.
  parallax.SetEnabled(false);
  Step();
  EXPECT_THAT(image.drawn().geometry.vertices[0].position, IsCloseTo(Vec3(-50, -50, 0)));
}

}  // namespace
}  // namespace Brask
