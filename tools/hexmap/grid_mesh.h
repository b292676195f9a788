// The flat mesh that shows a hexagon grid: one fan of six triangles a cell.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "tools/hexmap/hexagon_coord.h"

namespace Brask::HexagonMaps {

// The fan of one cell.
struct HexagonBaseMeshData {
  HexagonBaseMeshData(const Vec3& position, float cellRadius, const Engine::Color& color);
  HexagonBaseMeshData(const Vec3& position, const Engine::Color& color, std::vector<Vec3> corners);

  Engine::Color color;
  std::vector<Vec3> mConners;   // Offsets from the centre.
  std::vector<Vec3> mVertices;  // The centre, then the corners.
  std::vector<uint32_t> mTriangles;
  std::vector<Vec2> mUvs;
  std::vector<Engine::Color> mColors;  // Of the corners only.

 private:
  void RefreshMeshData();
};

// A cell of the grid mesh.
struct HexagonCellMeshData {
  HexagonCellMeshData(const Vec3& position, float cellRadius, const Engine::Color& color);
  HexagonCellMeshData(const Vec3& position, const std::vector<Vec3>& corners, const Engine::Color& color);

  Vec3 position;
  Engine::Color color;
  std::vector<Vec3> conners;
  HexagonBaseMeshData BaseMeshData;
};

// Joins cells into one engine mesh, which is destroyed at the end of the frame in which this object is.
class HexagonGridMesh {
 public:
  static std::vector<Vec3> CreateBaseMeshCornner(float cellRadius) { return CornerOffsets(cellRadius); }

  explicit HexagonGridMesh(float cellRadius, Engine::Handle<Engine::Material> material = nullptr,
                           const Mat4& matrix = {});
  HexagonGridMesh(const HexagonGridMesh&) = delete;
  HexagonGridMesh& operator=(const HexagonGridMesh&) = delete;
  ~HexagonGridMesh() { Engine::Destroy(mesh_); }

  // Starts again with a new mesh and no cells.
  void Initialized();
  // The cell gets the radius of whichever grid mesh was constructed last.
  void AddCellMeshAtPosition(const Vec3& position, const Engine::Color& color);
  void AddCellMeshData(HexagonCellMeshData cell) { cellMeshDatas.push_back(std::move(cell)); }
  void ClearCells() { cellMeshDatas.clear(); }
  // Only this brings the mesh in line with the cells.
  void RefreshMesh();
  // For this frame; nothing without a material.
  void Draw() const;

  Engine::Mesh& mesh() const { return *mesh_; }

 private:
  Engine::Handle<Engine::Mesh> mesh_;
  std::vector<HexagonCellMeshData> cellMeshDatas;
  Engine::Handle<Engine::Material> mMaterials;
  Mat4 mMatrix;
};

}  // namespace Brask::HexagonMaps
