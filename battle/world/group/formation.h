// The shapes in which a group can stand.
#pragma once

#include <cstdint>

#include "core/base/checked.h"
#include "core/math/fixed64_vector3.h"

namespace Brask {

class UnitFacade;

// Gives each member an offset in the model unit's frame: x across, z along, y always 0.
class IFormation {
 public:
  virtual ~IFormation() = default;

  virtual Fixed64Vector3 GetFormationPosition(int32_t count, int32_t formationIndex, Ptr<UnitFacade> unit) = 0;
};

// A circle on which neighbours stand `formationRadius` apart.
class FormationEllipsoid final : public IFormation {
 public:
  explicit FormationEllipsoid(Fixed64 formationRadius) : _formationRadius(formationRadius) {}

  Fixed64Vector3 GetFormationPosition(int32_t count, int32_t formationIndex, Ptr<UnitFacade> unit) override;

 private:
  Fixed64 _formationRadius;
};

// The smallest block of the desired proportions that holds everyone. `xSpacing` parts the rows, `ySpacing` the columns.
class FormationGrid final : public IFormation {
 public:
  FormationGrid(int32_t desiredRows, int32_t desiredColumns, Fixed64 xSpacing, Fixed64 ySpacing);

  Fixed64Vector3 GetFormationPosition(int32_t count, int32_t formationIndex, Ptr<UnitFacade> unit) override;

 private:
  void LayOut(int32_t count);

  int32_t _desiredRows;
  int32_t _desiredColumns;
  Fixed64 _formationXSpacing;
  Fixed64 _formationYSpacing;
  int32_t _lastTotalCount = 0;
  int32_t _lastRows = 0;
  int32_t _lastColumns = 0;
};

// Single file.
class FormationLine final : public IFormation {
 public:
  explicit FormationLine(Fixed64 formationSpacing) : _formationSpacing(formationSpacing) {}

  Fixed64Vector3 GetFormationPosition(int32_t count, int32_t formationIndex, Ptr<UnitFacade> unit) override;

 private:
  Fixed64 _formationSpacing;
};

// Side by side.
class FormationRow final : public IFormation {
 public:
  explicit FormationRow(Fixed64 formationSpacing) : _formationSpacing(formationSpacing) {}

  Fixed64Vector3 GetFormationPosition(int32_t count, int32_t formationIndex, Ptr<UnitFacade> unit) override;

 private:
  Fixed64 _formationSpacing;
};

// One turn that widens from half to one and a half times the circle's radius.
class FormationSpiral final : public IFormation {
 public:
  explicit FormationSpiral(Fixed64 formationRadius) : _formationRadius(formationRadius) {}

  Fixed64Vector3 GetFormationPosition(int32_t count, int32_t formationIndex, Ptr<UnitFacade> unit) override;

 private:
  Fixed64 _formationRadius;
};

// A V that opens backwards.
class FormationWing final : public IFormation {
 public:
  explicit FormationWing(Fixed64 formationSpacing) : _formationSpacing(formationSpacing) {}

  Fixed64Vector3 GetFormationPosition(int32_t count, int32_t formationIndex, Ptr<UnitFacade> unit) override;

 private:
  Fixed64 _formationSpacing;
};

}  // namespace Brask
