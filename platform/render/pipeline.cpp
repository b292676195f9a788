/*
 * Draws a camera's image by gathering the two built-in passes and those of the active features,
 * sorting them by order and running them in one context. Cleanup follows in a shared command
 * buffer after the last pass. Separately, it picks the post-processing volumes that count and
 * ranks them by priority.
 */
#include "platform/render/pipeline.h"

#include <algorithm>

#include "platform/scene/scene.h"

namespace Brask::Engine {
namespace {

// The pipeline's own drawing, just ahead of the stage that follows it.
class ScenePass : public RenderPass {
 public:
  ScenePass(std::string name, RenderStage nextStage, DrawFilter filter)
      : RenderPass(nextStage, -1), name_(std::move(name)), filter_(std::move(filter)) {}

  void Execute(RenderContext& context) override {
    CommandBuffer commands(name_);
    commands.DrawRenderers(filter_);
    context.Execute(commands);
  }

 private:
  std::string name_;
  DrawFilter filter_;
};

}  // namespace

void RenderPipeline::AddFeature(std::string name, RenderFeature& feature) {
  feature.SetName(std::move(name));
  features_.emplace_back(feature);
  feature.OnCreate();
}

void RenderPipeline::Render(Camera& camera, RenderTexture& image, const ShaderReplacement& replacement) {
  // The offset of -1 gives the built-in passes the orders 299 and 599, so a feature's pass at
  // AfterOpaque, 300, runs after the opaque drawing.
  ScenePass opaque("Opaque", RenderStage::AfterOpaque, {});
  ScenePass transparent("Transparent", RenderStage::BeforePostProcessing, DrawFilter::Transparent());
  PassQueue queue{&opaque, &transparent};
  // Loops over a copy, since a feature that adds another one from QueuePasses could otherwise
  // invalidate the iterators.
  for (const Handle<RenderFeature>& feature : std::vector(features_)) {
    if (feature && feature->active) Guarded([&] { feature->QueuePasses(camera, queue); });
  }
  // The sort is stable, so passes of equal order run as they were queued, which follows the order
  // of AddFeature.
  std::stable_sort(queue.begin(), queue.end(), [](auto a, auto b) { return a->order() < b->order(); });

  RenderContext context(camera, image, replacement);
  for (const Ptr<RenderPass> pass : queue) {
    context.ResetTarget();
    Guarded([&] { pass->Execute(context); });
  }
  CommandBuffer cleanup("Cleanup");
  for (const Ptr<RenderPass> pass : queue) pass->Cleanup(cleanup);
  context.Execute(cleanup);
}

RenderPipeline& Pipeline() { return State<RenderPipeline>(); }

std::vector<Ptr<PostProcessVolume>> PostProcessVolume::InForce() {
  auto volumes = FindComponents<PostProcessVolume>();
  std::erase_if(volumes, [](auto volume) { return !volume->enabled() || !volume->profile || volume->weight <= 0; });
  // Volumes of equal priority keep the order in which FindComponents gave them.
  std::stable_sort(volumes.begin(), volumes.end(), [](auto a, auto b) { return a->priority > b->priority; });
  return volumes;
}

}  // namespace Brask::Engine
