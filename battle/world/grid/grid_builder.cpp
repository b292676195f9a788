/*
 * Turns settings, and optionally the content of a grid file, into a grid map. File, stream and
 * buffer reading feed into one another and end in Create, where the settings come from the data's
 * own header. Each way of creating makes a cell matrix first and then joins it with the sections
 * and a map world in MakeGrid.
 */
#include "battle/world/grid/grid_builder.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>

#include "battle/world/grid/cell_matrix_data.h"
#include "battle/world/grid/grid_map.h"
#include "battle/world/map/game_app.h"
#include "core/base/error.h"

namespace Brask {
namespace {

template <class World>
Shared<GridMap> MakeGrid(const GridBuilder& cfg, World&& game, std::unique_ptr<CellMatrix> matrix) {
  // Must come before the matrix is moved into the grid, since it reads the matrix's start corner.
  std::vector<GridSection> sections = cfg.CreateSubSections(matrix->start());
  return MakeShared<GridMap>(std::forward<World>(game), std::move(matrix), std::move(sections));
}

}  // namespace

Shared<GridMap> GridBuilder::ReadFromData(GameApp& game, std::span<const uint8_t> buffer) {
  const CellMatrixData data = CellMatrixData::Deserialize(buffer);
  return data.builder().Create(game, data);
}

Shared<GridMap> GridBuilder::ReadFromFile(GameApp& game, const std::string& fullfile) {
  // Binary mode keeps the platform from translating line-end bytes inside the data.
  std::ifstream file(fullfile, std::ios::binary);
  if (!file) throw DataError("Could not open the grid file " + fullfile);
  return ReadFromStream(game, file);
}

Shared<GridMap> GridBuilder::ReadFromStream(GameApp& game, std::istream& stream) {
  // Reads from the stream's current position to its end. The buffer iterator, unlike formatted
  // reading, does not skip whitespace bytes.
  const std::vector<uint8_t> bytes(std::istreambuf_iterator<char>(stream), {});
  return ReadFromData(game, bytes);
}

Shared<GridMap> GridBuilder::Create(GameApp& game, const CellMatrixData& data) const {
  return MakeGrid(*this, game, CellMatrix::Create(*this, data));
}

Shared<GridMap> GridBuilder::Create(GameApp& game) const { return MakeGrid(*this, game, CellMatrix::Create(*this)); }

Shared<GridMap> GridBuilder::CreateForEditor() const {
  return MakeGrid(*this, std::make_unique<GameApp>(), CellMatrix::CreateForEditor(*this, nullptr));
}

std::vector<GridSection> GridBuilder::CreateSubSections(const Fixed64Vector3& start) const {
  // A count of zero or less gives one section over the whole length, and keeps the division below
  // from dividing by zero.
  const int32_t countX = std::max(subSectionsX, 1);
  const int32_t countZ = std::max(subSectionsZ, 1);
  const auto sectionLength = [&](int32_t cells, int32_t count) {
    // Each overlap is covered twice, so it is added before sharing out the length. With 10 cells
    // of size 2, 2 sections and an overlap of 2 cells, each is (10 + 2) * 2 / 2 = 12 long; the
    // second starts at 12 - 4 = 8 and ends at 20, the grid's edge.
    return Fixed64(cells + subSectionsCellOverlap * (count - 1)) * cellSize / Fixed64(count);
  };
  const Fixed64 width = sectionLength(sizeX, countX);
  const Fixed64 depth = sectionLength(sizeZ, countZ);
  const Fixed64 overlap = Fixed64(subSectionsCellOverlap) * cellSize;

  std::vector<GridSection> sections;
  for (int32_t i = 0; i < countX; ++i) {
    for (int32_t j = 0; j < countZ; ++j) {
      const Fixed64 minX = start.x + width * Fixed64(i) - overlap * Fixed64(i);
      const Fixed64 minZ = start.z + depth * Fixed64(j) - overlap * Fixed64(j);
      sections.push_back({RectangleXZ(minX, minZ, width, depth)});
    }
  }
  return sections;
}

}  // namespace Brask
