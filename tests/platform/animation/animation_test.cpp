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
  EXPECT_EQ(animator.CurrentState(0).hash, NameHash("stand"));

  animator.speed = 2;
  animator.Play(NameHash("attack"), 0, 0.25f);
  animator.Play(NameHash("unknown"));
  Step(0.5f);

  EXPECT_EQ(animator.CurrentState(0).hash, NameHash("attack"));
  EXPECT_FLOAT_EQ(animator.CurrentState(0).normalizedTime(), 0.75f);
}

TEST_F(AnimationTest, ParticlesFinishTheirCycleWhenLoopingEnds) {
  auto& system = SceneObject::Create("smoke").AddComponent<ParticleSystem>([](ParticleSystem& s) {
    s.duration = 1;
    s.startLifetime = 0.5f;
    s.rateOverTime = 8;
  });
  StepFrames(5, 0.25f);
  EXPECT_THAT(system.particles(), testing::SizeIs(4));

  system.loop = false;
  StepFrames(2, 0.25f);
  EXPECT_TRUE(system.isEmitting());
  StepFrames(3, 0.25f);
  EXPECT_FALSE(system.isPlaying());
}

TEST_F(AnimationTest, TweensCompleteExactlyUnlessKilled) {
  Transform& mover = SceneObject::Create("mover").transform();
  int completions = 0;
  Tween::Position(mover, {8, 0, 0}, 1).OnComplete([&] { ++completions; });
  Step(0.5f);
  EXPECT_THAT(mover.position(), IsCloseTo(Vec3(6, 0, 0)));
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
  Step();
  SceneObject::Create("second").AddComponent<VirtualCamera>().transform().SetPosition({10, 0, 0});
  brain.m_CameraShakePosition = kUp;

  Step(0.5f);
  EXPECT_THAT(brain.transform().position(), IsCloseTo(Vec3(2.5f, 1, 0)));

  first.priority = 11;
  brain.ManualCutVirtualCamera();
  EXPECT_THAT(brain.transform().position(), IsCloseTo(kUp));
}

TEST_F(AnimationTest, ASmoothPathIsSampledByLength) {
  auto& path = SceneObject::Create("path").AddComponent<SmoothPath>();
  path.waypoints = {{{0, 0, 0}}, {{0, 0, 3}}, {{0, 0, 10}}};

  EXPECT_THAT(path.PositionAt(0.5f), IsCloseTo(Vec3(0, 0, 5)));
  EXPECT_THAT(path.PositionAt(2), IsCloseTo(Vec3(0, 0, 10)));
}

}  // namespace
}  // namespace Brask::Engine
