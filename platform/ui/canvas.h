// Canvases, and what is only stored about how their graphics are drawn.
#pragma once

#include <cstdint>

#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/scene/event.h"
#include "platform/ui/ui_transform.h"

namespace Brask::Engine {

enum CanvasChannels : int32_t {
  kUv1Channel = 1,
  kUv2Channel = 2,
  kUv3Channel = 4,
  kNormalChannel = 8,
  kTangentChannel = 16
};

// The outermost canvas sizes and places its own rectangle to cover the screen, or its camera's view.
class Canvas : public UiComponent {
 public:
  // Raised once a frame, after layout and before the graphics are rebuilt.
  static Event<>& BeforeRender();
  static Material& DefaultMaterial();

  const Canvas& root() const;
  // The root's camera.
  Ptr<Camera> eventCamera() const { return root().camera; }
  // That of the nearest canvas that is the root or overrides the sorting.
  int32_t effectiveSortingOrder() const;

  Handle<Camera> camera;
  float planeDistance = 100;
  bool overrideSorting = false;
  int32_t sortingOrder = 0;
  int32_t extraChannels = 0;

 protected:
  void OnEnable() override;
  void OnPhase(Phase phase) override;

 private:
  Ptr<Canvas> outer() const;
  void CoverTheScreen();
};

// Beside a root canvas: makes it as high as the reference, whatever the screen.
class CanvasScaler : public UiComponent {
 public:
  Vec2 referenceResolution{1920, 1080};
};

class AlphaGroup : public UiComponent {
 public:
  Tween TweenAlpha(float to, float duration);

  float alpha = 1;
  bool blocksPointer = true;
};

// Graphics below it are drawn and hit only inside its rectangle.
class Mask : public UiComponent {};

// Variants of materials that draw only where the stencil buffer holds a value. They are shared and counted.
namespace StencilMaterials {

// The variant keeps the stencil, passes where it equals `id` under `readMask`, and writes all colour channels.
Material& Acquire(Material& base, int32_t id, int32_t readMask);
// Anything that Acquire did not give is ignored.
void Release(const Handle<Material>& variant);

}  // namespace StencilMaterials

}  // namespace Brask::Engine
