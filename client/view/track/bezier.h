// The flight of an effect along a cubic Bezier curve.
#pragma once

#include <optional>
#include <vector>

#include "platform/math/curve.h"
#include "platform/render/renderer.h"
#include "platform/scene/transform.h"

namespace Brask {

// In world space.
struct Bezier {
  // The speed curve's value multiplies t, where it is above 0.
  Engine::Vec3 GetPointAtTime(float t) const;

  Engine::Vec3 p0, p1, p2, p3;
  Engine::Curve speedCurve;
};

// Flies its object, which needs a parent, to the target in a fixed time and facing the way that it goes.
class BezierController : public Engine::Component {
 public:
  // Also stores where the target is now.
  void SetTargetTrans(Engine::Transform& target);
  // Redirects a flight that is under way; ignored before the first curve since the component was enabled.
  void SetTargetPos(const Engine::Vec3& position);
  // Builds the curve and starts over. The offset is added to the end point.
  void CreateBezier(const Engine::Vec3& endOffset);
  void CreateBezierImpl(const Engine::Vec3& endOffset);

  Engine::Vec3 beginPos;  // These three are in the parent's space.
  Engine::Vec3 p1;        // From the start to its control point, for each unit of the distance flown.
  Engine::Vec3 p2;        // The same from the end.
  Engine::Handle<Engine::Transform> targetTransform;
  float totalTime = 0;  // Seconds.
  bool canRota = true;  // For the effect's controller to read.
  Engine::Curve speedCurve;
  bool bDrawGizmos = false;  // A new curve ends where the target is then, not at the stored position.

 protected:
  void OnEnable() override;
  void OnLateUpdate() override;

 private:
  using Trails = std::vector<Engine::Handle<Engine::TrailRenderer>>;

  const Trails& MTrails();
  void Fly();

  std::optional<Trails> mTrails;
  std::optional<Bezier> bezier;
  float timer = 0;
  Engine::Vec3 offset;
  bool reInitialize = true;
  Engine::Vec3 targetPos;
  bool hasCreateBezierBefore = false;
};

}  // namespace Brask
