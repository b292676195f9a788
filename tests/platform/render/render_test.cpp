/*
 * Builds small scenes, steps the engine and checks what rendering leaves behind: projected points,
 * recorded commands, pixels of tiny textures and counts of live objects. The fixture supplies a
 * camera and a shader, and AddModel places renderers along the z axis. Features, models and hooks
 * have to be in place before the step, because the tests read the finished frame after it. Passes
 * show up as buffer names in Frame().commands, while hooks and image effects report through Note
 * into State<Calls>.
 */
#include <memory>
#include <tuple>

#include "platform/render/pipeline.h"
#include "platform/scene/scene_object.h"
#include "tests/support/platform/engine_test.h"

namespace Brask::Engine {
namespace {

using testing::ElementsAre;

class RenderTest : public EngineTest {
 protected:
  Camera& camera = SceneObject::Create("camera").AddComponent<Camera>();
  Shader& lit = Create<Shader>("Lit");

  // Each model gets a material of its own, so setting the queue on one leaves the others alone;
  // only the shader is shared.
  MeshRenderer& AddModel(const std::string& name, float z, int32_t queue = kOpaqueQueue) {
    auto& renderer = SceneObject::Create(name).AddComponent<MeshRenderer>();
    renderer.transform().SetPosition({0, 0, z});
    renderer.SetSharedMaterial(Create<Material>(lit));
    renderer.sharedMaterial()->SetRenderQueue(queue);
    return renderer;
  }
};

TEST_F(RenderTest, ProjectionAgreesWithItsMatricesAndItsInverse) {
  // At 90 degrees and a distance of 10 the view reaches 10 units above its centre, so a point 5 up
  // lies at three quarters of 1080 rows, which is 810. The z result is the distance ahead of the
  // camera and turns negative behind it.
  camera.fieldOfView = 90;
  camera.transform().SetPosition({0, 0, -10});
  EXPECT_THAT(camera.WorldToScreenPoint({0, 5, 0}), IsCloseTo(Vec3(960, 810, 10)));
  EXPECT_LT(camera.WorldToScreenPoint({0, 0, -11}).z, 0);

  // The tilt matters in the orthographic round: from a level camera the ray would run parallel to
  // the horizontal plane it has to hit below.
  camera.transform().SetEulerAngles({20, 30, 0});
  const Vec3 point(3, -2, 4);
  for (const bool orthographic : {false, true}) {
    camera.orthographic = orthographic;
    const Vec2 clip = MultiplyPoint(camera.projection() * camera.worldToCamera(), point);
    const Vec3 screen = camera.WorldToScreenPoint(point);
    const Ray ray = camera.ScreenPointToRay(screen);

    EXPECT_THAT(clip * 0.5f + 0.5f, IsCloseTo(Vec2(camera.WorldToViewportPoint(point))));
    EXPECT_THAT(camera.ScreenToWorldPoint(screen), IsCloseTo(point));
    EXPECT_THAT(ray.GetPoint(*ray.HitPlane(kUp, point)), IsCloseTo(point));
  }
}

// Feature and pass are one object here, so it queues itself.
struct OutlineFeature : RenderFeature, RenderPass {
  OutlineFeature() : RenderPass(RenderStage::AfterOpaque) {}
  void QueuePasses(Camera&, PassQueue& queue) override { queue.push_back(this); }
  void Execute(RenderContext& context) override {
    CommandBuffer commands("Outline");
    // Nothing in this pass releases the texture; the test counts render textures afterwards to see
    // that it is gone.
    commands.GetTemporary("_Mask", {.size = {4, 4}});
    commands.DrawRenderers({.passTags = {"Outline"}, .layers = LayerMask::Of({"Model"})});
    context.Execute(commands);
  }
};

TEST_F(RenderTest, PassesRunInStageOrderAndDrawWhatTheirFilterSelects) {
  // The models share this shader, so they all carry the tag and only the layer singles out "far"
  // for the outline pass.
  lit.passTags.push_back("Outline");
  Pipeline().AddFeature("Outline", Create<OutlineFeature>());
  AddModel("near glass", 1, kTransparentQueue);
  AddModel("far glass", 9, kTransparentQueue);
  AddModel("far", 8).object().layer = LayerOf("Model");
  AddModel("near", 2);
  AddModel("off", 3).SetEnabled(false);

  StepFrames(2);

  std::vector<std::string> draws;
  for (const RecordedCommand& command : Frame().commands) {
    if (command.renderer) draws.push_back(command.buffer + ":" + command.renderer->name());
  }
  // Opaque models come nearest first, z 2 before 8, and transparent ones farthest first, 9 before
  // 1. Both pairs were added the other way round, so creation order cannot produce this result.
  EXPECT_THAT(draws, ElementsAre("Opaque:near", "Opaque:far", "Outline:far", "Transparent:far glass",
                                 "Transparent:near glass"));
  EXPECT_EQ(LiveCount<RenderTexture>(), 1) << "only the screen is left";
}

struct Calls : std::vector<std::string> {};
void Note(std::string call) { State<Calls>().push_back(std::move(call)); }

struct NotingPass : RenderPass {
  NotingPass(std::string name, RenderStage stage, int32_t offset) : RenderPass(stage, offset), name(std::move(name)) {}
  void Execute(RenderContext& context) override {
    CommandBuffer commands(name);
    // The test sees a buffer only through its commands, so each pass has to record at least one.
    commands.SetKeyword(name, true);
    context.Execute(commands);
  }
  std::string name;
};

struct StagedFeature : RenderFeature {
  // The feature owns its passes because the queue receives bare pointers, which must stay valid
  // while the frame runs.
  std::vector<std::unique_ptr<NotingPass>> passes;
  void QueuePasses(Camera&, PassQueue& queue) override {
    for (const auto& pass : passes) queue.push_back(pass.get());
  }
};

TEST_F(RenderTest, PassesRunByStageAndOffsetAroundTheScene) {
  auto& staged = Create<StagedFeature>();
  // The list is not in running order, so the result depends on sorting by stage and then by
  // offset: within BeforeTransparent, -5 runs ahead of 0.
  for (const auto& [name, stage, offset] :
       {std::tuple("late", RenderStage::BeforePostProcessing, 3),
        std::tuple("transparent", RenderStage::BeforeTransparent, 0),
        std::tuple("first", RenderStage::AfterPrePasses, 0),
        std::tuple("early transparent", RenderStage::BeforeTransparent, -5),
        std::tuple("after opaque", RenderStage::AfterOpaque, 1), std::tuple("sky", RenderStage::AfterSkybox, 0),
        std::tuple("before opaque", RenderStage::BeforeOpaque, 0)}) {
    staged.passes.push_back(std::make_unique<NotingPass>(name, stage, offset));
  }
  auto& switchedOff = Create<StagedFeature>();
  switchedOff.passes.push_back(std::make_unique<NotingPass>("off", RenderStage::AfterPrePasses, 0));
  switchedOff.active = false;
  Pipeline().AddFeature("Staged", staged);
  Pipeline().AddFeature("Off", switchedOff);
  AddModel("wall", 5);
  AddModel("glass", 5, kTransparentQueue);
  Camera::BeforeCull() = [](Camera& culled) { Note("cull " + culled.name()); };

  Step();

  std::vector<std::string> buffers;
  // A run of commands from the same buffer collapses into one entry, which leaves the order of the
  // buffers.
  for (const RecordedCommand& command : Frame().commands) {
    if (buffers.empty() || buffers.back() != command.buffer) buffers.push_back(command.buffer);
  }
  EXPECT_THAT(buffers, ElementsAre("first", "before opaque", "Opaque", "after opaque", "sky", "early transparent",
                                   "transparent", "Transparent", "late"));
  EXPECT_THAT(State<Calls>(), ElementsAre("cull camera"));
}

struct Tint : Component, ImageEffect {
  void OnImageRendered(RenderTexture& source, RenderTexture& destination) override {
    Note(source.GetPixel(0, 0) == ToColor32(kRed) ? "source cleared" : "source not cleared");
    destination.Fill(kBlue);
  }
};

TEST_F(RenderTest, TheImageHookGetsTheClearedImageAndFillsTheTarget) {
  RenderTexture& target = Create<RenderTexture>(4, 4);
  // White differs from both the clear colour and the effect's colour, so old contents cannot pass
  // for either.
  target.Fill(kWhite);
  camera.target = target;
  camera.backgroundColor = kRed;
  camera.object().AddComponent<Tint>();

  Step();

  EXPECT_THAT(State<Calls>(), ElementsAre("source cleared"));
  EXPECT_EQ(target.GetPixel(3, 3), ToColor32(kBlue));
}

TEST_F(RenderTest, OwnMaterialsAreCopiedOnceAndGoWithTheRenderer) {
  MeshRenderer& renderer = AddModel("model", 0);
  const Handle<Material> shared = renderer.sharedMaterial();

  // The first call makes the copy and the second must return the same one, otherwise the value
  // would be missing and a third material would be alive.
  renderer.OwnMaterial()->SetFloat("_Fade", 0.5f);
  EXPECT_EQ(renderer.OwnMaterial()->GetFloat("_Fade"), 0.5f);
  EXPECT_FALSE(shared->HasProperty("_Fade"));
  EXPECT_EQ(LiveCount<Material>(), 2);

  Destroy(renderer.object());
  Step();
  EXPECT_TRUE(shared);
  EXPECT_EQ(LiveCount<Material>(), 1);
}

TEST_F(RenderTest, StretchCopyFillsExactlyItsRectangle) {
  Texture& icon = Create<Texture>(2, 1);
  icon.Fill(kRed);
  icon.SetPixel(1, 0, ToColor32(kBlue));
  RenderTexture& page = Create<RenderTexture>(8, 8);

  // On the 8 by 8 page the rectangle covers columns 4 to 7 and rows 0 and 1, so red fills columns
  // 4 and 5 and blue 6 and 7. The pixels probed at column 3 and row 2 lie just outside it.
  Copy(icon, page, nullptr, -1, {0.5f, 0, 0.5f, 0.25f});

  EXPECT_EQ(page.GetPixel(3, 0), Color32{});
  EXPECT_EQ(page.GetPixel(5, 1), ToColor32(kRed));
  EXPECT_EQ(page.GetPixel(6, 1), ToColor32(kBlue));
  EXPECT_EQ(page.GetPixel(6, 2), Color32{});
  // The hex escape ends at P, which is not a hex digit.
  EXPECT_THAT(page.EncodePng(), testing::StartsWith("\x89PNG"));
}

}  // namespace
}  // namespace Brask::Engine
