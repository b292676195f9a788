/*
 * Carries points and vectors between tile space and the world. The inverse and the translation are
 * computed once, and a matrix that only translates is replaced by an addition or a subtraction.
 */
#include "tools/world/map/map_transform.h"

namespace Brask::World::Map {

MapTransform::MapTransform(const Mat4& tileToWorld)
    : matrix(tileToWorld),
      inverseMatrix(Engine::Inverse(tileToWorld)),
      translation(Engine::MultiplyPoint(tileToWorld, {})),
      onlyTranslational_(MatrixIsTranslational(tileToWorld)) {}

bool MapTransform::MatrixIsTranslational(const Mat4& candidate) {
  const Mat4 identity(1);
  // The fourth column may hold any translation. A scale of 2 puts a 2 on the diagonal and fails.
  for (int column = 0; column < 3; ++column) {
    if (!Engine::NearlyEqual(candidate[column], identity[column])) return false;
  }
  return candidate[3][3] == 1;
}

Vec3 MapTransform::Transform(const Vec3& point) const {
  return onlyTranslational_ ? point + translation : Vec3(matrix * Engine::Vec4(point, 1));
}

Vec3 MapTransform::InverseTransform(const Vec3& point) const {
  return onlyTranslational_ ? point - translation : Vec3(inverseMatrix * Engine::Vec4(point, 1));
}

Vec3 MapTransform::TransformVector(const Vec3& vector) const {
  // A vector has no place, so a translation leaves it unchanged.
  return onlyTranslational_ ? vector : Engine::MultiplyVector(matrix, vector);
}

}  // namespace Brask::World::Map
