/*
 * Computes a mesh's box and normals from its vertex and index lists, and gives a holder its
 * private copy of a shared mesh.
 */
#include "platform/render/mesh.h"

namespace Brask::Engine {

Bounds Mesh::bounds() const {
  if (vertices.empty()) return {};
  // Starts at the first vertex, since a box begun at the origin would take in the origin as well.
  Bounds box{vertices.front(), {}};
  for (const Vec3& vertex : vertices) box.Encapsulate(vertex);
  return box;
}

void Mesh::RecalculateNormals() {
  normals.assign(vertices.size(), {});
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    const Vec3& first = At(vertices, indices[i]);
    // Left unnormalized, the product is as long as twice the triangle's area, so large triangles
    // count for more in the sum.
    const Vec3 normal = glm::cross(At(vertices, indices[i + 1]) - first, At(vertices, indices[i + 2]) - first);
    for (size_t corner = i; corner < i + 3; ++corner) normals[indices[corner]] += normal;
  }
  for (Vec3& normal : normals) normal = Normalized(normal);
}

void Mesh::Clear() {
  vertices.clear();
  normals.clear();
  uvs.clear();
  colors.clear();
  indices.clear();
}

Mesh& MeshHolder::OwnMesh() {
  // Comparing ids also catches another mesh assigned to sharedMesh later, which is then copied in
  // turn.
  if (!sharedMesh || sharedMesh.id() != ownMeshId_) {
    sharedMesh = sharedMesh ? Create<Mesh>(*sharedMesh) : Create<Mesh>();
    ownMeshId_ = sharedMesh.id();
  }
  return *sharedMesh;
}

}  // namespace Brask::Engine
