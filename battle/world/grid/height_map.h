// The ground's height: where it is stored, who answers for it and which map is in use.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "battle/world/container/matrix.h"
#include "core/base/checked.h"
#include "core/math/fixed64.h"
#include "core/math/fixed64_bounds.h"
#include "core/math/fixed64_vector3.h"

namespace Brask {

class CellMatrix;

// The heights of an area.
class IHeightMap {
 public:
  virtual ~IHeightMap() = default;
  virtual const Fixed64Bounds& bounds() const = 0;
  virtual bool isGridBound() const = 0;
  // The distance between samples.
  virtual Fixed64 granularity() const = 0;
  // Outside the bounds the height is `Consts::InfiniteDrop`.
  virtual Fixed64 SampleHeight(const Fixed64Vector3& position) const = 0;
  virtual bool TrySampleHeight(const Fixed64Vector3& position, Fixed64& height) const = 0;
  virtual bool Contains(const Fixed64Vector3& pos) const = 0;
};

// Gives the height at a position of a grid.
class ISampleHeightsSimple {
 public:
  virtual ~ISampleHeightsSimple() = default;
  virtual Fixed64 SampleHeight(const Fixed64Vector3& position, Ptr<const CellMatrix> matrix) const = 0;
};

// A sampler that can also tell where there is no ground.
class ISampleHeights : public ISampleHeightsSimple {
 public:
  virtual bool TrySampleHeight(const Fixed64Vector3& position, Ptr<const CellMatrix> matrix, Fixed64& height) const = 0;
};

// The height samples that differ from the origin's height.
class HeightDictionary {
 public:
  HeightDictionary() = default;
  HeightDictionary(int32_t sizeX, int32_t sizeZ, int32_t heightEntryCount, Fixed64 originY);

  bool hasHeights() const { return !_lookup.empty(); }
  int32_t heightCount() const { return static_cast<int32_t>(_lookup.size()); }
  int32_t sizeX() const { return _sizeX; }
  int32_t sizeZ() const { return _sizeZ; }

  // Always true: a height equal to the origin's needs no entry.
  bool Add(int32_t x, int32_t z, Fixed64 height);
  // Without an entry the height is 0.
  bool TryGetHeight(int32_t x, int32_t z, Fixed64& height) const;
  // Any sample can be rewritten on its own, so an update needs no more than it suggests.
  HeightDictionary& PrepareForUpdate(const MatrixBounds& suggestedBounds, MatrixBounds& requiredBounds);

 private:
  std::unordered_map<int32_t, Fixed64> _lookup;
  int32_t _sizeX = 0;
  int32_t _sizeZ = 0;
  Fixed64 _originY;
};

// Holds the one height map of the process, which a scene registers.
class HeightMapManager {
 public:
  static HeightMapManager& instance();
  static void Reset() { instance()._heightMap = nullptr; }

  bool areHeightMapsEnabled() const { return static_cast<bool>(_heightMap); }
  void RegisterMap(const IHeightMap& map) { _heightMap = &map; }
  // Clears the registration, whichever map holds it.
  void UnregisterMap(const IHeightMap& /*map*/) { _heightMap = nullptr; }
  Ptr<const IHeightMap> GetHeightMap(const Fixed64Vector3& /*pos*/) const { return _heightMap; }

  // Called by a map that is being destroyed, so that the registration never dangles.
  void Forget(const IHeightMap& map);

 private:
  Ptr<const IHeightMap> _heightMap;
};

}  // namespace Brask
