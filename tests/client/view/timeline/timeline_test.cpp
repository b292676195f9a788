/*
 * Runs timelines through a director and checks what their clips do to the scene: camera shake,
 * radial blur, post-processing volumes, track bindings, stepped updates and the waiting sign of a
 * video. The fixture owns one timeline, one object with the director and one camera, and the track
 * tests add their own tracks and clips to it. Bindings and references are set before a moment is
 * shown, and the results are then read from components, materials and logs.
 */
#include "client/framework/scene/scene_utility.h"
#include "client/view/camera/camera_shake.h"
#include "client/view/camera/radial_blur.h"
#include "client/view/timeline/effect_tracks.h"
#include "client/view/timeline/playback.h"
#include "platform/render/frame_record.h"
#include "tests/support/platform/engine_test.h"

namespace Brask {
namespace {

using namespace Engine;
using testing::ElementsAre;

class TimelineTest : public EngineTest {
 protected:
  // With manual updates the director does not advance by itself during Step, so a moment picked
  // with Show stays until a test or a component changes it.
  TimelineTest() {
    director.timeline = timeline;
    director.update = DirectorUpdate::Manual;
    camera.tag = kMainCameraTag;
    camera.AddComponent<Camera>();
  }

  // Times may also go backwards, as when the blur test goes from 6 to 1 to bring an ended clip
  // back.
  void Show(double time) {
    director.SetTime(time);
    director.Evaluate();
  }

  Timeline& timeline = Create<Timeline>();
  SceneObject& object = SceneObject::Create("sequence");
  Director& director = object.AddComponent<Director>();
  SceneObject& camera = SceneObject::Create("camera");
};

TEST_F(TimelineTest, ShakeClipsAddUpAndTheHeaviestDecidesTheTurn) {
  auto& track = timeline.AddTrack<CameraShakeTrack>("shake");
  auto& plain = Create<CameraShakeClip>();
  plain.template_.piority = 2;
  auto& turning = Create<CameraShakeClip>();
  // Both curves stay at 1, so the clip's age does not alter its strength and only its blend weight
  // shows in the results.
  turning.template_.curve = turning.template_.rotationCurve = Curve::Line(0, 1, 2, 1);
  turning.template_.rotationStrengh = {0, 10, 0};
  turning.template_.enableRotation = true;
  track.AddClip(plain, 0);
  // At 0.13 this clip weighs 0.13 / 1.3 = 0.1, which is the 0.1 in the expected offset; at 1.5 it
  // is fully blended in.
  track.AddClip(turning, 0).blendIn = 1.3;
  Transform& bound = object.transform();
  // A quarter turn about z sends the object's own up axis to world left, so an offset along kLeft
  // shows that the shake follows local axes.
  bound.SetEulerAngles({0, 0, 90});
  director.SetBinding(track, bound);

  Show(0.13);
  EXPECT_THAT(bound.position(), IsCloseTo(kLeft * (0.4f + 0.1f)));
  // The plain clip outweighs the turning one here and has no rotation of its own, so the object
  // must not turn yet.
  EXPECT_THAT(bound.forward(), IsCloseTo(kForward));
  // The director is bound to the sequence object, yet the priority is kept on a component of the
  // camera.
  EXPECT_EQ(camera.GetComponent<CameraShakeBase>()->currentPiority, 2);
  EXPECT_THAT(TakeLog(LogLevel::Info), ElementsAre("Can not shake for low piority"));

  Show(1.5);
  EXPECT_NEAR(bound.eulerAngles().y, 10, 1e-3);
  director.Stop();
  // The comparison is exact because stopping has to put back the starting position, with no
  // remainder of the shake.
  EXPECT_EQ(bound.position(), Vec3(0));
  EXPECT_THAT(bound.forward(), IsCloseTo(kForward));
}

TEST_F(TimelineTest, ARadialBlurFollowsItsTargetWhileItsClipPlays) {
  Create<Shader>("Effects/RadialBlur");
  Transform& target = SceneObject::Create("target").transform();
  target.SetPosition({100, 0, 10});
  director.references["target"] = target;
  auto& clip = Create<RadialBlurClip>();
  clip.template_.sampleOffset = 0.02f;
  clip.template_.trackTarget = true;
  clip.template_.target.name = "target";
  // One second into a two-second blend the weight is 0.5, which halves the sample offset from 0.02
  // to 0.01.
  timeline.AddTrack<RadialBlurTrack>("blur").AddClip(clip, 0).blendIn = 2;
  // Binding gives the camera its RadialBlur, so the component can only be fetched after this call.
  SceneUtility::SetTimelineGenericBinding(director, camera);
  RadialBlur& blur = *camera.GetComponent<RadialBlur>();

  Show(1);
  Step();
  const Handle<Material> material = Frame().commands.back().material;
  EXPECT_FLOAT_EQ(material->GetFloat("_SampleOffset"), 0.01f);
  // The target is far to the right of the view, so the centre's x is held at the edge, 1, while y
  // stays in the middle.
  EXPECT_THAT(material->GetVector("_Center"), IsCloseTo(Vec4(1, 0.5f, 0, 0)));

  Show(6);
  EXPECT_FALSE(blur.enabled() || blur.target);
  Show(1);
  director.Stop();
  EXPECT_FALSE(blur.enabled());
  // The material lives and dies with the blur; the test's handle does not keep it alive.
  DestroyImmediate(camera);
  Step();
  EXPECT_FALSE(material);
}

TEST_F(TimelineTest, AVolumeLivesAsLongAsItsClip) {
  auto& track = timeline.AddTrack<PostProcessTrack>("post");
  auto& clip = Create<PostProcessClip>();
  clip.template_.profile = Create<PostProcessProfile>();
  clip.template_.profile->SetName("Night");
  track.AddClip(clip, 1).blendIn = 5;
  // This clip has no profile and must not add a volume, which is why one live volume is expected
  // at time 2.
  track.AddClip(Create<PostProcessClip>(), 0);

  Show(2);
  ASSERT_EQ(LiveCount<PostProcessVolume>(), 1);
  EXPECT_EQ(PostProcessVolume::InForce().at(0)->name(), "PostProcessBehaviourVolume [Profile Night]");
  // The clip starts at 1 and blends in over 5 seconds, so at 2 its weight is 1 / 5.
  EXPECT_NEAR(PostProcessVolume::InForce().at(0)->weight, 0.2f, 1e-5);
  Show(6);
  EXPECT_EQ(LiveCount<PostProcessVolume>(), 0);
}

TEST_F(TimelineTest, TracksAreBoundByTheFirstOfTheirName) {
  const auto& first = timeline.AddTrack<Track>("actor");
  const auto& second = timeline.AddTrack<Track>("actor");
  timeline.AddTrack<ControlTrack>("empty");
  auto& clip = Create<ControlClip>();
  clip.source.name = "old";
  timeline.AddTrack<ControlTrack>("control").AddClip(clip, 0);
  auto& timelineOperator = object.AddComponent<TimelineOperator>();

  timelineOperator.ChangeAnimationTrack("actor", &camera);
  // Only two of these names log an error: "actor" exists but is not a control track, and "empty"
  // has no clips. "absent" is passed over silently.
  for (const char* name : {"control", "absent", "actor", "empty"})
    timelineOperator.ChangeControlTrack(name, &camera, 0);
  // The camera has no director, so this operator accounts for the last two errors in the list.
  camera.AddComponent<TimelineOperator>().ChangePlayableTrack("actor", &camera);

  EXPECT_TRUE(director.GetBinding(first) == &camera && !director.GetBinding(second));
  EXPECT_TRUE(clip.source.name.empty() && clip.source.defaultValue == &camera);
  EXPECT_THAT(TakeLog(LogLevel::Error),
              ElementsAre("没有找到名称为actor的ControlTrack数据", "名称为empty的ControlTrack中没有clip信息",
                          "该物体上没有SequenceDirector组件", "没有找到名称为actor的AnimationTrack数据"));
  // The last argument is the clip's index, and the track holds a single clip, at 0.
  EXPECT_THROW(timelineOperator.ChangeControlTrack("control", &camera, 1), IndexError);
}

TEST_F(TimelineTest, ManualUpdatesGoInWholeSteps) {
  auto& stepper = object.AddComponent<PlayableManualUpdate>();
  // The expected step is the number of whole thirtieths elapsed plus one. Frames of 0.05 s make
  // 1.5 and then 3 thirtieths, giving 2 and 4; frames of 0.01 s make 0.3, 0.6, 0.9 and 1.2, giving
  // 1, 1, 1 and 2.
  const std::pair<float, std::vector<int>> cases[] = {{0.05f, {2, 4}}, {0.01f, {1, 1, 1, 2}}};
  for (const auto& [seconds, steps] : cases) {
    // Starting again rewinds the director, so the second case counts from the beginning and not
    // from step 4.
    stepper.StartDirector();
    for (const int step : steps) {
      Step(seconds);
      EXPECT_NEAR(director.time() * 30, step, 1e-4) << seconds;
    }
  }
}

TEST_F(TimelineTest, TheWaitingIndicatorShowsUntilAVideoStarts) {
  auto& movie = object.AddComponent<PlayMovieHandle>();
  movie.videoPlayer = object.AddComponent<VideoPlayer>();
  movie.videoPlayer->texture = Create<Texture>(2, 2);
  movie.rawImage = SceneObject::Create("screen").AddComponent<RawImage>();
  movie.ImgPreoView = SceneObject::Create("preview");
  movie.Obj_waiting = SceneObject::Create("waiting");
  movie.Obj_waiting->SetActive(false);

  movie.StartPlayVideo("");
  EXPECT_FALSE(movie.Obj_waiting->activeSelf());
  movie.StartPlayVideo("intro.mp4");
  EXPECT_TRUE(movie.Obj_waiting->activeSelf());
  movie.videoPlayer->ReportStarted();

  // The preview and the waiting sign go away only when the player reports a start, which is also
  // when the screen gets the video's texture.
  EXPECT_FALSE(movie.Obj_waiting->activeSelf() || movie.ImgPreoView->activeSelf());
  EXPECT_TRUE(movie.rawImage->texture() == movie.videoPlayer->texture);
}

}  // namespace
}  // namespace Brask
