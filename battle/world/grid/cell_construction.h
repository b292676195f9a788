// How the baker treats heights when it makes cells.
#pragma once

#include "battle/world/grid/geometry_extensions.h"
#include "battle/world/unit/unit_properties.h"

namespace Brask {

struct HeightStrategy;

// Blocks a cell from each side on which the ground between the two centres rises or falls, from one sample to the
// next, by more than a unit can walk and more than it can climb or drop.
class StandardCellHeightSettingsProvider final : public HeightSettingsProviderBase {
 public:
  explicit StandardCellHeightSettingsProvider(const HeightStrategy& strategy);

  void AssignHeightSettings(CellMatrix& matrix, const MatrixBounds& bounds) override;

 private:
  bool CanCross(const CellMatrix& matrix, const Fixed64Vector3& from, const Fixed64Vector3& to) const;
  void AssignCell(const CellMatrix& matrix, Cell& cell) const;

  HeightNavigationCapabilities _capabilities;
  Fixed64 _granularity;
};

// The baker's choices, which the map services hold.
struct CellConstructionStrategy {
  explicit CellConstructionStrategy(const HeightStrategy& strategy)
      : heightSettingsProvider(MakeShared<StandardCellHeightSettingsProvider>(strategy)) {}

  bool calculateHeights = false;  // Off: baked cells lie at the origin's height and have no height flags.
  Shared<IHeightSettingsProvider> heightSettingsProvider;
};

}  // namespace Brask
