// Cameras: projection is computed, and rendering runs the pipeline into the frame record.
#pragma once

#include <functional>
#include <string>

#include "platform/render/material.h"
#include "platform/render/texture.h"
#include "platform/scene/component.h"
#include "platform/scene/layers.h"

namespace Brask::Engine {

inline constexpr const char* kMainCameraTag = "MainCamera";

// A component beside a camera that gets the rendered image while it is enabled, and must fill the destination.
class ImageEffect {
 public:
  virtual void OnImageRendered(RenderTexture& source, RenderTexture& destination) = 0;

 protected:
  ~ImageEffect() = default;
};

// Draws, with another shader, only the renderers whose material has the tag.
struct ShaderReplacement {
  Handle<Shader> shader;
  std::string tag;
};

// Screen points are pixels from the bottom left, viewport points fractions of the camera's rectangle; the z of both
// is the distance in front of the camera, negative behind it. Enabled cameras render every frame, lowest depth first.
class Camera : public Component {
 public:
  // The first enabled camera on an object tagged kMainCameraTag.
  static Ptr<Camera> Main();
  // The one callback that runs before any camera renders.
  static std::function<void(Camera&)>& BeforeCull();
  // What the cameras without a target have drawn.
  static RenderTexture& ScreenImage();

  Vec2Int targetSize() const;
  Rect pixelRect() const;
  // The camera looks along -z in its own space.
  Mat4 worldToCamera() const;
  Mat4 projection() const;

  Vec3 WorldToViewportPoint(const Vec3& point) const;
  Vec3 WorldToScreenPoint(const Vec3& point) const;
  Vec3 ViewportToWorldPoint(const Vec3& point) const;
  Vec3 ScreenToWorldPoint(const Vec3& point) const;
  // From the near plane.
  Ray ViewportPointToRay(const Vec2& point) const;
  Ray ScreenPointToRay(const Vec2& point) const;

  void Render(const ShaderReplacement& replacement = {});

  bool orthographic = false;
  float orthographicSize = 5;  // Half the height.
  float fieldOfView = 60;      // Vertical, in degrees.
  float nearClip = 0.3f;
  float farClip = 1000;
  Rect viewport{0, 0, 1, 1};
  float depth = 0;
  LayerMask cullingMask = LayerMask::All();
  Color backgroundColor = kBlack;
  Handle<RenderTexture> target;

 protected:
  void OnEnable() override;

 private:
  // Half the size of the view at a distance.
  Vec2 HalfViewAt(float distance) const;
  Vec2 ScreenToViewport(const Vec2& point) const;
};

}  // namespace Brask::Engine
