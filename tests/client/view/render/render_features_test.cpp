/*
 * Runs frames through the pipeline and compares the commands that render features and the mirror
 * camera record. The fixture supplies a main camera and helpers that reduce a frame's commands to
 * buffer names, to one kind of command, or to a short text for each copy. A test registers
 * features, sets up objects, advances a frame with Step and then inspects that frame, so looking
 * at a later state takes another Step.
 */
#include "client/view/effect/model_effect.h"
#include "client/view/render/post_effects.h"
#include "client/view/render/reflection_camera.h"
#include "client/view/render/scene_features.h"
#include "client/view/render/ui_blur.h"
#include "platform/scene/scene_object.h"
#include "platform/system/application.h"
#include "tests/support/platform/engine_test.h"

namespace Brask {
namespace {

using namespace Engine;
using testing::ElementsAre;
using testing::IsEmpty;

class RenderFeatureTest : public EngineTest {
 protected:
  RenderFeatureTest() { camera.object().tag = kMainCameraTag; }

  template <class T>
  static T& Feature(const char* name = "Feature") {
    // Features of this kind look for their shader when they are created, so it has to exist first;
    // without it they log errors and issue nothing.
    if constexpr (std::derived_from<T, MaterialFeature>) Create<Shader>(T::kShader);
    auto& feature = Create<T>();
    Pipeline().AddFeature(name, feature);
    return feature;
  }

  static std::vector<std::string> Buffers() {
    std::vector<std::string> names;
    for (const auto& command : Frame().commands) {
      // Consecutive commands of one buffer collapse into one name. A buffer that comes back after
      // another is listed again, so interleaving shows up.
      if (names.empty() || names.back() != command.buffer) names.push_back(command.buffer);
    }
    return names;
  }

  static std::vector<RecordedCommand> Commands(CommandKind kind) {
    auto commands = Frame().commands;
    std::erase_if(commands, [&](const RecordedCommand& command) { return command.kind != kind; });
    return commands;
  }

  // Each copy as "target width pass".
  static std::vector<std::string> Copies() {
    std::vector<std::string> copies;
    for (const auto& copy : Commands(CommandKind::Copy)) {
      copies.push_back(copy.target + " " + std::to_string(copy.size.x) + " " + std::to_string(copy.pass));
    }
    return copies;
  }

  Camera& camera = SceneObject::Create("Camera").AddComponent<Camera>();
};

TEST_F(RenderFeatureTest, PassesRunInStageOrderAndReleaseTheirTemporaries) {
  auto& shader = Create<Shader>("Hero");
  shader.passTags = {kForwardPass, "PlaneShadow", "Reflection", "Warp", "DepthOnly"};
  auto& hero = SceneObject::Create("Hero");
  hero.AddComponent<SkinnedMeshRenderer>().SetSharedMaterial(Create<Material>(Handle(shader)));
  SceneObject::Create("Glow", &hero.transform()).AddComponent<ModelEffect>().buffMat = Create<Material>(Handle(shader));

  // The features are registered in another order than the buffers expected below, so the order
  // must come from their stages and not from the list.
  Feature<WhiteRenderFeature>();
  Feature<BlackToWhiteAndBlurRenderFeature>();
  Feature<AddtionalEffectFeature>();
  Feature<SetWarpFeature>();
  Feature<SSAOBlitFeature>();
  Feature<PlaneShadowPassFeature>();
  Feature<OtherSpaceDrawFeature>("OtherSpaceDrawFeature").m_Layer = LayerMask::All();
  Feature<DesignerFeature>();
  Feature<OutputReflectionRenderTexFeature>().layer = LayerMask::All();
  Feature<DepthNormalsFeature>();
  OutputReflectionRenderTexFeature::trans() = hero.transform();
  auto& otherSpace = hero.AddComponent<SetFeatureSO>();
  otherSpace.m_OtherSpaceDrawSO = Create<OtherSpaceDrawSO>();
  Step();

  EXPECT_THAT(Buffers(), ElementsAre("DepthNormals Prepass", "Render DesignerTexture", "Reflection Pass", "Opaque",
                                     "PlaneShadow pass", "Draw Other", "SSAO Blit", "SetWarp Prepass", "Render Effect",
                                     "Render White Effects", "Render BlackToWhiteOrBlur Effects", "Cleanup"));
  EXPECT_EQ(Commands(CommandKind::GetTemporary).size(), 6u);
  EXPECT_EQ(Commands(CommandKind::ReleaseTemporary).size(), 6u);
  EXPECT_EQ(Commands(CommandKind::DrawRenderer).size(), 7u);
  EXPECT_FALSE(ShaderGlobals().HasKeyword("SELF_AMBIENT"));

  // The other-space setting and the reflection target together account for two of the seven draws;
  // the rest must go on without them.
  otherSpace.SetEnabled(false);
  OutputReflectionRenderTexFeature::trans() = nullptr;
  Step();
  EXPECT_EQ(Commands(CommandKind::DrawRenderer).size(), 5u);
}

TEST_F(RenderFeatureTest, RadialBlurNeedsItsShaderAndReadsTheVolume) {
  auto& feature = Create<WhiteRenderFeature>();
  Pipeline().AddFeature("White", feature);
  Step();
  EXPECT_THAT(TakeLog(Engine::LogLevel::Error), ElementsAre("White Shader not found", "Material not created."));
  EXPECT_THAT(Buffers(), IsEmpty());

  const auto blur = std::make_shared<PostRadialBlur>();
  blur->FocusPower = 3;
  auto& profile = Create<PostProcessProfile>();
  profile.settings = {blur};
  camera.object().AddComponent<PostProcessVolume>().profile = profile;
  Create<Shader>(WhiteRenderFeature::kShader);
  // The shader exists now, but the feature looked for it at creation, so that step is run again.
  feature.OnCreate();
  Step();
  // The volume's setting has to arrive in the material of the second copy.
  EXPECT_EQ(Commands(CommandKind::Copy).at(1).material->GetFloat("_FocusPower"), 3);
}

TEST_F(RenderFeatureTest, UiBlurRisesThenFadesOutAndSwitchesItselfOff) {
  // Even with two cameras, the copy list below holds a single set.
  SceneObject::Create("Second camera").AddComponent<Camera>();
  Feature<VorlUIBlurPass>().blurMaterial = Create<Material>(Handle(Create<Shader>("Blur")));
  Pipeline().enableUIBlur = true;
  VorlUIBlurPass::ChangeUIBlur(0.9f);
  Step(0.2f);
  EXPECT_FLOAT_EQ(VorlUIBlurPass::scale(), 0.48f);
  EXPECT_THAT(Copies(), ElementsAre("VorlUIBlurTex 1920 0", "VorlUIBlur2Tex 1920 1", "UIBlurTex 1920 -1"));
  const int textures = LiveCount<RenderTexture>();

  // At this level the blur works at a quarter of the width, 1920 / 4 = 480, after an extra copy
  // down, and the last copy goes back up to 1920.
  Pipeline().uiBlurLevel = UIBlurLevel::HighUIBlur;
  VorlUIBlurPass::ChangeUIBlur(-0.9f);
  // Four steps cover 0.88 s and the blur is still on; the fifth reaches 1.1 s, switches it off and
  // puts the scale back to 1. That frame still records its copies, the next one has none.
  StepFrames(4, 0.22f);
  EXPECT_TRUE(Pipeline().enableUIBlur);
  Step(0.22f);
  EXPECT_FALSE(Pipeline().enableUIBlur);
  EXPECT_THAT(Copies(),
              ElementsAre("VorlUIBlur2Tex 480 -1", "VorlUIBlurTex 480 0", "VorlUIBlur2Tex 480 1", "UIBlurTex 1920 2"));
  EXPECT_EQ(VorlUIBlurPass::scale(), 1);
  // An unchanged count shows that the smaller textures replaced the old ones.
  EXPECT_EQ(LiveCount<RenderTexture>(), textures);
  Step();
  EXPECT_THAT(Copies(), IsEmpty());
}

TEST_F(RenderFeatureTest, ReflectionIsMirroredAtAFractionOfTheScreen) {
  camera.transform().SetPosition({2, 5, 3});
  camera.transform().SetEulerAngles({30, 40, 0});
  auto& water = SceneObject::Create("Water").transform();
  water.SetPosition({0, 1, 0});
  auto& mirror = SceneObject::Create("Mirror").AddComponent<ReflectionCamera>();
  mirror.object().AddComponent<Camera>().SetEnabled(false);
  mirror.associatedCamera = camera;
  mirror.mirrorPlaneTransform = water;
  mirror.blurShader = Create<Shader>("Blur");
  ReflectionCamera::SetRtScale(0);
  Step();

  // The camera is 4 above the plane at y = 1, so the mirror sits at 1 - 4 = -3. The pitch changes
  // sign, from 30 to -30 or 330, while the heading stays.
  EXPECT_THAT(mirror.transform().position(), IsCloseTo(Vec3(2, -3, 3)));
  EXPECT_THAT(mirror.transform().eulerAngles(), IsCloseTo(Vec3(330, 40, 0)));
  const Handle<Texture> texture = ShaderGlobals().GetTexture("_CameraReflectionTex");
  // A scale of 0 still gives a texture, a quarter of the screen each way: 1920 / 4 by 1080 / 4.
  EXPECT_EQ(Vec2Int(texture->width(), texture->height()), Vec2Int(480, 270));
  EXPECT_THAT(Copies(), ElementsAre(testing::EndsWith("480 0"), testing::EndsWith("480 1")));

  const int textures = LiveCount<RenderTexture>();
  ReflectionCamera::SetRtScale(2);
  // The mirror is switched off and on so that it builds its texture at the new scale; the equal
  // count below shows that the old one was released.
  mirror.SetEnabled(false);
  mirror.SetEnabled(true);
  Step();
  EXPECT_EQ(mirror.rt->width(), 960);
  EXPECT_EQ(LiveCount<RenderTexture>(), textures);
}

}  // namespace
}  // namespace Brask
