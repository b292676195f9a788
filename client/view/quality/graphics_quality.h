// The quality switches that the scripts set once they know the device, and the viewport of the scene cameras.
#pragma once

#include <tuple>

#include "client/framework/util/singleton.h"
#include "platform/render/camera.h"

namespace Brask {

void SetFullScreenSize(const Engine::Vec2Int& size);

class GraphicsQualityUtil : public Singleton<GraphicsQualityUtil> {
 public:
  static constexpr int32_t DevelopWidth = 1920;
  static constexpr int32_t DevelopHeight = 1080;

  // Notes the screen's aspect, and from then on holds every scene camera to the viewport before it renders.
  void InitScreenResolution();
  static void ReleaseScreenResolution();
  void OnCameraPreRender(Engine::Camera& camera) const;
  // Its centre and half its size.
  std::tuple<float, float, float, float> GetViewPort() const;
  // One side grows so that the device's aspect is kept.
  void SetResolution(int32_t width, int32_t height) const;

  static void SetQualityLevel(int32_t settingLv);
  static void SetShaderLOD(int32_t lod);
  static void SetGlobalMaximumLOD(int32_t lod);
  static void SetFrameRate(int32_t rate);
  // The divisor of the reflection texture's size; one below 1 is ignored.
  static void SetReflectionCameraScale(int32_t scale);
  static float GetShadowDistance();
  static void SetShadowDistance(float distance);
  static void SetUIBlurEnable(bool isEnable);
  // Over that many seconds.
  static void StartUIBlur(float time);
  static void StopUIBlur(float time);

  Engine::Rect viewPort{0, 0, 1, 1};
  float ScreenRate = 0;  // Height over width.
};

}  // namespace Brask
