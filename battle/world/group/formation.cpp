/*
 * Computes where each member of a group stands relative to the model unit. Each shape derives the
 * offset from the member's index and the group's size alone, and only the grid keeps its last
 * layout between calls.
 */
#include "battle/world/group/formation.h"

#include <algorithm>

#include "core/base/arith.h"
#include "core/math/fixed_math.h"

namespace Brask {
namespace {

constexpr Fixed64 kFullTurn = 2 * Fixed64::Pi;

Fixed64 HalfOf(int32_t count) { return Fixed64(count) * Fixed64::Half; }

// Treats `count` times `spacing` as the circumference, so the spacing is measured along the arc: 8
// members at 2 give a radius of about 2.55.
Fixed64 CircleRadius(int32_t count, Fixed64 spacing) { return Fixed64(count) / kFullTurn * spacing; }

Fixed64Vector3 OnUnitCircle(Fixed64 radians) { return {FixedMath::Cos(radians), 0, FixedMath::Sin(radians)}; }

}  // namespace

Fixed64Vector3 FormationEllipsoid::GetFormationPosition(int32_t count, int32_t formationIndex, Ptr<UnitFacade>) {
  return OnUnitCircle(kFullTurn / count * formationIndex) * CircleRadius(count, _formationRadius);
}

FormationGrid::FormationGrid(int32_t desiredRows, int32_t desiredColumns, Fixed64 xSpacing, Fixed64 ySpacing)
    : _desiredRows(std::max(desiredRows, 1)),
      _desiredColumns(std::max(desiredColumns, 1)),
      _formationXSpacing(xSpacing),
      _formationYSpacing(ySpacing) {}

// Adds rows until the block holds everyone. For 10 members at 2 rows to 3 columns it tries 1x1,
// 2x3 and then 3x4.
void FormationGrid::LayOut(int32_t count) {
  _lastTotalCount = count;
  _lastRows = 0;
  do {
    ++_lastRows;
    _lastColumns = Div(_lastRows * _desiredColumns, _desiredRows);
  } while (_lastColumns * _lastRows < count);
}

Fixed64Vector3 FormationGrid::GetFormationPosition(int32_t count, int32_t formationIndex, Ptr<UnitFacade>) {
  if (count == 1) return Fixed64Vector3::zero;
  if (count != _lastTotalCount) LayOut(count);
  const Fixed64 column = Rem(formationIndex, _lastColumns) - HalfOf(_lastColumns);
  // Rounding down keeps rows on whole steps: three rows become -2, -1 and 0. The sign is flipped
  // below, so the first row stands in front.
  const Fixed64 row = FixedMath::Floor(Div(formationIndex, _lastColumns) - HalfOf(_lastRows));
  return {column * _formationYSpacing, 0, -row * _formationXSpacing};
}

Fixed64Vector3 FormationLine::GetFormationPosition(int32_t count, int32_t formationIndex, Ptr<UnitFacade>) {
  // Of four members, index 2 stands at 0, whereas `FormationRow` centres them from -1.5 to 1.5
  // spacings.
  return {0, 0, (formationIndex - HalfOf(count)) * _formationSpacing};
}

Fixed64Vector3 FormationRow::GetFormationPosition(int32_t count, int32_t formationIndex, Ptr<UnitFacade>) {
  return {-HalfOf(count - 1) * _formationSpacing + formationIndex * _formationSpacing, 0, 0};
}

Fixed64Vector3 FormationSpiral::GetFormationPosition(int32_t count, int32_t formationIndex, Ptr<UnitFacade>) {
  const Fixed64 share = Fixed64(formationIndex) / count;
  return OnUnitCircle(share * Fixed64::Pi * 2) * CircleRadius(count, _formationRadius) * (Fixed64::Half + share);
}

Fixed64Vector3 FormationWing::GetFormationPosition(int32_t count, int32_t formationIndex, Ptr<UnitFacade>) {
  // With four members this runs 2, 1, 0, -1, so index 2 is the tip and index 0 stands two spacings
  // aside and one back.
  const Fixed64 fromTip = HalfOf(count) - formationIndex;
  return {fromTip * -_formationSpacing, 0, FixedMath::Abs(fromTip) * -Fixed64::Half * _formationSpacing};
}

}  // namespace Brask
