/*
 * Lets workers carry crates to a master, driven by trigger events. Crates and workers register
 * when they start; the master queues the crates, orders each new worker to its area, and pairs
 * free workers with crates in each update. A crate's trigger calls Pickup on the worker that
 * touches it, which then walks back, and entering the master's area unloads it and queues it
 * again. The worker's _target and _payload carry the state from one event to the next.
 */
#include "tools/nav_demo/pickup_demo.h"

#include <utility>

#include "battle/world/grid/navigation_scene.h"
#include "battle/world/steering/steer_for_neighbours.h"
#include "platform/render/frame_record.h"
#include "platform/scene/scene.h"
#include "platform/system/input.h"
#include "tools/scene_kit.h"

namespace Brask::Examples {
namespace {

struct WorkerIds {
  int32_t g_unitID = 0;  // The last one given.
};

void SpawnOnTerrainUnderPointer(const Engine::SceneObject& mold) {
  constexpr float kReach = 1000;
  const Engine::Vec3 pointer(Engine::Input().pointerPosition(), 0);
  const auto hit =
      SharedSceneExtensions::ScreenToLayerHit(SceneServices::mainCamera(), pointer, Layers::terrain(), kReach);
  if (hit) SceneKit::Spawn(mold, hit->point);
}

}  // namespace

// The crate

void PickupItem::OnStart() {
  if (const auto master = Engine::FindComponent<PickupMaster>()) master->RegisterItem(*this);
  _collider = object().GetComponent<Engine::Collider>();
}

void PickupItem::OnTriggerEnter(Engine::Collider& other) {
  const auto worker = other.object().GetComponent<PickupWorker>();
  // The trigger goes off only after a successful pickup. A worker that merely passes by is
  // refused, and the crate can still be taken by the one sent for it.
  if (worker && worker->Pickup(*this)) _collider->SetEnabled(false);
}

// The worker

void PickupWorker::OnCreate() { _master = Engine::FindComponent<PickupMaster>(); }

void PickupWorker::OnStart() {
  // Ids count up from 1. The unit must exist before RegisterWorker, which orders it to walk to the
  // master.
  CreateUnit(++Engine::State<WorkerIds>().g_unitID);
  if (_master) _master->RegisterWorker(*this);
}

void PickupWorker::CreateUnit(int32_t id) {
  using namespace DemoUnit;
  SteerableUnit& worker = Create(id);
  AddHumanoid(worker, kBriskWalk);
  AddPathSteering(worker);
  // One scanner serves both neighbour behaviours; avoidance at 15 wins over separation at 10 when
  // both answer.
  SteeringScanner& scanner = AddScanner(worker);
  AddSteering<SteerForSeparationComponent>(worker, kCrowdPriority, scanner);
  AddSteering<SteerForUnitAvoidanceComponent>(worker, kAvoidancePriority, scanner);
  Launch(worker, object());
  _unit = &worker.UnitData();
}

void PickupWorker::SetTarget(PickupItem& item) {
  _target = item;
  _unit->MoveTo(Vec3Ref(ToFixed(item.transform().position())), false);
}

bool PickupWorker::Pickup(PickupItem& item) {
  if (_target != &item) return false;
  // Clearing the target makes HasTarget false, without which the master would not queue the worker
  // again on its return.
  _target = nullptr;
  _payload = item;
  item.transform().SetParent(&transform());
  item.transform().SetLocalPosition(Engine::kUp);
  _master->PickupComplete(*this);
  return true;
}

Ptr<PickupItem> PickupWorker::OffLoad() {
  // The payload is emptied as it is read, so a second call returns null and a crate is handed over
  // once.
  const Ptr<PickupItem> item = std::exchange(_payload, nullptr);
  if (item) item->transform().SetParent(nullptr);
  return item;
}

// The master

void PickupMaster::OnCreate() { _radius = object().GetComponent<Engine::SphereCollider>()->radius; }

// All crates get priority 0, which leaves their order to the queue's first-in, first-out rule.
void PickupMaster::RegisterItem(PickupItem& item) { _itemsForPickup.Enqueue({item}, 0); }

void PickupMaster::RegisterWorker(PickupWorker& worker) {
  if (!_workerModel) _workerModel = &worker.unit();
  ComeToMaster(worker);
}

void PickupMaster::OnUpdate() {
  if (Engine::Input().WasReleased(Engine::Key{'q'})) {
    SpawnOnTerrainUnderPointer(*itemMold);
  } else if (Engine::Input().WasReleased(Engine::Key{'w'})) {
    SpawnOnTerrainUnderPointer(*workerMold);
  }
  SendWorkers();
}

// Pairs until one side runs out: with three free workers and two crates, the third worker stays
// queued.
void PickupMaster::SendWorkers() {
  while (_availableWorkers.count() > 0 && _itemsForPickup.hasNext()) {
    const auto worker = _availableWorkers.Dequeue();
    worker->SetTarget(*_itemsForPickup.Dequeue().item);
  }
}

void PickupMaster::ComeToMaster(PickupWorker& worker) const {
  // The goal lies on the line to the worker, half a radius from the centre and so inside the
  // trigger. With a radius of 4 and a worker 10 away, it is 2 from the master.
  const Engine::Vec3 point = Engine::MoveTowards(transform().position(), worker.transform().position(), _radius / 2);
  worker.unit().MoveTo(Vec3Ref(ToFixed(point)), false);
}

void PickupMaster::OnTriggerEnter(Engine::Collider& other) {
  constexpr float kDeliverySeconds = 0.2f;
  const auto worker = other.object().GetComponent<PickupWorker>();
  if (!worker) return;
  // A worker that arrives empty-handed, as after registering, yields null here and is merely
  // queued.
  if (const auto item = worker->OffLoad()) Engine::Destroy(item->object(), kDeliverySeconds);

  // A second order would replace the first, and that crate would never be fetched.
  if (!worker->HasTarget() && !_availableWorkers.Contains(worker)) _availableWorkers.Enqueue(worker);
}

void PickupMaster::OnPhase(Engine::Phase phase) {
  if (phase != Engine::Phase::Overlay) return;
  Engine::Frame().DrawLabel({10, 10, 150, 120},
                            "Press Q to spawn a crate at the mouse position.\n\n"
                            "Press W to spawn a worker at the mouse position.");
}

}  // namespace Brask::Examples
