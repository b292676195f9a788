// Sets of groups, and the strategy that decides which units go together.
#pragma once

#include <cstdint>
#include <vector>

#include "battle/world/group/transient_group.h"

namespace Brask {

// Makes groups and sorts units into them.
class IGroupingStrategy {
 public:
  virtual ~IGroupingStrategy() = default;

  virtual Shared<IGrouping> CreateGrouping(const std::vector<UnitFacade*>& members) = 0;
  virtual Shared<TransientGroup> CreateGroup(int32_t capacity) = 0;
  virtual bool BelongsToSameGroup(const UnitFacade& first, const UnitFacade& second) = 0;
};

// Everyone goes into one steering group; a grouping of a single unit needs no model unit and gets a plain group.
class DefaultSteeringUnitGroupingStrategy final : public IGroupingStrategy {
 public:
  Shared<IGrouping> CreateGrouping(const std::vector<UnitFacade*>& members) override;
  Shared<TransientGroup> CreateGroup(int32_t capacity) override;
  bool BelongsToSameGroup(const UnitFacade&, const UnitFacade&) override { return true; }
};

// Supplies the default strategy to a scene.
class SteeringUnitGroupingStrategyFactory {
 public:
  Shared<IGroupingStrategy> CreateStrategy() const { return MakeShared<DefaultSteeringUnitGroupingStrategy>(); }
};

// The process-wide strategy. While none is registered, the Create functions return none.
namespace GroupingManager {

void RegisterGroupingStrategy(Shared<IGroupingStrategy> strategy);
Shared<IGroupingStrategy> GetGroupingStrategy();
Shared<IGrouping> CreateGrouping(const std::vector<UnitFacade*>& members);
Shared<TransientGroup> CreateGroup(int32_t capacity);
Shared<TransientGroup> CreateGroup(const std::vector<UnitFacade*>& members);
void Reset();

}  // namespace GroupingManager

// Any number of groups, into which the registered strategy sorts single members.
class Grouping final : public IGrouping {
 public:
  explicit Grouping(int32_t capacity);
  explicit Grouping(const std::vector<Shared<TransientGroup>>& groups) : _members(groups) {}

  int32_t groupCount() const override { return Count(_members); }
  int32_t memberCount() const override;
  TransientGroup& GroupAt(int32_t index) override { return *At(_members, index); }

  void Add(const Shared<TransientGroup>& group) { _members.push_back(group); }
  void Remove(const Shared<TransientGroup>& group);
  void Add(UnitFacade& member) override;
  void Remove(UnitFacade& member) override;

 private:
  Shared<TransientGroup> FindGroupFor(const UnitFacade& member, IGroupingStrategy& strategy) const;

  std::vector<Shared<TransientGroup>> _members;
};

// Orders to every group of a grouping, in index order.
namespace SteerExtensions {

std::vector<UnitFacade*> All(IGrouping& grouping);
void Add(IGrouping& grouping, const std::vector<UnitFacade*>& members);
void Remove(IGrouping& grouping, std::vector<UnitFacade*> members);
void SetPreferredSpeed(IGrouping& grouping, Fixed64 speed);
void MoveTo(IGrouping& grouping, const Vec3Ref& position, bool append);
void MoveAlong(IGrouping& grouping, const Shared<Path>& path, const ReplanCallback& onReplan = nullptr);
void EnableMovementOrders(IGrouping& grouping);
void DisableMovementOrders(IGrouping& grouping);
void SetFormation(IGrouping& grouping, const Shared<IFormation>& formation);
void ClearFormation(IGrouping& grouping);

}  // namespace SteerExtensions

}  // namespace Brask
