/*
 * Shifts layers as the camera moves. A layer registers with its root on enabling and records its
 * base position; in each frame the root calls its registered layers, and each asks it for an
 * offset made from curves, strengths and camera offsets.
 */
#include "client/view/environment/parallax.h"

#include "core/containers/list.h"
#include "platform/scene/scene_object.h"

namespace Brask {

using namespace Engine;

void ParallaxRoot::Register(IParallaxChild& child) {
  if (!Contains(parallaxes, &child)) parallaxes.push_back(&child);
}

void ParallaxRoot::Unregister(IParallaxChild& child) { std::erase(parallaxes, &child); }

void ParallaxRoot::SetDirty() const {
  for (int32_t i = 0; i < Count(parallaxes); ++i) parallaxes[i]->OnCameraMove();
}

float ParallaxRoot::GetParallax(float offset, float cameraOffset, float pos, const Curve& curve) const {
  // ScreenSize.y must not be zero. With a height of 1000, pos -500 samples the curve at 0.5.
  return curve.Evaluate(pos / ScreenSize.y + 1) * offset * cameraOffset;
}

Vec3 ParallaxRoot::GetParallaxOffset(float pos, const Curve& horizontal, const Curve& vertical) const {
  return {GetParallax(Offset.x, CameraOffsetX, pos, horizontal), GetParallax(Offset.y, CameraOffsetY, pos, vertical),
          0};
}

void ParallaxChild::OnEnable() {
  parallaxRoot = object().GetComponentInParent<ParallaxRoot>();
  if (!parallaxRoot) return;
  parallaxRoot->Register(*this);
  originalPos = transform().localPosition();
  // Taken once, so the layer's own shifting never changes the height at which its curves are
  // sampled.
  parallaxPos = parallaxRoot->transform().InverseTransformPoint(transform().position());
}

void ParallaxChild::OnDisable() {
  if (parallaxRoot) parallaxRoot->Unregister(*this);
}

void ParallaxChild::OnCameraMove() {
  if (!parallaxRoot) return;
  const Vec3 offset = parallaxRoot->GetParallaxOffset(parallaxPos.y, horizontalCurve, verticalCurve);
  // Starts from the stored base, not the current position; otherwise the offsets would add up
  // frame after frame.
  transform().SetLocalPosition(originalPos + offset * scale);
}

}  // namespace Brask
