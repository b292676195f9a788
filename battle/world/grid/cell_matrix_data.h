// The content of a grid file, between its bytes and a cell matrix (see docs/formats.md).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <unordered_set>
#include <vector>

#include "battle/world/grid/consts.h"
#include "battle/world/grid/grid_builder.h"

namespace Brask {

class Cell;
class CellMatrix;

// A cell's index is x + z * sizeX, but a height sample's is x * samplesZ + z.
class CellMatrixData {
 public:
  // Hands out the data while cells are made. It serves one pass and must not outlive the data.
  class DataAccessor {
   public:
    explicit DataAccessor(const CellMatrixData& data);

    int32_t heightEntries() const { return _data._heightEntries; }
    // The samples must be asked for one after another, from 0.
    Fixed64 GetHeight(int32_t idx);
    bool IsPermaBlocked(int32_t idx) const { return _blockedLookup.contains(idx); }
    void InjectData(Cell& c, int32_t cellIdx) const { _data.InjectCellData(c, cellIdx); }

   private:
    const CellMatrixData& _data;
    std::unordered_set<int32_t> _blockedLookup;
    int32_t _heightIdx = 0;  // The run after the one being read.
  };

  // The most that a file may ask for: far above any map, and little enough to allocate.
  static constexpr int64_t kMaxCells = 1 << 20;
  static constexpr int64_t kMaxHeightSamples = 1 << 23;
  static constexpr int64_t kMaxSections = 1 << 16;

  // Takes a filled matrix. A cell that obstacles block for every unit is recorded as blocked for good.
  static CellMatrixData Create(const CellMatrix& matrix);
  void Refresh(const CellMatrix& matrix) { *this = Create(matrix); }

  // Raises a DataError for a damaged file. Bytes after its end are ignored.
  static CellMatrixData Deserialize(std::span<const uint8_t> bytes);
  std::vector<uint8_t> Serialize() const;
  // Replaces the file, and raises an Error if it cannot be written.
  void SaveToFile(const std::string& path) const;

  const GridBuilder& builder() const { return _builder; }
  DataAccessor GetAccessor() const { return DataAccessor(*this); }
  void InjectCellData(Cell& c, int32_t cellIdx) const;

 private:
  CellMatrixData() = default;

  void RecordCells(const CellMatrix& matrix);
  void RecordHeights(const CellMatrix& matrix);
  // Lists the members in file order, for reading and for writing.
  template <class Data, class Visitor>
  static void VisitMembers(Data& data, Visitor& visit);

  GridBuilder _builder;
  // Runs of equal height samples: each one's height and first index. An entry at the sample count ends the list.
  std::vector<Fixed64> _heights;
  std::vector<int32_t> _heightIndices;
  int32_t _heightEntries = 0;  // The samples that differ from the origin's height.
  std::vector<int32_t> _blockedIndexes;
  std::vector<NeighbourPosition> _heightBlockStatus;  // By cell index, or empty.
};

}  // namespace Brask
