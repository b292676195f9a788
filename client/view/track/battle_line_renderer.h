// The aiming line of a battle: straight or an arc, with a texture that flows along it.
#pragma once

#include "platform/animation/camera_rig.h"
#include "platform/render/renderer.h"

namespace Brask {

// Its object needs a line renderer, and for arcs a smooth path. Points are in world space.
class BattleLineRenderer : public Engine::Component {
 public:
  static constexpr const char* uvShaderName = "_UV";

  void SetLineEnable(bool enable) { mLineRenderer->SetEnabled(enable); }
  void DrawLine(const Engine::Vec3& startPoint, const Engine::Vec3& endPoint);
  // Short and falling lines get a flatter arc. Without a length, nothing changes.
  void DrawParabola(const Engine::Vec3& startPoint, const Engine::Vec3& endPoint, float height);
  void SetColor(const Engine::Color& color);
  void SetFlowAnimation(float waitTime);
  void StopFlowAnimation(float z);

  int32_t parabolaStep = 10;  // The pieces of an arc.
  float flowTime = 1.5f;      // The flow counts down from these seconds to minValue, and starts again.
  float minValue = 0.3f;

 protected:
  void OnCreate() override;

 private:
  Engine::Routine FlowAnimationCo(float waitTime);

  Engine::Handle<Engine::LineRenderer> mLineRenderer;
  Engine::Handle<Engine::SmoothPath> mSmoothPath;
};

}  // namespace Brask
