/*
 * Keeps an ordered list of units and turns an order to the group into orders to its members. Add
 * only lists a unit; PrepareForAction, which runs before each move order, takes it out of its
 * former group and links it to this one. That link also keeps the group alive, so code that cuts
 * links first takes a hold on the group itself. The default group passes orders to its members one
 * by one and reads its state from the model unit.
 */
#include "battle/world/group/transient_group.h"

#include <algorithm>

#include "battle/world/unit/unit_facade.h"
#include "core/base/error.h"
#include "core/containers/list.h"

namespace Brask {

// A negative capacity counts as 0; cast to size_t, -1 would become a huge number and reserve would
// throw.
TransientGroup::TransientGroup(int32_t capacity) { _members.reserve(static_cast<size_t>(std::max(capacity, 0))); }

void TransientGroup::Add(UnitFacade& member) {
  if (!Contains(_members, &member)) _members.push_back(&member);
}

void TransientGroup::Remove(UnitFacade& member) {
  const auto self = shared_from_this();  // The member may be the last holder.
  Brask::Remove(_members, &member);
  Release(member);
}

// Does not go through Remove, so a steering group cleans up in its next ExecuteUpdate, when it
// finds itself empty.
void TransientGroup::Dissolve() {
  const auto self = shared_from_this();
  for (UnitFacade* member : _members) Release(*member);
  _members.clear();
}

void TransientGroup::Release(UnitFacade& unit) const {
  // The unit may already belong to another group, and that link must stay.
  if (unit.transientGroup == this) unit.transientGroup = nullptr;
}

void TransientGroup::MoveTo(const Vec3Ref& position, bool append) {
  PrepareForAction();
  MoveToInternal(position, append);
}

void TransientGroup::MoveAlong(const Shared<Path>& path, const ReplanCallback& onReplan) {
  PrepareForAction();
  MoveAlongInternal(path, onReplan);
}

void TransientGroup::PrepareForAction() {
  for (UnitFacade* member : _members) {
    // Held here because Remove cuts the member's link, which may be the last one to that group.
    // Remove is virtual, so a steering group left behind also updates its formation or cleans up.
    const Shared<TransientGroup> previous = member->transientGroup;
    if (previous == this) continue;
    if (previous && !previous->keepAlive) previous->Remove(*member);
    member->transientGroup = shared_from_this();
  }
}

UnitNavigationEventMessage::Event TransientGroup::lastNavigationEvent() const {
  throw StateError("A group does not keep its last navigation event.");
}

Fixed64Vector3 TransientGroup::GetGroupCenterOfGravity() const {
  // Avoids a division by zero below.
  if (_members.empty()) return Fixed64Vector3::zero;
  Fixed64Vector3 sum;
  for (const UnitFacade* member : _members) {
    if (member) sum += *member->position();
  }
  return sum / count();
}

// The readings here use modelUnit() without a test, so the group must have members. In a steering
// group, the ones it does not override come from its separate model unit.
Shared<Path> DefaultTransientUnitGroup::currentPath() const { return modelUnit()->currentPath(); }

std::vector<Vec3Ref> DefaultTransientUnitGroup::currentWaypoints() const { return modelUnit()->currentWaypoints(); }

Fixed64Vector3 DefaultTransientUnitGroup::finalDestination() const { return modelUnit()->finalDestination(); }

Fixed64Vector3 DefaultTransientUnitGroup::nextNodePosition() const { return modelUnit()->nextNodePosition(); }

Fixed64Vector3 DefaultTransientUnitGroup::velocity() const { return modelUnit()->velocity(); }

Fixed64Vector3 DefaultTransientUnitGroup::actualVelocity() const { return modelUnit()->actualVelocity(); }

bool DefaultTransientUnitGroup::isGrounded() const { return modelUnit()->isGrounded(); }

void DefaultTransientUnitGroup::Stop() {
  for (UnitFacade* member : members()) member->Stop();
}

void DefaultTransientUnitGroup::Wait(Fixed64 seconds) {
  for (UnitFacade* member : members()) member->Wait(seconds);
}

void DefaultTransientUnitGroup::Resume() {
  for (UnitFacade* member : members()) member->Resume();
}

void DefaultTransientUnitGroup::EnableMovementOrders() {
  for (UnitFacade* member : members()) member->EnableMovementOrders();
}

void DefaultTransientUnitGroup::DisableMovementOrders() {
  for (UnitFacade* member : members()) member->DisableMovementOrders();
}

void DefaultTransientUnitGroup::SetPreferredSpeed(Fixed64 speed) {
  for (UnitFacade* member : members()) member->SetPreferredSpeed(speed);
}

void DefaultTransientUnitGroup::MoveToInternal(const Vec3Ref& position, bool append) {
  for (UnitFacade* member : members()) member->MoveTo(position, append);
}

void DefaultTransientUnitGroup::MoveAlongInternal(const Shared<Path>& path, const ReplanCallback& onReplan) {
  if (!path) throw ArgumentError("path");
  // Following a path uses it up, so each member needs its own.
  for (UnitFacade* member : members()) member->MoveAlong(path->Clone(), onReplan);
}

}  // namespace Brask
