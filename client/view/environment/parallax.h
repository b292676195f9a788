// Layers that shift against each other as the camera moves.
#pragma once

#include <vector>

#include "platform/math/curve.h"
#include "platform/math/vector.h"
#include "platform/scene/component.h"

namespace Brask {

// A layer of a ParallaxRoot. It must unregister before it goes.
class IParallaxChild {
 public:
  virtual void OnCameraMove() = 0;

 protected:
  ~IParallaxChild() = default;
};

// Moves its registered layers in every frame.
class ParallaxRoot : public Engine::Component {
 public:
  void Register(IParallaxChild& child);
  void Unregister(IParallaxChild& child);
  void SetCameraOffsetX(float x) { CameraOffsetX = x; }
  void SetDirty() const;

  // `pos` is the layer's height in this object's space: the curves run from one screen below it (0) up to it (1).
  float GetParallax(float offset, float cameraOffset, float pos, const Engine::Curve& curve) const;
  Engine::Vec3 GetParallaxOffset(float pos, const Engine::Curve& horizontal, const Engine::Curve& vertical) const;

  Engine::Vec2 ScreenSize;
  Engine::Vec2 Offset;  // The horizontal and the vertical strength.
  float CameraOffsetX = 0;
  float CameraOffsetY = 0;

 protected:
  void OnUpdate() override { SetDirty(); }

 private:
  Engine::Transient<std::vector<IParallaxChild*>> parallaxes;
};

// A scene object as a layer of the nearest root at or above it.
class ParallaxChild : public Engine::Component, public IParallaxChild {
 public:
  void OnCameraMove() override;

  Engine::Curve horizontalCurve;
  Engine::Curve verticalCurve;
  float scale = 1;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Engine::Handle<ParallaxRoot> parallaxRoot;
  Engine::Vec3 originalPos;
  Engine::Vec3 parallaxPos;
};

}  // namespace Brask
