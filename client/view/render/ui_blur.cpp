/*
 * Blurs one camera's image into a texture that is kept between frames, with a strength that
 * changes over time. SetUpFor advances the shared fade and Record then uses it, so a fade that
 * ends in SetUpFor still gets its last blur before Record resets the state. ChangeUIBlur only sets
 * the start and speed of the fade; the pipeline's switch has to be set separately.
 */
#include "client/view/render/ui_blur.h"

#include <glm/common.hpp>

#include "core/base/format.h"
#include "platform/system/clock.h"
#include "platform/system/log.h"

namespace Brask {

using namespace Engine;

namespace {

constexpr float kWeakest = 0.1f;
constexpr float kRisingStart = 0.3f;
constexpr int32_t kHighBlurDownscale = 4;

const PropertyId kFirst = "VorlUIBlurTex";
const PropertyId kSecond = "VorlUIBlur2Tex";
const PropertyId kInput = "_BlitTex";

struct Fade {
  float scale = 1;
  float speed = 0;
};

void Draw(CommandBuffer& commands, const TargetRef& from, const TargetRef& to, Handle<Material> material = nullptr,
          int32_t pass = -1) {
  commands.SetGlobalTexture(kInput, from);
  commands.Copy(from, to, std::move(material), pass);
}

}  // namespace

void VorlUIBlurPass::ChangeUIBlur(float speed) { State<Fade>() = {speed > 0 ? kRisingStart : 1, speed}; }

float VorlUIBlurPass::scale() { return State<Fade>().scale; }

bool VorlUIBlurPass::SetUpFor(Camera& camera) {
  const Ptr<Camera> blurred = sourceCamera ? sourceCamera.ptr() : Camera::Main();
  if (!Pipeline().enableUIBlur || blurred.get() != &camera) return false;

  Fade& fade = State<Fade>();
  fade.scale += fade.speed * Time().deltaTime();
  if (fade.scale <= kWeakest) Pipeline().enableUIBlur = false;
  fade.scale = Clamp(fade.scale, kWeakest, 1);
  // True even when the switch was just cleared, so this frame is still blurred at the weakest
  // strength.
  return true;
}

void VorlUIBlurPass::Record(RenderContext& context, CommandBuffer& commands) {
  if (!blurMaterial) {
    return LogError(
        Format("Missing {0}. {1} render pass will not execute. Check for missing reference in the renderer resources.",
               "Material", "VorlUIBlurPass"));
  }

  const Vec2Int size = context.camera().targetSize();
  const bool high = Pipeline().uiBlurLevel == UIBlurLevel::HighUIBlur;
  // At the high level, 1920 by 1080 shrinks to 480 by 270, with no side below 1. The low level
  // keeps the full size.
  const TemporaryTarget temporary{.size = high ? glm::max(size / kHighBlurDownscale, 1) : size};
  const TargetRef source = Handle<Texture>(context.image());
  FitOutput(size);
  blurMaterial->SetFloat("_Scale", scale());

  commands.GetTemporary(kFirst, temporary);
  commands.GetTemporary(kSecond, temporary);
  high ? RecordHighBlur(source, commands) : RecordLowBlur(source, commands);
  commands.SetGlobalTexture("UIBlurTex", output_);
  commands.ReleaseTemporary(kFirst);
  commands.ReleaseTemporary(kSecond);

  // Back to full strength and no speed, so a blur switched on later without ChangeUIBlur does not
  // start from the faded value.
  if (!Pipeline().enableUIBlur) State<Fade>() = {};
}

void VorlUIBlurPass::FitOutput(const Vec2Int& size) {
  // Made again only when the target's size changes; otherwise the same texture serves frame after
  // frame.
  if (output_ && Vec2Int(output_->width(), output_->height()) == size) return;
  Destroy(output_);
  output_ = Create<RenderTexture>(size.x, size.y);
  output_->SetName("UIBlurTex");
}

void VorlUIBlurPass::RecordHighBlur(const TargetRef& source, CommandBuffer& commands) const {
  // The plain copy shrinks the image first, so passes 0 and 1 work on about a sixteenth of the
  // pixels.
  commands.Copy(source, kSecond);
  Draw(commands, kSecond, kFirst, blurMaterial, 0);
  Draw(commands, kFirst, kSecond, blurMaterial, 1);
  // Gives pass 2 the sharp full-size image next to the small blurred one.
  commands.SetGlobalTexture("_BaseTex", source);
  Draw(commands, kSecond, output_, blurMaterial, 2);
}

void VorlUIBlurPass::RecordLowBlur(const TargetRef& source, CommandBuffer& commands) const {
  Draw(commands, source, kFirst, blurMaterial, 0);
  Draw(commands, kFirst, kSecond, blurMaterial, 1);
  Draw(commands, kSecond, output_);
}

}  // namespace Brask
