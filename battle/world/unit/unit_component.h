// The stored properties of a unit.
#pragma once

#include <cstdint>

#include "battle/world/container/component_base.h"
#include "battle/world/unit/unit_properties.h"
#include "core/math/vec3_ref.h"

namespace Brask {

// Where a unit is and what its body is like. Its attribute mask holds the unit's side.
class UnitComponent final : public AttributedComponent {
 public:
  void Awake() override;
  void OnEnable() override;

  Fixed64 groundOffset() const { return yAxisoffset; }
  Fixed64Vector3 basePosition() const { return {position->x, position->y - baseToPositionOffset, position->z}; }
  HeightNavigationCapabilities heightNavigationCapability() const { return _effectiveHeightCapabilities; }
  bool isSelectPending() const { return _selectPending; }
  void MarkSelectPending(bool pending) { _selectPending = pending; }

  bool isSelected = false;
  bool isSelectable = true;
  int32_t determination = 1;  // A unit gives way only to those at least as determined as itself.
  Fixed64 radius = Fixed64::FromFloat(0.5f);
  Fixed64 fieldOfView = 200;  // Degrees.
  Fixed64 mass = 1;
  Fixed64 yAxisoffset;
  Vec3Ref position;  // None until the owner places the unit.
  Fixed64 facing;    // Degrees.
  Fixed64 baseToPositionOffset;
  Fixed64 height;

 private:
  bool _selectPending = false;
  HeightNavigationCapabilities _effectiveHeightCapabilities;
};

}  // namespace Brask
