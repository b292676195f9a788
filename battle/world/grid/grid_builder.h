// A grid's settings, and the ways to make a grid from them or from a grid file (see docs/formats.md).
#pragma once

#include <cstdint>
#include <iosfwd>
#include <span>
#include <string>
#include <vector>

#include "battle/world/container/plane_geometry.h"
#include "core/base/checked.h"
#include "core/math/fixed64.h"
#include "core/math/fixed64_bounds.h"
#include "core/math/fixed64_vector3.h"

namespace Brask {

class CellMatrixData;
class GameApp;
class GridMap;
struct GridSection;

// The header of a grid file, in file order.
struct GridBuilder {
  Fixed64Vector3 origin;  // The centre.
  int32_t sizeX = 0;
  int32_t sizeZ = 0;
  Fixed64 cellSize;
  Fixed64 obstacleSensitivityRange;  // How far an obstacle must reach into a cell to block it.
  bool generateHeightmap = false;
  Fixed64 upperBoundary;  // How far above and below the origin cells may lie.
  Fixed64 lowerBoundary;
  int32_t subSectionsX = 0;
  int32_t subSectionsZ = 0;
  int32_t subSectionsCellOverlap = 0;
  Fixed64Bounds bounds;

  // A damaged file raises an error that says what is wrong with it.
  static Shared<GridMap> ReadFromData(GameApp& game, std::span<const uint8_t> buffer);
  static Shared<GridMap> ReadFromFile(GameApp& game, const std::string& fullfile);
  static Shared<GridMap> ReadFromStream(GameApp& game, std::istream& stream);

  Shared<GridMap> Create(GameApp& game, const CellMatrixData& data) const;
  // The cells come from the baker, `CellMatrix::exCall`.
  Shared<GridMap> Create(GameApp& game) const;
  // A grid without cells, with a bare map world of its own.
  Shared<GridMap> CreateForEditor() const;

  // Overlapping sections that tile the grid from its minimum corner, column by column.
  std::vector<GridSection> CreateSubSections(const Fixed64Vector3& start) const;
};

// The usual settings of a new grid.
struct GridConfig {
  Fixed64Vector3 origin;
  int32_t sizeX = 10;
  int32_t sizeZ = 10;
  Fixed64 cellSize = Fixed64(2);
  Fixed64 obstacleSensitivityRange = Fixed64::Half;
  bool generateHeightmap = true;
  Fixed64 upperBoundary = Fixed64(10);
  Fixed64 lowerBoundary = Fixed64::One;
  int32_t subSectionsX = 2;
  int32_t subSectionsZ = 2;
  int32_t subSectionsCellOverlap = 2;
};

}  // namespace Brask
