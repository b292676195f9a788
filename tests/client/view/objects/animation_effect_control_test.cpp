/*
 * Exercises a control that drives an animator, a particle system, a director and a trail on one
 * object as a unit. The fixture builds the components, and each test wraps the object in its own
 * control, starts it and reads the components directly to see what the control did to them.
 */
#include "client/view/objects/animation_effect_control.h"

#include "tests/support/platform/engine_test.h"

namespace Brask {
namespace {

using namespace Engine;

class AnimationEffectControlTest : public EngineTest {
 protected:
  AnimationEffectControlTest() {
    animator.controller = Create<AnimatorController>();
    animator.controller->clips = {Create<AnimationClip>("stand", 1.0f), Create<AnimationClip>("attack", 1.0f)};
    animator.controller->parameters = {"Speed"};
    director.timeline = Create<Timeline>();
    director.timeline->markers = {{"end", 10}};
  }

  Vec3 Speeds() const { return {animator.speed, particles.simulationSpeed, director.graph()->root()->speed}; }

  SceneObject& object = SceneObject::Create("effect");
  Animator& animator = object.AddComponent<Animator>();
  ParticleSystem& particles = object.AddComponent<ParticleSystem>();
  Director& director = object.AddComponent<Director>();
  TrailRenderer& trail = object.AddComponent<TrailRenderer>();
};

TEST_F(AnimationEffectControlTest, PausedAnimatorsTakeTheirSpeedWhenTheyResume) {
  AnimationEffectControl control(object, AnimationEffectFlag::All);
  control.Start();
  // The change from 1 is just 0.00005, and such a small step is not passed on to the components.
  control.SetSpeed(1.00005f);
  EXPECT_EQ(Speeds(), Vec3(1));

  control.SetGlobalSpeed(3);
  control.Pause();
  control.SetSpeed(2);
  // Speed and global speed multiply, 2 * 3 = 6. The paused animator is held at 0 and gets the 6 on
  // Resume, whereas the other two take it at once.
  EXPECT_EQ(Speeds(), Vec3(0, 6, 6));
  EXPECT_FALSE(particles.isPlaying() || director.playing());

  control.Resume();
  control.Simulate(0.1f);
  EXPECT_THAT(Vec3(animator.CurrentState(0).time, particles.time(), director.time()), IsCloseTo(Vec3(0.6f)));
  EXPECT_TRUE(particles.isPlaying() && director.playing());
}

TEST_F(AnimationEffectControlTest, AResetObjectStartsAfresh) {
  AnimationEffectControl control(object, AnimationEffectFlag::All);
  control.Start();
  control.SetSpeed(2);
  control.SetFloat("Speed", 4);
  control.CrossFadeInFixedTime("attack", 0.2f, 0, 0, 0);
  control.FadeOutParticle();
  // The second fade finds loop already off; Reset must still bring back the value from before the
  // first.
  control.FadeOutParticle();
  Step(0.2f);
  EXPECT_FALSE(particles.loop || particles.particles().empty());
  EXPECT_EQ(animator.CurrentState(0).hash, NameHash("attack"));

  control.Reset();
  EXPECT_TRUE(particles.loop && particles.particles().empty() && trail.points().empty());
  EXPECT_FALSE(trail.enabled() || director.playing());
  EXPECT_EQ(Vec2(animator.speed, animator.GetFloat(NameHash("Speed"))), Vec2(0));

  animator.SetEnabled(false);
  control.Start();
  EXPECT_EQ(Speeds(), Vec3(1));
  EXPECT_EQ(animator.CurrentState(0).hash, NameHash("stand"));
  EXPECT_THAT(TakeLog(LogLevel::Info), testing::ElementsAre("effect/effect animator is not enable"));
}

TEST_F(AnimationEffectControlTest, ADirectorThatCannotStartIsDroppedForGood) {
  const Handle<Timeline> timeline = std::exchange(director.timeline, nullptr);
  AnimationEffectControl control(object, AnimationEffectFlag::Timeline);
  control.Start();
  // Putting the timeline back does not help: the Start that found none has made the control give
  // up the director.
  director.timeline = timeline;

  control.Start();

  EXPECT_FALSE(director.playing());
  EXPECT_FALSE(control.HasAnimation());
}

}  // namespace
}  // namespace Brask
