/*
 * Adds a record of a chosen type to a unit's abilities or to a target seeker's conditions. Both
 * selectors go through AddOnce, which looks for the type among the owner's records and, when it is
 * new, has NewRecord build the matching subclass with its default values.
 */
#include "tools/world/map/ability_selectors.h"

#include <algorithm>

#include "platform/system/log.h"

namespace Brask::World::Map {
namespace {

Shared<UnitAbility> NewRecord(UnitAbilityType type) {
  switch (type) {
    case UnitAbilityType::Patrol: return MakeShared<UnitPatrol>();
    case UnitAbilityType::Sight: return MakeShared<UnitSight>();
    case UnitAbilityType::PathPatrol: return MakeShared<UnitPathPatrol>();
    case UnitAbilityType::OnceMove: return MakeShared<UnitOnceMove>();
    case UnitAbilityType::Chase: return MakeShared<UnitChase>();
    case UnitAbilityType::Guard: return MakeShared<UnitGuard>();
    case UnitAbilityType::SeekTarget: return MakeShared<UnitSeekTarget>();
  }
  // Reached by a number that names no type; AddOnce then adds nothing.
  return nullptr;
}

Shared<AbilityCondition> NewRecord(ConditionType type) {
  switch (type) {
    case ConditionType::Guard: return MakeShared<GuardCondition>();
    case ConditionType::Round: return MakeShared<RoundCondition>();
    case ConditionType::Area: return MakeShared<AeraCondition>();
    case ConditionType::Event: return MakeShared<EventCondition>();
    case ConditionType::Link: return MakeShared<LinkGroupCondition>();
  }
  return nullptr;
}

template <class Record, class Type>
void AddOnce(std::vector<Shared<Record>>& records, Type type) {
  // Compares the stored type and not the class, as abilities loaded from a map's text are plain
  // UnitAbility records.
  if (std::any_of(records.begin(), records.end(), [type](const auto& record) { return record->type == type; })) {
    return Engine::LogInfo("单位已经有该能力了，不能重复添加相同能力");
  }
  // The enum of the argument picks the overload, for abilities or for conditions.
  if (const auto record = NewRecord(type)) records.push_back(record);
}

}  // namespace

void UnitAbilitySelector::Confirm() const { AddOnce(owner.abilities, type); }
void AbilityConditionSelector::Confirm() const { AddOnce(owner.conditions, type); }

}  // namespace Brask::World::Map
