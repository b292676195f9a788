/*
 * Sorts units into groups by a replaceable strategy and passes orders on to those groups. One
 * strategy is registered for the whole process and must be in place before units are added to or
 * removed from a grouping. The free functions that create groups return null without it, whereas a
 * grouping throws. Orders to a grouping are repeated for each of its groups.
 */
#include "battle/world/group/grouping.h"

#include <algorithm>
#include <utility>

#include "battle/world/group/steering_unit_group.h"
#include "core/base/error.h"
#include "core/containers/list.h"

namespace Brask {
namespace {

Shared<IGroupingStrategy> _groupingStrategie;

IGroupingStrategy& RequireStrategy() {
  if (!_groupingStrategie) throw StateError("No strategy exists for this type of member.");
  return *_groupingStrategie;
}

template <class Action>
void ForEachGroup(IGrouping& grouping, Action act) {
  // The count is read again before each step, so the index stays in range even if `act` changes
  // the number of groups.
  for (int32_t i = 0; i < grouping.groupCount(); ++i) act(grouping.GroupAt(i));
}

}  // namespace

Shared<IGrouping> DefaultSteeringUnitGroupingStrategy::CreateGrouping(const std::vector<UnitFacade*>& members) {
  // Only a list of exactly one takes the plain group; an empty list gets the steering type as
  // well.
  if (members.size() == 1) return MakeShared<DefaultTransientUnitGroup>(members);
  return MakeShared<DefaultSteeringTransientUnitGroup>(members);
}

Shared<TransientGroup> DefaultSteeringUnitGroupingStrategy::CreateGroup(int32_t capacity) {
  return MakeShared<DefaultSteeringTransientUnitGroup>(capacity);
}

namespace GroupingManager {

void RegisterGroupingStrategy(Shared<IGroupingStrategy> strategy) { _groupingStrategie = std::move(strategy); }

Shared<IGroupingStrategy> GetGroupingStrategy() { return _groupingStrategie; }

Shared<IGrouping> CreateGrouping(const std::vector<UnitFacade*>& members) {
  return _groupingStrategie ? _groupingStrategie->CreateGrouping(members) : nullptr;
}

Shared<TransientGroup> CreateGroup(int32_t capacity) {
  return _groupingStrategie ? _groupingStrategie->CreateGroup(capacity) : nullptr;
}

// Puts all members into one group without asking the strategy whether they belong together; that
// is left to the caller.
Shared<TransientGroup> CreateGroup(const std::vector<UnitFacade*>& members) {
  const Shared<TransientGroup> group = CreateGroup(Count(members));
  if (!group) return nullptr;
  for (const Ptr<UnitFacade> member : members) group->Add(*member);
  return group;
}

void Reset() { _groupingStrategie = nullptr; }

}  // namespace GroupingManager

// A negative capacity would turn into a huge unsigned size, so it is raised to 0.
Grouping::Grouping(int32_t capacity) { _members.reserve(static_cast<size_t>(std::max(capacity, 0))); }

int32_t Grouping::memberCount() const {
  int32_t total = 0;
  for (const auto& group : _members) total += group->count();
  return total;
}

// The qualification is needed because the member functions named `Remove` hide the free one.
void Grouping::Remove(const Shared<TransientGroup>& group) { Brask::Remove(_members, group); }

// The unit joins the first group that accepts it, and a new group is made only when none does.
// Nothing here checks whether the unit is already a member.
void Grouping::Add(UnitFacade& member) {
  IGroupingStrategy& strategy = RequireStrategy();
  Shared<TransientGroup> group = FindGroupFor(member, strategy);
  if (!group) {
    group = strategy.CreateGroup(1);
    Add(group);
  }
  group->Add(member);
}

// Finds the group by the strategy's rule, not by looking for the unit, so the rule must still
// answer as it did when the unit was added. A group emptied this way stays in the list.
void Grouping::Remove(UnitFacade& member) {
  if (const auto group = FindGroupFor(member, RequireStrategy())) group->Remove(member);
}

Shared<TransientGroup> Grouping::FindGroupFor(const UnitFacade& member, IGroupingStrategy& strategy) const {
  for (const auto& group : _members) {
    // The first member stands for its whole group, so an empty group has nothing to compare and is
    // passed over.
    if (group->count() > 0 && strategy.BelongsToSameGroup((*group)[0], member)) return group;
  }
  return nullptr;
}

namespace SteerExtensions {

std::vector<UnitFacade*> All(IGrouping& grouping) {
  std::vector<UnitFacade*> units;
  ForEachGroup(grouping, [&](TransientGroup& group) {
    units.insert(units.end(), group.members().begin(), group.members().end());
  });
  return units;
}

void Add(IGrouping& grouping, const std::vector<UnitFacade*>& members) {
  for (const Ptr<UnitFacade> member : members) grouping.Add(*member);
}

// The list is taken by value, so a caller may pass a group's own member list although removal
// changes it during the loop.
void Remove(IGrouping& grouping, std::vector<UnitFacade*> members) {
  for (const Ptr<UnitFacade> member : members) grouping.Remove(*member);
}

void SetPreferredSpeed(IGrouping& grouping, Fixed64 speed) {
  ForEachGroup(grouping, [&](TransientGroup& group) { group.SetPreferredSpeed(speed); });
}

void MoveTo(IGrouping& grouping, const Vec3Ref& position, bool append) {
  ForEachGroup(grouping, [&](TransientGroup& group) { group.MoveTo(position, append); });
}

void MoveAlong(IGrouping& grouping, const Shared<Path>& path, const ReplanCallback& onReplan) {
  if (!path) throw ArgumentError("path");
  // Each group gets its own copy of the path, so one group using up its waypoints does not affect
  // the others. The callback is the same for all.
  ForEachGroup(grouping, [&](TransientGroup& group) { group.MoveAlong(path->Clone(), onReplan); });
}

void EnableMovementOrders(IGrouping& grouping) {
  ForEachGroup(grouping, [](TransientGroup& group) { group.EnableMovementOrders(); });
}

void DisableMovementOrders(IGrouping& grouping) {
  ForEachGroup(grouping, [](TransientGroup& group) { group.DisableMovementOrders(); });
}

void SetFormation(IGrouping& grouping, const Shared<IFormation>& formation) {
  ForEachGroup(grouping, [&](TransientGroup& group) { group.SetFormation(formation); });
}

void ClearFormation(IGrouping& grouping) { SetFormation(grouping, nullptr); }

}  // namespace SteerExtensions

}  // namespace Brask
