/*
 * Stores ground heights sparsely, leaving out samples at the origin's height, and keeps the
 * process-wide registration of the height map in use.
 */
#include "battle/world/grid/height_map.h"

#include <algorithm>

namespace Brask {

HeightDictionary::HeightDictionary(int32_t sizeX, int32_t sizeZ, int32_t heightEntryCount, Fixed64 originY)
    : _sizeX(sizeX), _sizeZ(sizeZ), _originY(originY) {
  // The count may come from a file, and is only a hint.
  _lookup.reserve(static_cast<size_t>(std::max(0, std::min(heightEntryCount, sizeX * sizeZ))));
}

bool HeightDictionary::Add(int32_t x, int32_t z, Fixed64 height) {
  // The key is unique only while z stays within 0 to `_sizeZ` - 1: with `_sizeZ` 10, the sample
  // (2, 3) gets key 23.
  if (height != _originY) _lookup[x * _sizeZ + z] = height;
  return true;
}

bool HeightDictionary::TryGetHeight(int32_t x, int32_t z, Fixed64& height) const {
  const auto entry = _lookup.find(x * _sizeZ + z);
  const bool found = entry != _lookup.end();
  height = found ? entry->second : Fixed64::Zero;
  return found;
}

HeightDictionary& HeightDictionary::PrepareForUpdate(const MatrixBounds& suggestedBounds,
                                                     MatrixBounds& requiredBounds) {
  requiredBounds = suggestedBounds;
  return *this;
}

HeightMapManager& HeightMapManager::instance() {
  static HeightMapManager manager;
  return manager;
}

void HeightMapManager::Forget(const IHeightMap& map) {
  // Comparing addresses lets a map that was already replaced be destroyed without clearing its
  // successor's registration.
  if (_heightMap.get() == &map) _heightMap = nullptr;
}

}  // namespace Brask
