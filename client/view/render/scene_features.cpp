/*
 * Records passes that draw the scene's renderers again, picked by layer or shader pass tag, and
 * passes a scene's lighting to the pipeline's feature. The two prepasses draw into a cleared
 * temporary, publish it as a global texture and release it only in Cleanup, so that later passes
 * of the camera can read it. SetFeatureSO finds its feature by name and hands over the settings on
 * enabling and on each update.
 */
#include "client/view/render/scene_features.h"

namespace Brask {

using namespace Engine;

namespace {

const PropertyId kWarpTexture = "_CameraSetWarpTexture";
const PropertyId kDepthNormalsTexture = "_CameraDepthNormalsTexture";

struct Mirror {
  Handle<Transform> trans;
};

void BeginPrepass(const RenderContext& context, CommandBuffer& commands, PropertyId texture, TextureFormat format,
                  const Color& background) {
  // The target has a depth buffer of its own, so the objects drawn into it hide one another
  // correctly.
  commands.GetTemporary(texture, {.size = context.camera().targetSize(), .depthBits = 32, .format = format});
  commands.SetTarget(texture);
  commands.Clear(background);
}

Ptr<OtherSpaceDrawFeature> FindOtherSpaceFeature() {
  for (const Handle<RenderFeature>& feature : Pipeline().features()) {
    if (feature && feature->name() == "OtherSpaceDrawFeature") return feature.As<OtherSpaceDrawFeature>();
  }
  return nullptr;
}

}  // namespace

void OtherSpaceDrawFeature::Record(RenderContext& /*context*/, CommandBuffer& commands) {
  constexpr const char* kKeyword = "SELF_AMBIENT";
  commands.SetKeyword(kKeyword, true);
  commands.SetGlobal("_SelfAmaient0", m_OtherSpaceDrawSO->selfAmaient0);
  commands.SetGlobal("_SelfAmaient1", m_OtherSpaceDrawSO->selfAmaient1);
  commands.SetGlobal("_SelfAmaient2", m_OtherSpaceDrawSO->selfAmaient2);
  commands.SetGlobal("_MainLightColor", m_OtherSpaceDrawSO->mainLightColor);
  // The transparent draw comes second, so that it blends over what the first one drew.
  for (DrawFilter filter : {DrawFilter(), DrawFilter::Transparent()}) {
    filter.layers = m_Layer;
    commands.DrawRenderers(filter);
  }
  // The keyword would otherwise stay on for draws that come later.
  commands.SetKeyword(kKeyword, false);
}

void SetFeatureSO::HandOver() {
  // The search repeats until a feature is found; after that the stored handle is used.
  if (!m_OtherSpaceDrawFeature) m_OtherSpaceDrawFeature = FindOtherSpaceFeature();
  if (m_OtherSpaceDrawFeature) m_OtherSpaceDrawFeature->m_OtherSpaceDrawSO = m_OtherSpaceDrawSO;
}

void SetFeatureSO::OnEnable() {
  HandOver();
  // HandOver has to run first, since it is what finds the feature to switch on.
  if (m_OtherSpaceDrawFeature) m_OtherSpaceDrawFeature->active = true;
}

void SetFeatureSO::OnDisable() {
  if (m_OtherSpaceDrawFeature) m_OtherSpaceDrawFeature->active = false;
}

void PlaneShadowPassFeature::Record(RenderContext& /*context*/, CommandBuffer& commands) {
  commands.DrawRenderers({.passTags = {"PlaneShadow"}});
}

Handle<Transform>& OutputReflectionRenderTexFeature::trans() { return State<Mirror>().trans; }

void OutputReflectionRenderTexFeature::Record(RenderContext& /*context*/, CommandBuffer& commands) {
  commands.DrawRenderers({.passTags = {"Reflection"}, .layers = layer});
}

void SetWarpFeature::Record(RenderContext& context, CommandBuffer& commands) {
  // Gray is the value for no offset, so pixels that no "Warp" pass covers stay undistorted.
  BeginPrepass(context, commands, kWarpTexture, TextureFormat::Rg32, kGray);
  commands.DrawRenderers({.passTags = {"Warp"}});
  commands.SetGlobalTexture("_NiuQuTexture", kWarpTexture);
}

void SetWarpFeature::Cleanup(CommandBuffer& commands) { commands.ReleaseTemporary(kWarpTexture); }

void DepthNormalsFeature::Record(RenderContext& context, CommandBuffer& commands) {
  BeginPrepass(context, commands, kDepthNormalsTexture, TextureFormat::Rgba32, kBlack);
  // The pass tag selects the objects, while the override material decides what is written for
  // them.
  commands.DrawRenderers({.passTags = {"DepthOnly"}, .overrideMaterial = material()});
  commands.SetGlobalTexture(kDepthNormalsTexture, kDepthNormalsTexture);
}

void DepthNormalsFeature::Cleanup(CommandBuffer& commands) { commands.ReleaseTemporary(kDepthNormalsTexture); }

}  // namespace Brask
