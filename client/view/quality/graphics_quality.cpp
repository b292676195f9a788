/*
 * Applies the display and rendering settings that callers choose by writing them to the engine's
 * global state, in many cases with a log line. What it keeps itself is an aspect and a viewport:
 * InitScreenResolution sets both and installs the hook through which the viewport reaches the
 * cameras. SetResolution divides by that aspect, so the initialisation has to come before it.
 */
#include "client/view/quality/graphics_quality.h"

#include "client/view/render/reflection_camera.h"
#include "client/view/render/ui_blur.h"
#include "core/base/arith.h"
#include "core/base/format.h"
#include "platform/render/pipeline.h"
#include "platform/system/application.h"

namespace Brask {
namespace {

using Engine::LogInfo;
using Engine::Quality;
using Engine::Screen;

// How far the blur travels; a start and a stop cover the same distance in opposite directions.
constexpr float kBlurRange = 0.9f;

// Cameras at other depths keep their own viewport.
bool IsSceneCamera(const Engine::Camera& camera) {
  constexpr float kBelowScene = -10;
  constexpr float kAboveScene = 50;
  constexpr float kExempt = 3;
  // Both bounds are outside, so cameras at -10 and 50 are left alone, and so is one at exactly 3.
  return camera.depth > kBelowScene && camera.depth < kAboveScene && camera.depth != kExempt;
}

}  // namespace

void SetFullScreenSize(const Engine::Vec2Int& size) {
  Screen().width = size.x;
  Screen().height = size.y;
  Screen().fullScreen = true;
}

void GraphicsQualityUtil::InitScreenResolution() {
  ScreenRate = static_cast<float>(Screen().height) / static_cast<float>(Screen().width);
  viewPort = {0, 0, 1, 1};
  // The hook holds this object's address, so it must be released before the object goes. It reads
  // viewPort at each call, so a later change of the field shows at the next cull.
  Engine::Camera::BeforeCull() = [this](Engine::Camera& camera) { OnCameraPreRender(camera); };
}

void GraphicsQualityUtil::ReleaseScreenResolution() { Engine::Camera::BeforeCull() = nullptr; }

void GraphicsQualityUtil::OnCameraPreRender(Engine::Camera& camera) const {
  if (IsSceneCamera(camera)) camera.viewport = viewPort;
}

std::tuple<float, float, float, float> GraphicsQualityUtil::GetViewPort() const {
  // The full screen, {0, 0, 1, 1}, comes out as 0.5 four times.
  return {viewPort.center().x, viewPort.center().y, viewPort.width / 2, viewPort.height / 2};
}

void GraphicsQualityUtil::SetResolution(int32_t width, int32_t height) const {
  if (width == 0 || height == 0) return;
  const Engine::Vec2 wanted(width, height);
  // The side that is too short for the aspect grows and the other is kept. At 0.5625, a wish for
  // 1600 by 1080 has 0.675 and is widened to 1080 / 0.5625 = 1920, while 1920 by 1000 is raised to
  // 1080.
  if (wanted.y / wanted.x > ScreenRate) {
    width = SaturateCast<int32_t>(wanted.y / ScreenRate);
  } else {
    height = SaturateCast<int32_t>(ScreenRate * wanted.x);
  }
  // Compared after the adjustment, so a wish that comes out at the present size causes no switch.
  if (width == Screen().width && height == Screen().height) {
    return LogInfo(Format("GraphicsQualityUtil Screen Resolution is width = {0}, height = {1}", width, height));
  }
  LogInfo(Format("GraphicsQualityUtil SetResolution, width = {0}, height = {1}", width, height));
  SetFullScreenSize({width, height});
}

void GraphicsQualityUtil::SetQualityLevel(int32_t settingLv) {
  LogInfo(Format("GraphicsQualityUtil SetQualityLevel, level = {0}", settingLv));
  // Costly changes are held back here, whereas DisplayInfo::ChangeQuality lets them through.
  Quality().SetLevel(settingLv, /*applyExpensiveChanges=*/false);
  LogInfo(Format("GraphicsQualityUtil SetQualityLevel,  new level name is {0}", Quality().levelName()));
}

void GraphicsQualityUtil::SetShaderLOD(int32_t lod) { Quality().maximumShaderLevel = lod; }

void GraphicsQualityUtil::SetGlobalMaximumLOD(int32_t lod) {
  SetShaderLOD(lod);
  LogInfo(Format("GraphicsQualityUtil Shader.globalMaximumLOD = {0}", lod));
}

void GraphicsQualityUtil::SetFrameRate(int32_t rate) {
  Engine::Application().targetFrameRate = rate;
  LogInfo(Format("GraphicsQualityUtil SetFrameRate = {0}", rate));
}

void GraphicsQualityUtil::SetReflectionCameraScale(int32_t scale) {
  if (scale < 1) return;
  ReflectionCamera::SetRtScale(scale);
  LogInfo(Format("GraphicsQualityUtil ReflectionCamera scale = {0}", scale));
}

float GraphicsQualityUtil::GetShadowDistance() { return Quality().shadowDistance; }

void GraphicsQualityUtil::SetShadowDistance(float distance) {
  Quality().shadowDistance = distance;
  LogInfo(Format("GraphicsQualityUtil SetShadowDistance distance = {0}", distance));
}

void GraphicsQualityUtil::SetUIBlurEnable(bool isEnable) { Engine::Pipeline().enableUIBlur = isEnable; }

void GraphicsQualityUtil::StartUIBlur(float time) {
  SetUIBlurEnable(true);
  // The rate is distance over time, so 0.5 seconds give 1.8 a second. The time must not be 0.
  VorlUIBlurPass::ChangeUIBlur(kBlurRange / time);
}

// Only the direction is reversed. The pass is left enabled, and SetUIBlurEnable(false) turns it
// off.
void GraphicsQualityUtil::StopUIBlur(float time) { VorlUIBlurPass::ChangeUIBlur(-kBlurRange / time); }

}  // namespace Brask
