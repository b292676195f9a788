// Workers fetch crates for a master, in the order in which the crates were dropped.
#pragma once

#include <cstdint>

#include "battle/world/container/binary_heap.h"
#include "battle/world/container/simple_queue.h"
#include "platform/physics/collider.h"
#include "tools/nav_demo/demo_unit.h"

namespace Brask::Examples {

class PickupMaster;

// Only marks the scene: the master runs the demo.
class ExampleItemPickup : public Engine::Component {};

// A crate, with a trigger volume.
class PickupItem : public Engine::Component, public Engine::TriggerListener {
 public:
  void OnTriggerEnter(Engine::Collider& other) override;

 protected:
  void OnStart() override;

 private:
  Engine::Handle<Engine::Collider> _collider;
};

// Makes its own unit when it starts, and reports to the scene's master.
class PickupWorker : public Engine::Component {
 public:
  UnitFacade& unit() const { return *_unit; }
  bool HasTarget() const { return static_cast<bool>(_target); }

  void CreateUnit(int32_t id);
  void SetTarget(PickupItem& item);
  // False for a crate that it was not sent to.
  bool Pickup(PickupItem& item);
  Ptr<PickupItem> OffLoad();

 protected:
  void OnCreate() override;
  void OnStart() override;

 private:
  Ptr<UnitFacade> _unit;
  Engine::Handle<PickupMaster> _master;
  Engine::Handle<PickupItem> _target;
  Engine::Handle<PickupItem> _payload;
};

// Its area is its object's sphere trigger. A worker becomes free, and delivers, by entering that area.
class PickupMaster : public Engine::Component, public Engine::TriggerListener {
 public:
  void RegisterItem(PickupItem& item);
  void RegisterWorker(PickupWorker& worker);
  void SendWorkers();
  void ComeToMaster(PickupWorker& worker) const;
  void PickupComplete(PickupWorker& worker) const { ComeToMaster(worker); }
  void OnTriggerEnter(Engine::Collider& other) override;

  ObjectHandle itemMold;
  ObjectHandle workerMold;

 protected:
  void OnCreate() override;
  void OnUpdate() override;
  void OnPhase(Engine::Phase phase) override;

 private:
  struct ItemEntry {
    Engine::Handle<PickupItem> item;
  };

  static constexpr int32_t kItemCapacity = 20;

  Ptr<UnitFacade> _workerModel;  // That of the first worker.
  SimpleQueue<Engine::Handle<PickupWorker>> _availableWorkers;
  PriorityQueueFifo<ItemEntry> _itemsForPickup{kItemCapacity, QueueType::Min};
  float _radius = 0;
};

}  // namespace Brask::Examples
