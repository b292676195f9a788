// Units that take orders together.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "battle/world/unit/movable.h"
#include "core/containers/list_sort.h"

namespace Brask {

class GameApp;
class IFormation;
class TransientGroup;
class UnitFacade;

// A set of groups. Its orders go to each group in index order.
class IGrouping {
 public:
  virtual ~IGrouping() = default;

  virtual int32_t groupCount() const = 0;
  virtual int32_t memberCount() const = 0;
  virtual TransientGroup& GroupAt(int32_t index) = 0;
  virtual void Add(UnitFacade& member) = 0;
  virtual void Remove(UnitFacade& member) = 0;
};

// A set of units in order of arrival. A member belongs to the group from the group's next order on.
// Groups are made with MakeShared, and their units keep them alive.
class TransientGroup : public IMovable, public IMovingObject, public std::enable_shared_from_this<TransientGroup> {
 public:
  int32_t count() const { return Count(_members); }
  UnitFacade& operator[](int32_t index) const { return *At(_members, index); }
  const std::vector<UnitFacade*>& members() const { return _members; }

  virtual void Add(UnitFacade& member);
  virtual void Remove(UnitFacade& member);
  template <class Comparison>
  void Sort(Comparison compare) {
    ListSort(_members, compare);
  }
  void Dissolve();

  void MoveTo(const Vec3Ref& position, bool append) final;
  void MoveAlong(const Shared<Path>& path, const ReplanCallback& onReplan = nullptr) final;
  virtual void SetPreferredSpeed(Fixed64 speed) = 0;
  // Not supported: raises a StateError.
  UnitNavigationEventMessage::Event lastNavigationEvent() const override;

  // Only steering groups keep a formation.
  virtual Shared<IFormation> currentFormation() const { return nullptr; }
  virtual void SetFormation(const Shared<IFormation>&) {}
  void ClearFormation() { SetFormation(nullptr); }

  Fixed64Vector3 GetGroupCenterOfGravity() const;
  virtual Fixed64Vector3 centerOfGravity() const { return GetGroupCenterOfGravity(); }
  // The unit that leads the group.
  virtual Ptr<UnitFacade> modelUnit() const { return _members.empty() ? nullptr : _members.front(); }

  Ptr<GameApp> _game;
  bool hasArrived = false;
  bool keepAlive = false;  // Another group that claims a member does not remove it from this one.

 protected:
  explicit TransientGroup(int32_t capacity);
  explicit TransientGroup(const std::vector<UnitFacade*>& members) : _members(members) {}

  virtual void PrepareForAction();
  virtual void MoveToInternal(const Vec3Ref& position, bool append) = 0;
  virtual void MoveAlongInternal(const Shared<Path>& path, const ReplanCallback& onReplan) = 0;
  void Release(UnitFacade& unit) const;

 private:
  std::vector<UnitFacade*> _members;
};

// Passes each order on to every member and answers with its model unit's readings. As a grouping it is its only group.
class DefaultTransientUnitGroup : public TransientGroup, public IGrouping {
 public:
  explicit DefaultTransientUnitGroup(int32_t capacity) : TransientGroup(capacity) {}
  explicit DefaultTransientUnitGroup(const std::vector<UnitFacade*>& members) : TransientGroup(members) {}

  int32_t groupCount() const override { return 1; }
  int32_t memberCount() const override { return count(); }
  TransientGroup& GroupAt(int32_t) override { return *this; }
  void Add(UnitFacade& member) override { TransientGroup::Add(member); }
  void Remove(UnitFacade& member) override { TransientGroup::Remove(member); }

  Shared<Path> currentPath() const override;
  std::vector<Vec3Ref> currentWaypoints() const override;
  Fixed64Vector3 finalDestination() const override;
  Fixed64Vector3 nextNodePosition() const override;
  Fixed64Vector3 velocity() const override;
  Fixed64Vector3 actualVelocity() const override;
  bool isGrounded() const override;

  void Stop() override;
  void Wait(Fixed64 seconds) override;
  void Resume() override;
  void EnableMovementOrders() override;
  void DisableMovementOrders() override;
  void SetPreferredSpeed(Fixed64 speed) override;

 protected:
  void MoveToInternal(const Vec3Ref& position, bool append) override;
  void MoveAlongInternal(const Shared<Path>& path, const ReplanCallback& onReplan) override;
};

}  // namespace Brask
