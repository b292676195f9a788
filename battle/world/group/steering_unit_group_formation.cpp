// How a steering group places its members in a formation.
#include <algorithm>

#include "battle/world/group/formation.h"
#include "battle/world/group/steering_unit_group.h"
#include "battle/world/group/vector_field.h"
#include "battle/world/steering/distance_comparer.h"
#include "battle/world/unit/unit_facade.h"
#include "core/math/game_utils.h"

namespace Brask {
namespace {

using Group = DefaultSteeringTransientUnitGroup;

// Takes out the item nearest to `point`; the earlier one wins a tie.
template <class Item, class PositionOf>
Item TakeNearest(std::vector<Item>& items, const Fixed64Vector3& point, PositionOf positionOf) {
  // The list must not be empty, since the iterator is read without a test. Squared distances rank
  // the same as real ones.
  const auto nearest = std::min_element(items.begin(), items.end(), [&](const Item& a, const Item& b) {
    return (positionOf(a) - point).SqrMagnitude() < (positionOf(b) - point).SqrMagnitude();
  });
  const Item taken = *nearest;
  items.erase(nearest);
  return taken;
}

}  // namespace

void Group::SetFormation(const Shared<IFormation>& formation) {
  if (count() == 0) return;
  _formationPositions.clear();
  _currentFormation = formation;
  if (!formation) return;

  // Makes sure there is a model unit; without one ListFormationPositions finds no places and no
  // index is handed out.
  PrepareForAction();
  for (int32_t i = 0; i < count(); ++i) {
    UnitFacade& member = (*this)[i];
    member.hasArrivedAtDestination = false;
    _formationPositions.push_back(formation->GetFormationPosition(count(), i, &member));
  }
  SetupFormationIndices();
}

// Replaces only the offsets: _currentFormation and each member's formationIndex stay as they were.
// The old group must have at least expectedCount members.
void Group::TransferFormation(const Shared<IFormation>& formation, int32_t expectedCount,
                              Ptr<TransientGroup> oldGroup) {
  if (!oldGroup || !formation || expectedCount == 0 || count() == 0) return;
  _formationPositions.clear();
  for (int32_t i = 0; i < expectedCount; ++i) {
    _formationPositions.push_back(formation->GetFormationPosition(expectedCount, i, &(*oldGroup)[i]));
  }
}

// Turns the offset about the origin, then moves it to the model. At facing 0, offset (2, 0, -1)
// and model position (10, 0, 5) give (12, 0, 4).
Fixed64Vector3 Group::CalcGroupMemberPosition(const Fixed64Vector3& modelPos, Fixed64 modelFacing,
                                              const Fixed64Vector3& formationPos) {
  return GameUtils::RotateAboutPoint2DDegrees(formationPos, Fixed64Vector3::zero, -modelFacing) + modelPos;
}

bool Group::HasFormationPosition(int32_t index) const {
  return index >= 0 && index < Count(_formationPositions) && modelUnit();
}

std::optional<Fixed64Vector3> Group::GetFormationPosition(int32_t index) const {
  if (!HasFormationPosition(index)) return std::nullopt;
  return CalcGroupMemberPosition(*_modelUnit->position(), _modelUnit->facing(), _formationPositions[index]);
}

std::optional<Fixed64Vector3> Group::GetFinalFormationPosition(int32_t index) const {
  const Vec3Ref destination = _vectorField ? _vectorField->destination() : nullptr;
  if (!HasFormationPosition(index) || !destination) return std::nullopt;
  // Once the model unit has arrived, the places settle around where it really stands, which may
  // differ from the destination.
  const Fixed64Vector3& base = _modelUnit->hasArrivedAtDestination ? *_modelUnit->position() : *destination;
  return CalcGroupMemberPosition(base, _modelUnit->facing(), _formationPositions[index]);
}

std::vector<Group::FormationPositionWithIndex> Group::ListFormationPositions() const {
  std::vector<FormationPositionWithIndex> places;
  for (int32_t i = 0; i < count(); ++i) {
    if (const auto position = GetFormationPosition(i)) places.push_back({.position = *position, .index = i});
  }
  return places;
}

void Group::SetupFormationIndices() {
  auto places = ListFormationPositions();
  if (places.empty()) return;
  Fixed64Vector3 sum;
  for (const auto& place : places) sum += place.position;
  // This sorts the group's own member list, so member indices change here. A formationIndex is
  // therefore the index of an offset, not of a member.
  Sort(DistanceComparer(sum / Count(places), DistanceComparer::Order::FarthestFirst));

  for (UnitFacade* member : members()) {
    // With fewer places than members, those left over keep the index they had.
    if (places.empty()) return;
    member->formationIndex = TakeNearest(places, *member->position(), [](const auto& p) { return p.position; }).index;
  }
}

void Group::SetupFormationIndices2() {
  auto places = ListFormationPositions();
  for (auto& place : places) {
    // Moving the places ahead makes distance from the centre favour the front. With 4 members and
    // the centre at 0, places at 2 and -2 along the facing become 6 and 2, so the front one sorts
    // first with 36 against 4; unmoved, they would tie.
    place.position += _modelUnit->forward() * count();
    place.sortValue = (place.position - _groupCog).SqrMagnitude();
  }
  ListSort(places, [](const auto& a, const auto& b) { return b.sortValue.CompareTo(a.sortValue); });

  // A copy, so the group's member order stays as it is. There are never more places than members,
  // so TakeNearest always has one to take.
  std::vector<UnitFacade*> unplaced = members();
  for (const auto& place : places) {
    UnitFacade* member =
        TakeNearest(unplaced, place.position, [](const UnitFacade* unit) { return *unit->position(); });
    member->formationIndex = place.index;
  }
}

}  // namespace Brask
