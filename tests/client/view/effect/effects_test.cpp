/*
 * Tests the effect components of a model: particle durations and speeds, flights, anchored
 * particles, fades, tint passes and fur shells. The fixture's model is the root, and Child hangs
 * parts beneath it, where controllers placed on the model find them. Renderers made by Skin share
 * one white material, so a test can tell a changed copy from the untouched original. Some tests
 * start the client to reach the components from Lua.
 */
#include "client/view/effect/effect_controller.h"
#include "client/view/effect/model_effect.h"
#include "client/view/effect/particle_duration.h"
#include "client/view/effect/shell_material_controller.h"
#include "client/view/effect/transparent_effect.h"
#include "client/view/track/bezier.h"
#include "tests/support/client/client_test.h"

namespace Brask {
namespace {

using namespace Engine;
using testing::ElementsAre;
using testing::IsEmpty;

class ViewEffectTest : public ClientTest {
 protected:
  template <class T>
  T& Child(const char* name = "Part") {
    return SceneObject::Create(name, &model.transform()).AddComponent<T>();
  }

  static Material& Colored(const char* property, const Color& color) {
    auto& material = Create<Material>(Handle(Create<Shader>("Any")));
    material.SetColor(property, color);
    return material;
  }

  SkinnedMeshRenderer& Skin() {
    auto& skin = Child<SkinnedMeshRenderer>();
    skin.SetSharedMaterial(shared);
    return skin;
  }

  SceneObject& model = SceneObject::Create("Model");
  Material& shared = Colored("_Color", kWhite);
};

TEST_F(ViewEffectTest, DurationDependsOnRateLoopAndEmission) {
  auto& system = Child<ParticleSystem>();
  auto& effect = model.AddComponent<BaseEffectController>();
  system.startDelay = 1;
  system.startLifetime = 2;
  // The system loops by default, and a loop that is not allowed for has the duration -1.
  EXPECT_EQ(ParticleDuration::GetDuration(system, false), -1);
  EXPECT_EQ(ParticleDuration::GetDuration(system, true), 6);
  EXPECT_EQ(effect.GetParticleSystemLength(), -1);

  system.loop = false;
  EXPECT_EQ(effect.GetParticleSystemLength(), 6);
  system.rateOverTime.mode = MinMaxValue::Mode::TwoCurves;
  // The lower curve falls to 0, so the duration is just the delay of 1 plus the lifetime of 2.
  system.rateOverTime.minCurve = Curve::Line(0, 5, 1, 0);
  system.object().SetActive(false);
  EXPECT_EQ(ParticleDuration::GetParticleDuration(model, true, true, false), 3);
  // Leaving out inactive objects finds no system, which also gives -1, so a caller cannot tell
  // this from a loop.
  EXPECT_EQ(ParticleDuration::GetParticleDuration(model, true, false, false), -1);
  system.emissionEnabled = false;
  // The answer is 0 and not -1, which shows that this method counts the inactive system too.
  EXPECT_EQ(effect.GetParticleSystemLength(), 0);
}

TEST_F(ViewEffectTest, GlobalSpeedReachesASystemOnceItIsActive) {
  StartClient();
  auto& shown = Child<ParticleSystem>();
  auto& hidden = Child<ParticleSystem>();
  hidden.object().SetActive(false);
  auto& effect = model.AddComponent<BaseEffectController>();
  RunLua("Brask.Game.BaseEffectController.s_globalPlaySpeed = 2");
  StepFrames(3);
  EXPECT_EQ(shown.simulationSpeed, 2);
  EXPECT_EQ(hidden.simulationSpeed, 1);
  // The inactive system kept its own speed; the global one reaches it in the step after
  // activation.
  hidden.object().SetActive(true);
  Step();
  EXPECT_EQ(hidden.simulationSpeed, 2);

  // White leaves the system playing on, while red restarts it from time 0.
  effect.SetColorForParticles(kWhite);
  EXPECT_GT(shown.time(), 0);
  effect.SetColorForParticles(kRed);
  EXPECT_EQ(shown.time(), 0);
}

TEST_F(ViewEffectTest, FlightsEndAtTheTargetsAnchor) {
  auto& flight = Child<BezierController>();
  auto& target = SceneObject::Create("Target").transform();
  target.SetPosition({10, 0, 0});
  // The point is a world position: the flight ends at (10, 2, 0) itself, not at that distance from
  // the target.
  model.AddComponent<BaseEffectController>().SetTargetForBezierController(target, {10, 2, 0}, 0.5f);
  StepFrames(40);
  EXPECT_THAT(flight.transform().position(), IsCloseTo(Vec3(10, 2, 0)));
}

TEST_F(ViewEffectTest, AnchoredEffectFollowsAnswersEventsAndExpires) {
  auto& dust = Child<ParticleSystem>();
  auto& hero = SceneObject::Create("Hero");
  // Hand is two levels below Hero, so a search of direct children would miss it. Tail, named
  // below, matches nothing and must be tolerated.
  auto& hand = SceneObject::Create("Hand", &SceneObject::Create("Arm", &hero.transform()).transform());
  hand.transform().SetPosition({1, 2, 3});
  const Handle effect = model.AddComponent<BGParticleController>();
  effect->dontDestroy = false;
  effect->subParticles = {{"Hand", dust.object()}, {"Tail", dust.object()}};
  // An entry names an object to play and then one to stop; STOP leaves the first empty.
  effect->eventParticles = {{BGParticleEventID::MOVE, dust.object()}, {BGParticleEventID::STOP, {}, dust.object()}};
  effect->SetTargetUnit(hero);

  effect->TriggerEvent(BGParticleEventID::STOP);
  EXPECT_FALSE(dust.isEmitting());
  effect->TriggerEvent(BGParticleEventID::MOVE);
  EXPECT_TRUE(dust.isEmitting());
  // Seven frames make 1.75 seconds. The eighth reaches 2, by which time the effect has destroyed
  // itself, as dontDestroy is false.
  StepFrames(7, 0.25f);
  EXPECT_THAT(dust.transform().position(), IsCloseTo(Vec3(1, 2, 3)));
  Step(0.25f);
  EXPECT_FALSE(effect);
}

TEST_F(ViewEffectTest, FadesReplaceEachOtherAndTheQueueIsRestored) {
  StartClient();
  shared.SetRenderQueue(2100);
  auto& skin = Skin();
  SetGlobal("effect", Handle(model.AddComponent<TransparentEffect>()));
  RunLua("done = '' effect:FadeOut(1, function() done = done .. 'first' end)");
  // Half of the one-second fade has passed, so alpha is 0.5. The fade works on a copy, and the
  // shared material keeps its alpha of 1.
  StepFrames(2, 0.25f);
  EXPECT_EQ(skin.sharedMaterial()->GetColor("_Color").a, 0.5f);
  EXPECT_EQ(skin.sharedMaterial()->renderQueue(), 3102);
  EXPECT_EQ(shared.GetColor("_Color").a, 1);

  // A fade of length 0 finishes and runs its callback inside the call. It also discards the
  // callback of the fade it replaces, so the word first is never recorded.
  EXPECT_EQ(RunLua("effect:FadeOut(0, function() done = done .. 'second' end) return effect:GetAlpha()"), "0.0");
  // DisableTransparent cancels the fade-in without running its callback. The eight frames make 2
  // seconds, ample time for a one-second fade to report if it were still pending.
  RunLua("effect:FadeIn(1, function() done = done .. 'third' end) effect:DisableTransparent()");
  StepFrames(8, 0.25f);
  EXPECT_EQ(RunLua("return done"), "second");
  EXPECT_EQ(skin.sharedMaterial()->renderQueue(), 2100);
  EXPECT_EQ(skin.sharedMaterial()->GetColor("_Color").a, 1);
}

TEST_F(ViewEffectTest, ModelEffectTintsEveryCopyAndLeavesNoneBehind) {
  SceneObject::Create("Camera").AddComponent<Camera>();
  Pipeline().AddFeature("Effects", Create<AddtionalEffectFeature>());
  Skin();
  Skin().object().AddComponent<TrailRenderer>();
  Material& ice = Colored("_COLOR", kWhite);
  Material& stone = Colored("_COLOR", kGray);
  // Counted once ice and stone exist, so a higher number at the end would mean copies left behind.
  const int materials = LiveCount<Material>();
  const auto drawn = [&] {
    StepFrames(2);
    std::vector<Color> colors;
    for (const auto& command : Frame().commands) {
      if (command.buffer == "Render Effect") colors.push_back(command.material->GetColor("_COLOR"));
    }
    return colors;
  };

  auto& first = Child<ModelEffect>();
  auto& second = Child<ModelEffect>();
  first.buffMat = second.buffMat = ice;
  first._Color = kRed;
  EXPECT_THAT(drawn(), ElementsAre(kRed, kWhite));
  first.buffMat = stone;
  second._Color = kBlue;
  // Its new material moves the first effect behind the second. Tints multiply: stone's grey of 0.5
  // times red gives (0.5, 0, 0).
  EXPECT_THAT(drawn(), ElementsAre(kBlue, Color{0.5f, 0, 0, 1}));

  first.buffMat = nullptr;
  Destroy(second.object());
  EXPECT_THAT(drawn(), IsEmpty());
  EXPECT_EQ(LiveCount<Material>(), materials);
}

TEST_F(ViewEffectTest, ShellsFollowTheQualityLevelAndTrailTheModel) {
  auto& fur = Child<ShellMaterialController>();
  fur.Target = Skin();
  fur.ShellMaterial = Colored("_Color", kRed);
  fur.layerCountConfigs = {{QualityLevel::Fast, 1}, {QualityLevel::Mid, 4}};
  // ShellMaterial is already in this count, so the four extra materials below are one for each
  // layer.
  const int materials = LiveCount<Material>();
  Step();
  fur.UpdateShellRunTime();
  Step();
  ASSERT_EQ(fur.transform().childCount(), 4);
  EXPECT_EQ(LiveCount<Material>(), materials + 4);
  // The second of four layers gets the offset 2 / 4 = 0.5.
  const auto second = fur.layers[1]->GetComponent<Renderer>();
  EXPECT_EQ(second->propertyBlock.GetFloat("_LayerOffset"), 0.5f);
  EXPECT_EQ(second->sharedMaterial()->renderQueue(), 2002);

  fur.IsDynamic = true;
  fur.Target->transform().SetPosition({1, 0, 0});
  // The tiny step keeps the layers well short of the target. Layer 3 covers a quarter of layer 0's
  // distance, 0.2 / 4 = 0.05, so later layers lag more.
  Step(0.001f);
  EXPECT_NEAR(fur.layers[0]->transform().position().x, 0.2f, 1e-5);
  EXPECT_NEAR(fur.layers[3]->transform().position().x, 0.05f, 1e-5);
}

}  // namespace
}  // namespace Brask
