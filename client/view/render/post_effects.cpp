/*
 * Records full-screen passes that run the camera's image through a material and leave the result
 * in the same image. Three of the features set what their material needs and hand over to
 * FilterImage; the ambient occlusion makes its own two copies under neutral matrices. The base
 * class queues no pass without a material, so the Record methods use material() unchecked.
 */
#include "client/view/render/post_effects.h"

#include "platform/system/log.h"

namespace Brask {

using namespace Engine;

namespace {

void GetFullSizeTemporary(const RenderContext& context, CommandBuffer& commands, PropertyId temporary) {
  // The high dynamic range format lets colours brighter than 1 survive the round trip through the
  // temporary.
  commands.GetTemporary(temporary, {.size = context.camera().targetSize(), .format = TextureFormat::HighDynamicRange});
}

// A texture cannot be read and drawn into at once, so the image goes by way of a temporary.
void FilterImage(const RenderContext& context, CommandBuffer& commands, PropertyId temporary, Material& material) {
  const Handle<Texture> image = context.image();
  commands.SetGlobalTexture("_MainTex", image);
  GetFullSizeTemporary(context, commands, temporary);
  commands.Copy(image, temporary);
  commands.Copy(temporary, image, material, 0);
  commands.ReleaseTemporary(temporary);
}

}  // namespace

void WhiteRenderFeature::OnCreate() {
  MaterialFeature::OnCreate();
  // The base class looks up the shader and makes the material, so this check has to follow its
  // OnCreate.
  if (!material()) LogError("White Shader not found");
}

bool WhiteRenderFeature::SetUpFor(Camera& camera) {
  // This only logs. The base class then returns false, which leaves the pass out for this camera.
  if (!material()) LogError("Material not created.");
  return MaterialFeature::SetUpFor(camera);
}

void WhiteRenderFeature::Record(RenderContext& context, CommandBuffer& commands) {
  const auto blur = ActiveVolumeSettings<PostRadialBlur>();
  material()->SetKeyword("_ZOOMBLUR", true);
  material()->SetInt("_FocusDetail", blur.FocusDetail);
  material()->SetFloat("_FocusPower", blur.FocusPower);
  material()->SetVector("_FocusScreenPosition", {blur.FocusScreenPosition, 0, 0});
  FilterImage(context, commands, "_TempTargetWhite", *material());
}

void BlackToWhiteAndBlurRenderFeature::OnCreate() {
  MaterialFeature::OnCreate();
  if (!material()) LogError("blackToWhiteAndBlur Shader not found");
}

void BlackToWhiteAndBlurRenderFeature::Record(RenderContext& context, CommandBuffer& commands) {
  FilterImage(context, commands, "_TempTargetBlackToWhiteOrBlur", *material());
}

void DesignerFeature::Record(RenderContext& context, CommandBuffer& commands) {
  commands.SetGlobal("_DesignerTexture", tex);
  material()->SetFloat("_Speed", speed);
  material()->SetFloat("_Scale", scale);
  material()->SetFloat("_Rotate", rotate);
  material()->SetFloat("_Size", size);
  FilterImage(context, commands, "_FristTexture", *material());
  commands.SetTarget(Handle<Texture>(context.image()));
}

void SSAOBlitFeature::Record(RenderContext& context, CommandBuffer& commands) {
  const PropertyId temporary = "_TempTargetSSAO";
  const Handle<Texture> image = context.image();
  material()->SetColor("_Color", color);
  GetFullSizeTemporary(context, commands, temporary);
  commands.SetMatrices(Mat4(1), Mat4(1));
  // The material works on the way into the temporary here, and the copy back is plain.
  commands.Copy(image, temporary, material(), 0);
  commands.Copy(temporary, image);
  // Puts the camera's own matrices back, or later draws would use the identity ones set above.
  commands.SetMatrices(context.camera().worldToCamera(), context.camera().projection());
  commands.ReleaseTemporary(temporary);
}

}  // namespace Brask
