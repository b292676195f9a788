/*
 * Exercises a set of independent UI components on a simulated canvas, clock and pointer. A test
 * usually sets a component's fields in the callback of AddComponent, advances frames with Step so
 * that it starts and updates, and then reads the state of the component and its neighbours. The
 * canvas tests rely on a 1920 x 1080 screen whose middle is (960, 540). The sound test runs on a
 * started client instead, because it needs the scripts.
 */
#include "client/ui/controls/small_controls.h"

#include "platform/render/renderer.h"
#include "platform/system/clock.h"
#include "platform/system/input.h"
#include "platform/ui/text.h"
#include "tests/support/client/client_test.h"

namespace Brask {
namespace {

using namespace Engine;
using testing::ElementsAre;
using testing::IsEmpty;

class SmallControlsTest : public EngineTest {
 protected:
  // Without a parent the element goes onto the canvas. A default one covers 910 to 1010 by 490 to
  // 590 on the screen, so middle lies inside it and corner outside.
  UiTransform& Element(const Vec2& size = {100, 100}, Ptr<Transform> parent = nullptr) {
    return UiTransform::Create("Element", parent ? parent : &canvas.transform(), size);
  }

  // The press and the release fall into separate frames, so a component sees the press at the
  // first position before the pointer has moved to the second.
  void PressAndRelease(const Vec2& down, const Vec2& up) {
    Input().MovePointer(down);
    Input().Press(Key::PrimaryButton);
    Step();
    Input().MovePointer(up);
    Input().Release(Key::PrimaryButton);
    Step();
  }

  Canvas& canvas = SceneObject::Create("Canvas").AddComponent<Canvas>();
  const Vec2 middle{960, 540};
  const Vec2 corner{10, 10};
};

TEST_F(SmallControlsTest, AButtonSwitchedOffBeforeItsStartIsGreyedAtTheStart) {
  auto& material = Create<Material>(Handle(Create<Shader>("Gray")));
  auto& button = Element().object().AddComponent<Button>();
  auto& label = Element({10, 10}, &button.transform()).object().AddComponent<PlainText>();
  auto& control = button.object().AddComponent<ButtonControl>([&](ButtonControl& added) { added.grayMat = material; });
  // Before its first frame the control only remembers the state, so the button is still enabled
  // until the Step. After the start SetEnabled takes effect at once, which is why no Step follows
  // the second call.
  control.SetEnabled(false);
  EXPECT_TRUE(button.enabled());
  Step();
  EXPECT_FALSE(button.enabled());
  EXPECT_EQ(&label.material(), &material);
  control.SetEnabled(true);
  EXPECT_TRUE(button.enabled());
  EXPECT_EQ(&label.material(), &Canvas::DefaultMaterial());
}

TEST_F(SmallControlsTest, AGuardedButtonDropsClicksThatFollowTooClosely) {
  auto& button = Element().object().AddComponent<Button>();
  int invoked = 0;
  // The listener is added before the guard, which shows that the guard also covers listeners that
  // were there already.
  button.clicked.Add([&invoked] { ++invoked; });
  button.object().AddComponent<ButtonGuarder>();
  Step(1);
  // The clicks come 0, 0.2 and 0.31 s after the first. The dropped click does not restart the
  // interval, or the third, only 0.11 s later, would be dropped as well.
  for (const float wait : {0.0f, 0.2f, 0.11f}) {
    Step(wait);
    button.clicked.Invoke();
  }
  EXPECT_EQ(invoked, 2) << "0.2 s is too close; 0.31 s after the first is not";
  // With the time scale at 0 scaled time stands still, so the last click passes only if the guard
  // measures real time.
  Time().timeScale = 0;
  Step(0.35f);
  button.clicked.Invoke();
  EXPECT_EQ(invoked, 3) << "real time is not scaled";
}

TEST_F(SmallControlsTest, AnOuterClickerFiresForPressesOutsideItsRectangle) {
  auto& element = Element();
  int clicks = 0;
  auto& clicker = element.object().AddComponent<OuterClicker>();
  clicker.onClick.Add([&clicks] { ++clicks; });
  Step();
  PressAndRelease(corner, corner);
  EXPECT_EQ(clicks, 1);
  PressAndRelease(corner, middle);
  PressAndRelease(middle, corner);
  EXPECT_EQ(clicks, 1) << "a release inside, or a press inside, never fires";

  // In this mode the press alone fires, so no release is sent.
  clicker.isClickDown = true;
  Input().MovePointer(corner);
  Input().Press(Key::PrimaryButton);
  Step();
  EXPECT_EQ(clicks, 2) << "at the press";
}

TEST_F(SmallControlsTest, ATouchMovesTheMarkerAndRestartsIt) {
  // The area fills the screen, so its centre is the screen's middle and the marker's position is
  // the touch minus that point: (1060 - 960, 490 - 540) = (100, -50).
  auto& area = Element({1920, 1080});
  auto& marker = Element({10, 10}, &area);
  area.object().AddComponent<TouchEffect>([&](TouchEffect& added) { added.tsfEffectTouch = marker; });
  Step();
  Input().MovePointer({1060, 490});
  Input().Press(Key::PrimaryButton);
  Step();
  EXPECT_THAT(marker.anchoredPosition, IsCloseTo(Vec2(100, -50)));
  EXPECT_TRUE(marker.object().activeSelf());
}

TEST_F(SmallControlsTest, HitTestsFollowTheAlphaThresholdAndThePolygon) {
  auto& image = Element().object().AddComponent<Image>();
  image.object().AddComponent<UIImageAlphaHitTreshold>([](auto& added) { added.alpahThreshold = 0.7f; });
  // The threshold has reached the image as soon as the component is added, before any Step.
  EXPECT_EQ(image.minimumHitAlpha, 0.7f);

  auto& area = Element().object().AddComponent<UIPolygonRaycastTargert>();
  auto& polygon = area.object().AddComponent<PolygonCollider>();
  // A triangle over the lower left half of the rectangle, whose middle is the middle of the screen.
  polygon.points = {{-50, -50}, {50, -50}, {-50, 50}};
  Step();
  // The area draws nothing yet takes hits. (920, 500) is (-40, -40) from the middle and inside the
  // triangle, while (1000, 580) is (40, 40), inside the rectangle but beyond the slanted side.
  EXPECT_TRUE(area.drawn().geometry.vertices.empty());
  EXPECT_TRUE(area.IsHitValid({920, 500}, nullptr));
  EXPECT_FALSE(area.IsHitValid({1000, 580}, nullptr));
}

TEST_F(SmallControlsTest, AnAnimationPlaysItsClipsByName) {
  auto& player = Element().object().AddComponent<ClipPlayer>();
  auto& enter = Create<AnimationClip>("open", 0.5f);
  auto& animation = player.object().AddComponent<UIAnimation>([&](UIAnimation& added) { added.enterAnimClip = enter; });
  EXPECT_FALSE(player.playAutomatically);
  EXPECT_EQ(animation.GetAnimClipLength(UIAnimation::AnimationType::Enter), 0.5f);
  EXPECT_EQ(animation.GetAnimClipLength(UIAnimation::AnimationType::Exit), 0);

  // No exit clip was assigned, so its length is 0 and playing it leaves the player idle without an
  // error.
  animation.Play(UIAnimation::AnimationType::Exit);
  EXPECT_FALSE(player.isPlaying());
  animation.PlayInFixedTime(UIAnimation::AnimationType::Enter, 0.25f);
  EXPECT_EQ(player.pose(), (ClipPlayer::Pose{"open", 0.25f}));

  // This object has a clip but no ClipPlayer, so the error comes from the missing player. It ends
  // with the object's name, Element.
  auto& bare = Element().object().AddComponent<UIAnimation>([&](UIAnimation& added) { added.exitAnimClip = enter; });
  bare.Play(UIAnimation::AnimationType::Exit);
  EXPECT_THAT(TakeLog(LogLevel::Error), ElementsAre("No find anima Element"));
}

TEST_F(SmallControlsTest, AFrameAnimationWritesItsSheetIntoTheVertexColours) {
  auto& sheet = SceneObject::Create("Sheet");
  auto& shared = Create<Mesh>();
  shared.vertices.resize(4);
  sheet.AddComponent<MeshHolder>([&](MeshHolder& holder) { holder.sharedMesh = shared; });
  auto& frames = sheet.AddComponent<FrameAnimation>([](FrameAnimation& added) {
    added.subTextureIndex = 51;
    added.subTextureSize = {64, 32};
    added.textureAltasSize = {256, 128};
  });
  ASSERT_TRUE(frames.mMesh);
  // The component works on its own copy of the mesh, so other users of the shared one keep their
  // colours.
  EXPECT_NE(frames.mMesh, Handle(shared));
  ASSERT_EQ(frames.mMesh->colors.size(), 4u);
  const Color color = frames.mMesh->colors[0];
  // Red is the index over 255, 51 / 255 = 0.2. Blue and alpha are the size of one frame relative
  // to the sheet, 64 / 256 and 32 / 128.
  EXPECT_FLOAT_EQ(color.r, 0.2f);
  EXPECT_FLOAT_EQ(color.b, 0.25f);
  EXPECT_FLOAT_EQ(color.a, 0.25f);
  // Green holds a whole number from 0 to 19 over 255. Only its range is checked, not a fixed
  // value.
  const float shift = color.g * 255;
  EXPECT_TRUE(shift >= 0 && shift <= 19 && shift == std::round(shift)) << shift;

  // The handle is kept apart because the component is destroyed with its object and can no longer
  // be read. It turns false once the mesh copy is gone.
  const Handle<Mesh> copy = frames.mMesh;
  DestroyImmediate(sheet);
  Step();
  EXPECT_FALSE(copy);
}

TEST_F(SmallControlsTest, ATrailFadesWithinMaxStrengthOverSpeedSecondsOfRest) {
  auto& material = Create<Material>(Handle(Create<Shader>("Trail")));
  auto& object = SceneObject::Create("Trail");
  object.AddComponent<MeshRenderer>().SetSharedMaterial(material);
  auto& trail = object.AddComponent<TrailMove>();
  // The move comes after the component was added, so the first frame sees the whole 5 units.
  object.transform().SetPosition({5, 0, 0});
  Step(0.1f);
  // 5 units of movement clamp to 3, less 0.1 s at 2.5 a second.
  EXPECT_FLOAT_EQ(trail.strength, 2.75f);
  EXPECT_FLOAT_EQ(material.GetFloat("_Strength"), 2.75f);
  // Eleven more frames take 11 x 0.25 = 2.75, which is all that is left. Rounding may end slightly
  // below zero, and since the clamp runs before the subtraction, only the next frame corrects it.
  StepFrames(11, 0.1f);
  EXPECT_LE(trail.strength, 0.0f);
  Step(0.1f);
  EXPECT_EQ(trail.strength, 0) << "the clamp brings it back";
  EXPECT_EQ(material.GetFloat("_Strength"), 0);
}

TEST_F(SmallControlsTest, AnEditorOnlyObjectRemovesItself) {
  auto& kept = SceneObject::Create("Kept");
  kept.AddComponent<UIEditorSceneEnable>();
  const Handle<SceneObject> removed = SceneObject::Create("Removed");
  // The object is destroyed while the component is being added, so the returned reference must not
  // be used. The handle taken beforehand is what can still be asked.
  removed->AddComponent<UIEditorSceneEnable>([](auto& added) { added.destroyImmediate = true; });
  EXPECT_FALSE(removed);
  EXPECT_FALSE(kept.destroyed());
}

class SoundTriggerTest : public ClientTest {};

TEST_F(SoundTriggerTest, ChosenPointerEventsAskTheScriptsForTheSound) {
  StartClient();
  RunLua("GM = {EventCenter = {DispatchEvent = function(...) heard = table.concat({...}, ' ') end}}");
  auto& trigger = UiTransform::Create("Button").object().AddComponent<SoundTrigger>();
  EXPECT_FALSE(trigger.Handles(PointerEventKind::Up));
  trigger.OnPointerEvent(PointerEventKind::Click, {});
  EXPECT_EQ(RunLua("return heard"), "PlaySound UI/Click");
  trigger.soundFile.clear();
  // Clearing the global first makes sure that an old value is not taken for a new event. With an
  // empty sound file no event is sent, and the script's nil comes back as text.
  RunLua("heard = nil");
  trigger.OnPointerEvent(PointerEventKind::Click, {});
  EXPECT_EQ(RunLua("return heard"), "nil");
}

}  // namespace
}  // namespace Brask
