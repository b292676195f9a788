/*
 * Checks everything that moves with frame time: animators, particles, tweens, the camera rig and
 * paths. A test builds scene objects, sets their components up and advances the engine with Step
 * or StepFrames, whose argument is the frame length in seconds. Expected values follow from that
 * time, so changing a step changes the numbers after it. Sampling a value or a path needs no
 * frame.
 */
#include <set>

#include "platform/animation/animator.h"
#include "platform/animation/camera_rig.h"
#include "platform/animation/particle_system.h"
#include "platform/animation/tween.h"
#include "platform/scene/scene_object.h"
#include "tests/support/platform/engine_test.h"

namespace Brask::Engine {
namespace {

using AnimationTest = EngineTest;

TEST_F(AnimationTest, AnimatorsRunTheirStateAtTheirSpeed) {
  auto& animator = SceneObject::Create("hero").AddComponent<Animator>();
  animator.controller = Create<AnimatorController>();
  animator.controller->clips = {Create<AnimationClip>("stand", 1), Create<AnimationClip>("attack", 2)};
  // Without a Play call the first clip of the controller is the current state.
  EXPECT_EQ(animator.CurrentState(0).hash, NameHash("stand"));

  animator.speed = 2;
  animator.Play(NameHash("attack"), 0, 0.25f);
  // An unknown name leaves the running state alone.
  animator.Play(NameHash("unknown"));
  Step(0.5f);

  EXPECT_EQ(animator.CurrentState(0).hash, NameHash("attack"));
  // Half a second at speed 2 plays 1 s of the 2 s clip, so 0.25 + 0.5 = 0.75.
  EXPECT_FLOAT_EQ(animator.CurrentState(0).normalizedTime(), 0.75f);
}

TEST_F(AnimationTest, ParticlesFinishTheirCycleWhenLoopingEnds) {
  auto& system = SceneObject::Create("smoke").AddComponent<ParticleSystem>([](ParticleSystem& s) {
    s.duration = 1;
    s.startLifetime = 0.5f;
    s.rateOverTime = 8;
  });
  StepFrames(5, 0.25f);
  // Eight particles a second that live 0.5 s leave 4 alive at a time.
  EXPECT_THAT(system.particles(), testing::SizeIs(4));

  // The system is 1.25 s in, inside its second cycle. Emission therefore goes on until 2 s, and
  // the last particles are gone by 2.5 s, which is where the final frames end.
  system.loop = false;
  StepFrames(2, 0.25f);
  EXPECT_TRUE(system.isEmitting());
  StepFrames(3, 0.25f);
  EXPECT_FALSE(system.isPlaying());
}

// Records the clip time at each root motion callback, which shows both that the callback came and
// how far the state had moved by then.
struct Walker : Component, RootMotionReceiver {
  std::vector<float> seen;
  void OnRootMotion() override { seen.push_back(object().GetComponent<Animator>()->CurrentState(0).time); }
};

TEST_F(AnimationTest, ACrossFadeSwitchesAtOnceAndRootMotionComesEveryFrame) {
  auto& animator = SceneObject::Create("hero").AddComponent<Animator>();
  animator.controller = Create<AnimatorController>();
  animator.controller->clips = {Create<AnimationClip>("stand", 1), Create<AnimationClip>("run", 0.5f)};
  const Walker& walker = animator.object().AddComponent<Walker>();

  // The arguments are the fade time, the layer, the start offset in seconds and the start fraction
  // of the fade. Only the offset moves the clip: its time begins at 0.1 and grows by 0.25 a frame,
  // past the clip length of 0.5 without wrapping.
  animator.CrossFadeInFixedTime(NameHash("run"), 0.2f, -1, 0.1f, 0.3f);
  EXPECT_EQ(animator.CurrentState(0).hash, NameHash("run"));
  EXPECT_FLOAT_EQ(animator.CurrentState(0).length, 0.5f);
  EXPECT_EQ(animator.lastCrossFade().hash, NameHash("run"));
  EXPECT_FLOAT_EQ(animator.lastCrossFade().duration, 0.2f);
  EXPECT_FLOAT_EQ(animator.lastCrossFade().startFraction, 0.3f);

  StepFrames(3, 0.25f);
  EXPECT_THAT(walker.seen, testing::Pointwise(testing::FloatEq(), {0.35f, 0.6f, 0.85f}));
}

TEST_F(AnimationTest, MinMaxValuesDrawInTheirFourModes) {
  MinMaxValue constant = 3;
  MinMaxValue curve;
  curve.mode = MinMaxValue::Mode::Curve;
  curve.maxCurve = Curve::Line(0, 2, 1, 4);
  MinMaxValue constants;
  constants.mode = MinMaxValue::Mode::TwoConstants;
  constants.min = 5;
  constants.max = 6;
  // The copy keeps the upper curve, so at 0.5 the draw lies between 0.5 and 3.
  MinMaxValue curves = curve;
  curves.mode = MinMaxValue::Mode::TwoCurves;
  curves.minCurve = Curve::Line(0, 0, 1, 1);

  EXPECT_EQ(constant.Draw(0.5f), 3);
  EXPECT_FLOAT_EQ(curve.Draw(0.5f), 3);
  std::set<float> drawn;
  for (int draw = 0; draw < 50; ++draw) {
    const float between = constants.Draw(0);
    const float underCurves = curves.Draw(0.5f);
    EXPECT_TRUE(between >= 5 && between <= 6) << between;
    EXPECT_TRUE(underCurves >= 0.5f && underCurves <= 3) << underCurves;
    drawn.insert(between);
  }
  // Guards against a draw that stays in range by returning one fixed value.
  EXPECT_GT(drawn.size(), 1u);
}

TEST_F(AnimationTest, ParticlesAgeOnlyWhilePlayingAndSimulateLeavesThemPaused) {
  auto& system = SceneObject::Create("sparks").AddComponent<ParticleSystem>([](ParticleSystem& s) {
    s.startLifetime = 1;
    s.rateOverTime = 0;
  });
  const auto ages = [&] {
    std::vector<float> found;
    for (const auto& particle : system.particles()) found.push_back(particle.age);
    return found;
  };

  system.Emit(2);
  // Simulate ages the particles itself and then pauses the system, so the Step after it adds
  // nothing.
  system.Simulate(0.25f, false);
  Step(0.25f);
  EXPECT_THAT(ages(), testing::ElementsAre(0.25f, 0.25f));
  EXPECT_TRUE(system.isPaused());

  system.Play();
  Step(0.25f);
  system.Pause();
  Step(0.25f);
  EXPECT_THAT(ages(), testing::ElementsAre(0.5f, 0.5f));

  // Stop ends emission while living particles keep ageing; Clear is what removes them and ends
  // playback.
  system.Stop();
  Step(0.25f);
  EXPECT_FALSE(system.isEmitting());
  EXPECT_THAT(ages(), testing::ElementsAre(0.75f, 0.75f));
  system.Clear();
  EXPECT_FALSE(system.isPlaying());

  system.rateOverTime = 10;
  // True restarts the system, so its time is 0.5. The 10 * 0.5 = 5 new particles all have age 0,
  // as one simulated step does not spread their births.
  system.Simulate(0.5f, true);
  EXPECT_THAT(ages(), testing::ElementsAre(0, 0, 0, 0, 0));
  EXPECT_TRUE(system.isEmitting());
  EXPECT_FLOAT_EQ(system.time(), 0.5f);
}

TEST_F(AnimationTest, TweensCompleteExactlyUnlessKilled) {
  Transform& mover = SceneObject::Create("mover").transform();
  int completions = 0;
  Tween::Position(mover, {8, 0, 0}, 1).OnComplete([&] { ++completions; });
  Step(0.5f);
  // The default easing slows toward the end: half the time covers 1 - 0.5 * 0.5 = 0.75 of the 8
  // units.
  EXPECT_THAT(mover.position(), IsCloseTo(Vec3(6, 0, 0)));
  // The total of 1.1 s overshoots the tween, which must land on its target exactly, hence the
  // plain equality below.
  Step(0.6f);
  EXPECT_EQ(mover.position(), Vec3(8, 0, 0));

  Tween::Position(mover, {}, 1).OnComplete([&] { ++completions; });
  Tween::KillAll(mover);
  Step(2);
  EXPECT_EQ(mover.position(), Vec3(8, 0, 0));
  EXPECT_EQ(completions, 1);
}

TEST_F(AnimationTest, TheRigBlendsToTheForemostCameraAndAddsTheShake) {
  auto& brain = SceneObject::Create("camera").AddComponent<RigBrain>();
  auto& first = SceneObject::Create("first").AddComponent<VirtualCamera>();
  // This frame makes the first camera the current one, so that there is a view to blend from.
  Step();
  // Priorities are equal, and the camera added later wins.
  SceneObject::Create("second").AddComponent<VirtualCamera>().transform().SetPosition({10, 0, 0});
  brain.m_CameraShakePosition = kUp;

  Step(0.5f);
  // The blend is a quarter of the way to x = 10, and the shake is added on top of it.
  EXPECT_THAT(brain.transform().position(), IsCloseTo(Vec3(2.5f, 1, 0)));

  first.priority = 11;
  // The cut takes effect at once, without a frame or a blend.
  brain.ManualCutVirtualCamera();
  EXPECT_THAT(brain.transform().position(), IsCloseTo(kUp));
}

TEST_F(AnimationTest, ASmoothPathIsSampledByLength) {
  auto& path = SceneObject::Create("path").AddComponent<SmoothPath>();
  path.waypoints = {{{0, 0, 0}}, {{0, 0, 3}}, {{0, 0, 10}}};

  // Half of the total length 10 is z = 5; counting by waypoints would give the middle one at z =
  // 3.
  EXPECT_THAT(path.PositionAt(0.5f), IsCloseTo(Vec3(0, 0, 5)));
  EXPECT_THAT(path.PositionAt(2), IsCloseTo(Vec3(0, 0, 10)));
}

}  // namespace
}  // namespace Brask::Engine
