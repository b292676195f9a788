/*
 * Does the hexagon arithmetic behind the fog: world position to cube coordinates, cube to column
 * and row, cell centres, neighbours, and the mask tile that fits a cell's revealed neighbours. The
 * three cube coordinates add up to 0. EdgeShape sorts the six sides into open and closed and
 * returns tile, variant and rotation, with helpers for two, three and four open sides.
 */
#include "client/view/environment/hexagon_mask.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/common.hpp>
#include <vector>

namespace Brask::HexagonMask {

using namespace Engine;

namespace {

constexpr float kInnerToOuter = 0.866f;  // Not the exact root: scenes are laid out with this value.

// The tiles of the mask texture.
enum Shape { kSingle = 0, kWhole = 1, kFourOpen = 11, kThreeOpen = 21, kTwoOpen = 31 };

// The sides of a cell, ascending. Slot s belongs to direction 5 - s.
using Slots = std::vector<int32_t>;

int32_t EndOf(int32_t slot) { return (slot + 1) % kSides; }
int32_t Wrapped(int32_t turn) { return turn < 0 ? turn + kSides : turn; }

Vec3Int TwoOpen(const Slots& open) {
  // Closed slots from the first up to the second. Slots 0 and 5 give 4, so they touch across the
  // wrap; 1 and 3 both mean that a single closed slot parts them on one side.
  const int32_t gap = open[1] - EndOf(open[0]);
  if (gap == 0) return {kTwoOpen, 0, Wrapped(open[0] - 2)};
  if (gap == 4) return {kTwoOpen, 0, Wrapped(open[1] - 2)};
  if (gap == 2) return {kTwoOpen, 2, open[0]};
  return {kTwoOpen, 1, Wrapped(open[0] - gap)};
}

Vec3Int ThreeOpen(const Slots& open) {
  std::array<int32_t, 3> gaps{};
  for (int32_t j = 0; j < 3; ++j) {
    const int32_t gap = std::abs(EndOf(open[j]) - open[(j + 1) % 3]);
    gaps[j] = std::min(gap, kSides - gap);
  }
  const auto widest = std::max_element(gaps.begin(), gaps.end()) - gaps.begin();
  if (gaps[widest] == 1) return {kSingle, 2, open[0]};

  const int32_t turn = Wrapped(open[widest] - 3);
  if (gaps[widest] == 3) return {kThreeOpen, 0, turn};
  // Slots 0, 1 and 3 leave gaps of 0, 1 and 2, so the turn is 3 - 3 = 0 and the variant 2. The
  // mirrored order of gaps gives variant 1.
  return {kThreeOpen, gaps[(widest + 1) % 3] == 0 ? 2 : 1, turn};
}

Vec3Int FourOpen(const Slots& closed) {
  const int32_t inner = closed[1] - EndOf(closed[0]);
  const int32_t narrowest = std::min(inner, Wrapped(closed[0] - EndOf(closed[1])));
  if (narrowest == 2) return {kFourOpen, 2, Wrapped(closed[0] - 1)};
  const int32_t first = inner == narrowest ? closed[0] : closed[1];
  return {kFourOpen, narrowest, Wrapped(first - (narrowest == 1 ? 3 : 4))};
}

}  // namespace

Vec2Int CubeToCell(const Vec3Int& cube) { return {cube.x + cube.z / 2, cube.z}; }

Vec2Int Neighbour(const Vec2Int& cell, int32_t direction) {
  // Entries three apart are opposites, which SetNodeVisible relies on when it marks the
  // neighbour's side.
  static const std::array<Vec3Int, kSides> kSteps{
      {{0, -1, 1}, {1, -1, 0}, {1, 0, -1}, {0, 1, -1}, {-1, 1, 0}, {-1, 0, 1}}};
  // Undoes CubeToCell: cell (3, 3) has x = 3 - 1 = 2, and a step in direction 0 leads to cell (4,
  // 4).
  const int32_t x = cell.x - cell.y / 2;
  return CubeToCell(Vec3Int(x, -x - cell.y, cell.y) + kSteps.at(direction));
}

Vec2 CenterOf(const Vec2Int& cell, float outerRadius) {
  const float innerRadius = kInnerToOuter * outerRadius;
  return {innerRadius * static_cast<float>(cell.y % 2) + innerRadius * static_cast<float>(2 * cell.x),
          1.5f * outerRadius * static_cast<float>(cell.y)};
}

Vec3Int CubeAt(const Vec3& position, float outerRadius) {
  const float x = position.x / (kInnerToOuter * outerRadius * 2);
  const float z = position.z / (3 * outerRadius);
  const Vec3 exact(x - z, -x - z, 2 * z);
  Vec3Int cube(RoundToInt(exact.x), RoundToInt(exact.y), RoundToInt(exact.z));
  // Rounding each axis alone can break the sum of 0. The axis with the largest error is then
  // worked out from the other two; for y the return does that.
  if (cube.x + cube.y + cube.z != 0) {
    const Vec3 error = glm::abs(exact - Vec3(cube));
    if (error.x > error.y && error.x > error.z) {
      cube.x = -cube.y - cube.z;
    } else if (error.z > error.y) {
      cube.z = -cube.x - cube.y;
    }
  }
  return {cube.x, -cube.x - cube.z, cube.z};
}

Vec3Int EdgeShape(uint8_t neighbourBits) {
  // Bits above 5 are not read, so the cell's own flag may be passed along. Bit 0 alone is slot 5,
  // which gives (0, 1, 2).
  Slots open;
  Slots closed;
  for (int32_t slot = 0; slot < kSides; ++slot)
    (neighbourBits >> (kSides - 1 - slot) & 1 ? open : closed).push_back(slot);

  switch (open.size()) {
    case 0: return {kWhole, 1, 0};
    case 1: return {kSingle, 1, Wrapped(open[0] - 3)};
    case 2: return TwoOpen(open);
    case 3: return ThreeOpen(open);
    case 4: return FourOpen(closed);
    case 5: return {kSingle, 0, Wrapped(closed[0] - 4)};
    default: return {kWhole, 0, 0};
  }
}

}  // namespace Brask::HexagonMask
