// Triangle meshes.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/math/color.h"
#include "platform/math/shapes.h"
#include "platform/scene/component.h"

namespace Brask::Engine {

class Mesh final : public Object {
 public:
  Bounds bounds() const;
  // Each vertex gets the mean of its triangles' normals; clockwise is the front.
  void RecalculateNormals();
  void Clear();

  std::vector<Vec3> vertices;
  std::vector<Vec3> normals;
  std::vector<Vec2> uvs;
  std::vector<Color> colors;
  std::vector<uint32_t> indices;
};

// Holds the mesh that the object's mesh renderer draws.
class MeshHolder : public Component {
 public:
  // The first call replaces the shared mesh with a copy for this holder alone, which the caller must destroy.
  Mesh& OwnMesh();

  Handle<Mesh> sharedMesh;

 private:
  Transient<int32_t> ownMeshId_;
};

}  // namespace Brask::Engine
