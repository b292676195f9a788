/*
 * Takes a unit's height limits from the shared height strategy when it wakes, and clears its
 * selection state each time it is enabled.
 */
#include "battle/world/unit/unit_component.h"

#include "battle/world/map/game_map_services.h"
#include "battle/world/unit/height_strategy.h"

namespace Brask {

void UnitComponent::Awake() {
  _effectiveHeightCapabilities = GameMapServices::heightStrategy.unitsHeightNavigationCapability;
}

void UnitComponent::OnEnable() {
  AttributedComponent::OnEnable();
  isSelected = false;
  _selectPending = false;
}

}  // namespace Brask
