// The cells of a grid, the geometry that maps positions to them, and the map's height samples.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>

#include "battle/world/container/matrix.h"
#include "battle/world/grid/cell.h"
#include "battle/world/grid/grid_builder.h"
#include "battle/world/grid/height_map.h"

namespace Brask {

// Columns run along x and rows along z. Only a matrix made for the editor has missing cells.
class CellMatrix final : public Matrix<Ptr<Cell>>, public IHeightMap, public ISampleHeightsSimple {
 public:
  using _Populate = std::function<void(CellMatrix&)>;
  using _RenderHeightOverlay =
      std::function<void(const HeightDictionary& heights, const Fixed64Vector3& start, Fixed64 granularity)>;

  // The baker, which fills a matrix made without file data.
  static _Populate exCall;
  static void ResetBaker() { exCall = nullptr; }

  // A matrix without cells.
  explicit CellMatrix(const GridBuilder& cfg);
  CellMatrix(const CellMatrix&) = delete;
  CellMatrix& operator=(const CellMatrix&) = delete;
  ~CellMatrix() override;

  static std::unique_ptr<CellMatrix> Create(const GridBuilder& cfg);
  static std::unique_ptr<CellMatrix> Create(const GridBuilder& cfg, const CellMatrixData& data);
  // Loads the heights, if given, and leaves the cells to the editor.
  static std::unique_ptr<CellMatrix> CreateForEditor(const GridBuilder& cfg, Ptr<const CellMatrixData> data);

  // The number of height samples along each axis of a grid with these settings.
  static VectorXZ HeightMapSizeOf(const GridBuilder& cfg);

  const GridBuilder& settings() const { return _settings; }
  const Fixed64Vector3& origin() const { return _settings.origin; }
  // The minimum corner, at the origin's height.
  const Fixed64Vector3& start() const { return _start; }
  Fixed64 cellSize() const { return _settings.cellSize; }
  Fixed64 obstacleSensitivityRange() const { return _settings.obstacleSensitivityRange; }
  Fixed64 upperBoundary() const { return _settings.upperBoundary; }
  Fixed64 lowerBoundary() const { return _settings.lowerBoundary; }
  bool generateHeightMap() const { return _settings.generateHeightmap; }
  bool hasHeightMap() const { return _heightLookup.hasHeights(); }
  VectorXZ heightMapSize() const { return _heightMapSize; }
  int32_t heightMapEntries() const { return _heightLookup.heightCount(); }

  // The far edges belong to the last cells. Elsewhere outside there is no cell, unless it is adjusted to the nearest.
  Ptr<Cell> GetCell(const Fixed64Vector3& position, bool adjustToBounds) const;

  // The cells into which a box reaches by at least `minOverlapToInclude`; with 0, those that it overlaps at all.
  MatrixBounds GetMatrixBounds(const Fixed64Vector3& position, Fixed64 radiusX, Fixed64 radiusZ,
                               Fixed64 minOverlapToInclude, bool adjustToBounds) const;
  MatrixBounds GetMatrixBounds(const Fixed64Bounds& b, Fixed64 minOverlapToInclude, bool adjustToBounds) const;

  // At the origin's height.
  Fixed64Vector3 CellCenter(int32_t column, int32_t row) const;
  // At the sampled height, kept within the boundaries.
  Fixed64Vector3 CellCenterOnGround(int32_t column, int32_t row) const;

  // Makes a cell and stores it at its place.
  Cell& CreateCell(const Fixed64Vector3& position, int32_t matrixPosX, int32_t matrixPosZ, bool blocked);
  // Replaces the height samples by an empty set, for the caller to fill.
  HeightDictionary& CreateHeightLookup(int32_t heightEntries);
  void Populate(const CellMatrixData& data);
  void InitHeightMapForEditor(const CellMatrixData& data);

  const Fixed64Bounds& bounds() const override { return _settings.bounds; }
  bool isGridBound() const override { return true; }
  Fixed64 granularity() const override { return _granularity; }
  bool Contains(const Fixed64Vector3& pos) const override { return bounds().Contains(pos); }
  Fixed64 SampleHeight(const Fixed64Vector3& position) const override;
  bool TrySampleHeight(const Fixed64Vector3& position, Fixed64& height) const override;
  // The nearest sample, without a look at the bounds.
  Fixed64 SampleHeight(const Fixed64Vector3& position, Ptr<const CellMatrix> matrix) const override;
  Fixed64 SampleHeight(int32_t x, int32_t z) const;

  const ISampleHeightsSimple& GetHeightSampler() const { return *this; }
  void RenderHeightOverlay(const _RenderHeightOverlay& render) const;

 private:
  GridBuilder _settings;
  Fixed64Vector3 _start;
  Fixed64 _granularity;
  VectorXZ _heightMapSize;
  HeightDictionary _heightLookup;
  std::deque<Cell> _cells;
};

}  // namespace Brask
