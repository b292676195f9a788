// The solid shapes of the scene. They serve demos and picking; the battle has its own deterministic physics.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "platform/math/shapes.h"
#include "platform/scene/component.h"

namespace Brask::Engine {

class Collider : public Component {
 public:
  // In world space.
  virtual Bounds bounds() const = 0;
  // The point itself when it is inside.
  virtual Vec3 ClosestPoint(const Vec3& point) const = 0;
  // How far a sphere moving along the ray gets before it touches; nothing when it misses or starts inside.
  virtual std::optional<float> Sweep(const Ray& ray, float radius) const = 0;

  bool isTrigger = false;

 protected:
  void OnEnable() override;
};

// A sweep treats its edges as square.
class BoxCollider : public Collider {
 public:
  Bounds bounds() const override;
  Vec3 ClosestPoint(const Vec3& point) const override;
  std::optional<float> Sweep(const Ray& ray, float radius) const override;

  Vec3 center;
  Vec3 size{1};

 private:
  Vec3 WorldExtents() const;
};

class SphereCollider : public Collider {
 public:
  Bounds bounds() const override;
  Vec3 ClosestPoint(const Vec3& point) const override;
  std::optional<float> Sweep(const Ray& ray, float radius) const override;

  float worldRadius() const;

  Vec3 center;
  float radius = 0.5f;
};

// Ground given by heights, reaching from its object's position along +x and +z. It is never rotated or scaled.
class Terrain : public Collider {
 public:
  // The first enabled one.
  static Ptr<Terrain> Active();

  // The ground's height above the object's position, under a world point.
  float SampleHeight(const Vec3& point) const;

  Bounds bounds() const override;
  Vec3 ClosestPoint(const Vec3& point) const override;
  std::optional<float> Sweep(const Ray& ray, float radius) const override;

  Vec2 size{100};
  // Evenly spaced samples, indexed [z][x] and interpolated between. Without any it is flat.
  std::vector<std::vector<float>> heights;
};

// An outline in its object's xy plane, for hit tests alone.
class PolygonCollider : public Component {
 public:
  bool OverlapPoint(const Vec2& worldPoint) const;

  std::vector<Vec2> points;
};

// A component on either object hears of it when a collider enters or leaves a trigger.
class TriggerListener {
 public:
  virtual void OnTriggerEnter(Collider& other) = 0;
  virtual void OnTriggerExit(Collider& other) {}

 protected:
  ~TriggerListener() = default;
};

}  // namespace Brask::Engine
