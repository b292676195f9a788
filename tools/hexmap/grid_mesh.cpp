/*
 * Builds one coloured triangle fan per hexagon cell and joins the fans into a single engine mesh.
 * Cells are first collected as data; RefreshMesh then copies their vertices, colours, texture
 * coordinates and indices into the mesh, which Draw submits. A cell that was just added is
 * therefore not drawn until RefreshMesh has run.
 */
#include "tools/hexmap/grid_mesh.h"

#include "platform/render/frame_record.h"

namespace Brask::HexagonMaps {
namespace {

struct SharedCorners {
  std::vector<Vec3> mCornners;
};

}  // namespace

HexagonBaseMeshData::HexagonBaseMeshData(const Vec3& position, float cellRadius, const Engine::Color& color)
    : HexagonBaseMeshData(position, color, CornerOffsets(cellRadius)) {}

HexagonBaseMeshData::HexagonBaseMeshData(const Vec3& position, const Engine::Color& color, std::vector<Vec3> corners)
    : color(color), mConners(std::move(corners)), mVertices{position} {
  RefreshMeshData();
}

// Appends to the lists, so it expects mVertices to hold just the centre and runs once, from the
// constructor. The seven fixed texture coordinates call for exactly six corners.
void HexagonBaseMeshData::RefreshMeshData() {
  // A copy, since push_back may reallocate mVertices and leave a reference dangling.
  const Vec3 center = mVertices.front();
  const auto cornerCount = static_cast<uint32_t>(mConners.size());
  for (uint32_t corner = 1; corner <= cornerCount; ++corner) {
    mVertices.push_back(center + mConners[corner - 1]);
    mColors.push_back(color);
    // The remainder closes the fan: of six corners, corner 5 gives 0, 5, 6 and corner 6 gives 0,
    // 6, 1.
    mTriangles.insert(mTriangles.end(), {0, corner, corner % cornerCount + 1});
  }
  // The corner on +z maps to the bottom of the texture, like the one opposite.
  mUvs = {{0.5f, 0.5f}, {0.5f, 0.01f}, {1, 0.75f}, {1, 0.26f}, {0.5f, 0}, {0, 0.26f}, {0, 0.75f}};
}

HexagonCellMeshData::HexagonCellMeshData(const Vec3& position, float cellRadius, const Engine::Color& color)
    : HexagonCellMeshData(position, CornerOffsets(cellRadius), color) {}

HexagonCellMeshData::HexagonCellMeshData(const Vec3& position, const std::vector<Vec3>& corners,
                                         const Engine::Color& color)
    : position(position), color(color), conners(corners), BaseMeshData(position, color, corners) {}

HexagonGridMesh::HexagonGridMesh(float cellRadius, Engine::Handle<Engine::Material> material, const Mat4& matrix)
    : mMaterials(std::move(material)), mMatrix(matrix) {
  Engine::State<SharedCorners>().mCornners = CreateBaseMeshCornner(cellRadius);
  Initialized();
}

void HexagonGridMesh::Initialized() {
  Engine::Destroy(mesh_);
  mesh_ = Engine::Create<Engine::Mesh>();
  ClearCells();
}

void HexagonGridMesh::AddCellMeshAtPosition(const Vec3& position, const Engine::Color& color) {
  AddCellMeshData({position, Engine::State<SharedCorners>().mCornners, color});
}

void HexagonGridMesh::RefreshMesh() {
  Engine::Mesh& joined = mesh();
  joined.Clear();
  for (const HexagonCellMeshData& cell : cellMeshDatas) {
    const HexagonBaseMeshData& fan = cell.BaseMeshData;
    // Taken before the insert: the second cell starts at vertex 7, so its triangle 0, 6, 1 becomes
    // 7, 13, 8.
    const auto firstVertex = static_cast<uint32_t>(joined.vertices.size());
    joined.vertices.insert(joined.vertices.end(), fan.mVertices.begin(), fan.mVertices.end());
    // Resizing fills just this fan's new entries, including the centre, for which mColors has no
    // entry.
    joined.colors.resize(joined.vertices.size(), fan.color);
    joined.uvs.insert(joined.uvs.end(), fan.mUvs.begin(), fan.mUvs.end());
    for (const uint32_t index : fan.mTriangles) joined.indices.push_back(firstVertex + index);
  }
  joined.RecalculateNormals();
}

void HexagonGridMesh::Draw() const {
  if (mMaterials && mesh_) Engine::Frame().DrawMesh(*mesh_, mMatrix, mMaterials);
}

}  // namespace Brask::HexagonMaps
