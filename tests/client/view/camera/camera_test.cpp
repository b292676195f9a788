/*
 * Tests camera control, captures, virtual camera cuts and shakes on one scene object made by the
 * fixture. Each test adds the components it needs to that object, advances frames and reads the
 * transform, the rig brain or the encoded pictures. The shake tests step by 1, so their offsets
 * can be worked out from the curve.
 */
#include "client/view/camera/camera_capture.h"
#include "client/view/camera/camera_control.h"
#include "client/view/camera/camera_shake.h"
#include "platform/files/assets.h"
#include "platform/system/application.h"
#include "platform/system/input.h"
#include "tests/support/platform/engine_test.h"

namespace Brask {
namespace {

using namespace Engine;

class CameraTest : public EngineTest {
 protected:
  // Decoding creates a texture, so live texture counts have to be compared before this is called.
  static Vec2Int SizeOfPicture(const std::string& bytes) {
    const auto picture = Handle<Object>(DecodeTexture(bytes)).As<Texture>();
    return {picture->width(), picture->height()};
  }

  // Must stay above transform, whose initialiser reads it.
  SceneObject& object = SceneObject::Create("camera");
  Transform& transform = object.transform();
  // The line from (0, 1) to (10, 11) gives time plus one, so a shake is off its origin even at
  // time 0.
  const Curve ramp = Curve::Line(0, 1, 10, 11);
};

TEST_F(CameraTest, HeightAndZoomStayWithinTheirLimits) {
  auto& control = object.AddComponent<CameraControl>();
  Step();
  EXPECT_EQ(transform.position().y, 8);
  transform.SetPosition({0, 12, 0});
  control.CorrectForHeight();
  EXPECT_EQ(Vec2(transform.position().y, control._camHeightWithTerrain), Vec2(10, 5));

  transform.SetForward(kDown);
  // Each row starts from the height the last one left. The camera looks down, so positive
  // directions lower it, between limits of 10 and 8. The distance is not proportional: 5 lowers it
  // by 1, but 0.1 by 0.8.
  for (const auto& [direction, y] :
       {std::pair(-1.0f, 10.0f), {0, 10}, {5, 9}, {0.1f, 8.2f}, {1, 8}, {1, 8}, {-1, 8.6f}}) {
    control.CameraZoom(0.1f, direction);
    EXPECT_NEAR(transform.position().y, y, 1e-4) << direction;
  }
}

TEST_F(CameraTest, ItNeverPitchesOverAndMovesTowardThePointer) {
  auto& control = object.AddComponent<CameraControl>();
  // A pitch of 100 is refused outright, not clamped, so the camera still looks forward.
  control.RotateCamera(100, 0);
  EXPECT_THAT(transform.forward(), IsCloseTo(kForward));
  control.RotateCamera(-30, 90);
  EXPECT_THAT(Vec2(transform.eulerAngles()), IsCloseTo(Vec2(330, 90)));

  // The yaw of 90 leaves the camera facing right, so a pointer above the centre moves it right and
  // one to the left moves it forward. The exact centre counts as backwards. The pitch adds no
  // height.
  const std::pair<Vec2, Vec3> cases[] = {
      {{960, 1000}, kRight}, {{0, 540}, kForward}, {{960, 540}, kLeft}, {{1900, 540}, kBack}};
  for (const auto& [pointer, direction] : cases) {
    Input().MovePointer(pointer);
    Step();
    EXPECT_THAT(control.GetMovementVector(CameraControl::GetMouseAngle(), 2), IsCloseTo(direction * 2.0f));
  }
}

TEST_F(CameraTest, CapturesHaveTheirShapeAndLeaveNothingBehind) {
  Screen() = {.width = 234, .height = 108};
  object.AddComponent<Camera>();
  Step();
  const int32_t textures = LiveCount<Texture>();
  const int32_t targets = LiveCount<RenderTexture>();
  auto& tools = object.AddComponent<CameraCaptureTools>();
  tools.width = 20.9f;
  tools.height = 10;
  tools.filePath = root();

  tools.CaptureToFile();
  EXPECT_EQ(LiveCount<RenderTexture>(), targets) << "the target goes as soon as it is read";
  const std::string jpeg = object.AddComponent<CameraCapture>().CaptureToBytes();
  const Handle captured(object);
  Step();

  EXPECT_FALSE(captured);
  EXPECT_EQ(LiveCount<Texture>(), textures);
  // A height of 108 at 16:9 gives a width of 192, not the screen's 234. The tool's width of 20.9
  // below loses its fraction.
  EXPECT_EQ(SizeOfPicture(jpeg), Vec2Int(192, 108));
  EXPECT_EQ(SizeOfPicture(ReadFile("Test.png")), Vec2Int(20, 10));
}

TEST_F(CameraTest, ACutTakesEffectInsideTheCall) {
  EXPECT_THROW(CameraRigHelper::CutNowVirtualCamera(), StateError);
  auto& far = SceneObject::Create("far").AddComponent<VirtualCamera>();
  far.transform().SetPosition({0, 0, 50});
  const auto& near = SceneObject::Create("near").AddComponent<VirtualCamera>();
  object.AddComponent<RigBrain>();
  Step();

  CameraRigHelper::CutVirtualCamera(far, 0);

  EXPECT_EQ(near.priority, 0);
  // No step follows the cut, so the camera must have moved within the call.
  EXPECT_EQ(transform.position().z, 50);
}

TEST_F(CameraTest, AShakeFollowsOutsideMovesAndReturnsToItsOrigin) {
  auto& shake = object.AddComponent<CameraShakeBase>();
  shake.currentPiority = 1;
  shake.StartShake(ramp, kUp, ramp, {}, 2, 1);
  Step(1);
  EXPECT_THAT(transform.position(), IsCloseTo(Vec3(0, 1, 0)));
  EXPECT_FALSE(shake.CanStartShake(0));
  EXPECT_THAT(TakeLog(LogLevel::Info), testing::ElementsAre("Can not shake for low piority"));

  // An outside position becomes the new origin. The curve gives 3 at time 2, so the height is 0 +
  // 3, whatever the last offset was.
  transform.SetPosition({5, 0, 0});
  Step(1);
  EXPECT_THAT(transform.position(), IsCloseTo(Vec3(5, 3, 0)));
  Step(1);
  EXPECT_EQ(transform.position(), Vec3(5, 0, 0));
  EXPECT_TRUE(shake.CanStartShake(-1));
}

TEST_F(CameraTest, ARigShakeLastsHalfItsLengthAndClearsBothOffsets) {
  RigBrain& brain = object.AddComponent<RigBrain>();
  auto& shake = object.AddComponent<CameraRigShake>();
  Step(1);
  // The time is 1 at the start and 9 after four frames: the inherited step passes one length, and the loop the other.
  for (const auto& [length, expectedFrames] : {std::pair(8.5f, 5), {9.5f, 6}}) {
    shake.StartShake(ramp, kUp, ramp, kRight, 1, length);
    int frames = 0;
    // StartShake must set the offset at once, or this loop would end before its first step.
    for (; brain.m_CameraShakePosition != Vec3(0); ++frames) Step(1);
    EXPECT_EQ(frames, expectedFrames);
    EXPECT_EQ(brain.m_CameraShakeRotation, Vec3(0)) << length;
  }

  // A length of 100 cannot run out in two frames, so it is disabling the brain that clears the
  // offset.
  shake.StartShake(ramp, kUp, ramp, {}, 1, 100);
  brain.SetEnabled(false);
  StepFrames(2);
  EXPECT_EQ(brain.m_CameraShakePosition, Vec3(0));
}

}  // namespace
}  // namespace Brask
