// From a map's tile space to the world and back.
#pragma once

#include "tools/world/vectors.h"

namespace Brask::World::Map {

// Skips the matrices when they only translate.
class MapTransform {
 public:
  explicit MapTransform(const Mat4& tileToWorld = {});

  static bool MatrixIsTranslational(const Mat4& candidate);

  Vec3 Transform(const Vec3& point) const;
  Vec3 InverseTransform(const Vec3& point) const;
  Vec3 TransformVector(const Vec3& vector) const;

  bool onlyTranslational() const { return onlyTranslational_; }

 private:
  Mat4 matrix;
  Mat4 inverseMatrix;
  Vec3 translation;
  bool onlyTranslational_;
};

}  // namespace Brask::World::Map
