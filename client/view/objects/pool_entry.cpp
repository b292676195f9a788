/*
 * Keeps the instances of one template in a vector whose order decides their reuse. A take searches
 * from the front and moves its find to the back, a return moves it to the front, and trimming
 * starts at the back, so recently returned objects are reused first. OnLoadComplete makes the
 * instances asked for during the load and then runs the waiting takes.
 */
#include "client/view/objects/pool_entry.h"

#include <algorithm>

#include "core/base/format.h"
#include "platform/system/clock.h"

namespace Brask {

void PoolEntryInstance::Destroy() {
  Engine::Destroy(instance);
  if (componentManager) componentManager->ClearAll();
  instance = nullptr;
  componentManager = nullptr;
}

void PoolEntry::OnLoadComplete(Vessa::AssetRequest& request) {
  // Clears the mark but drops the loader too, so isAborted stays true.
  if (std::exchange(m_abort, false)) return loader.reset();
  if (request.asset) id = request.asset.id();
  // A request reads as done before it says so, and a take in between has made its instance already.
  for (int32_t made = Count(instances); made < number && loader; ++made) CreateInstance();
  // The list is emptied first, so a callback may queue another or release the pool without
  // disturbing this loop.
  for (const auto& callback : std::exchange(initialComplete, {})) Engine::Guarded(callback);
}

// Leaves `number` and `active` to the caller.
Shared<PoolEntryInstance> PoolEntry::CreateInstance() {
  // The new object's scripts may release the pool.
  const Shared<Vessa::AssetLoader> source = loader;
  const auto original = source->request->asset.As<Engine::SceneObject>();
  if (!original) {
    Engine::LogError(Format("instance is {0}", path));
    return nullptr;
  }
  Engine::SceneObject& object = original->Clone({}, {}, container);
  object.transform().SetLocalPosition({});

  Ptr<ComponentManager> group = object.GetComponent<ComponentManager>();
  if (!group) {
    group = &object.AddComponent<ComponentManager>();
    group->Initialize(resType);
  }
  group->ResetAll();
  ++source->LoadCount;
  source->request->Require(object);
  return instances.emplace_back(MakeShared<PoolEntryInstance>(
      PoolEntryInstance{.id = object.id(), .instance = object, .componentManager = group}));
}

// Drops objects destroyed behind the pool's back. With `number` 4 and `active` 2, losing one in
// use leaves 3 and 1.
void PoolEntry::SweepDestroyed() {
  std::erase_if(instances, [this](const Shared<PoolEntryInstance>& entry) {
    if (entry->instance) return false;
    --number;
    if (entry->used) --active;
    return true;
  });
}

Shared<PoolEntryInstance> PoolEntry::DequeueInstance() {
  SweepDestroyed();
  const auto idle = std::find_if(instances.begin(), instances.end(), [](const auto& entry) { return !entry->used; });
  Shared<PoolEntryInstance> taken;
  if (idle != instances.end()) {
    taken = *idle;
    // Turns A, B, C into B, C, A when A is taken.
    std::rotate(idle, idle + 1, instances.end());
  } else {
    taken = CreateInstance();
    if (!taken) return nullptr;
    ++number;
  }
  ++active;
  taken->used = true;
  ++taken->usedCount;
  taken->idleStartTime = -1;
  if (taken->componentManager) taken->componentManager->StartAll();
  return taken;
}

void PoolEntry::EnqueueInstanceById(int32_t instanceId) {
  const auto found =
      std::find_if(instances.begin(), instances.end(), [&](const auto& entry) { return entry->id == instanceId; });
  // A repeated return stops here, so `active` is not lowered twice.
  if (found == instances.end() || !(*found)->used) return;
  const Shared<PoolEntryInstance> returned = *found;
  returned->used = false;
  returned->idleStartTime = Engine::Time().time();
  --active;
  std::rotate(instances.begin(), found, found + 1);
  // The next sweep removes such an entry, and since it is no longer used, lowers just `number`.
  if (!returned->instance) return;

  Engine::Transform& transform = returned->instance->transform();
  transform.SetParent(container, /*keepWorldPlacement=*/false);
  transform.SetLocalPosition({});
  transform.SetLocalRotation({});
  if (returned->componentManager) returned->componentManager->ResetAll();
}

void PoolEntry::PreloadInstance(int32_t num) {
  for (int32_t i = 0; i < num && isValid(); ++i) CreateInstance();
  // While loading, this is the whole effect: 1 planned and 2 more make 3 on completion.
  number += num;
}

void PoolEntry::ReleaseIdleInstances(int32_t releaseNum) {
  number = Count(instances);
  if (releaseNum >= number) return;
  // Backwards, so that a removal does not shift the entries still to be visited.
  for (int32_t i = Count(instances) - 1; i >= 0 && releaseNum > 0; --i) {
    if (instances[i]->used) continue;
    instances[i]->Destroy();
    RemoveAt(instances, i);
    --number;
    --releaseNum;
  }
}

void PoolEntry::Release() {
  for (const Shared<PoolEntryInstance>& entry : std::exchange(instances, {})) {
    // Before Destroy, which clears the handle needed here.
    if (loader && entry->instance) loader->request->Dequire(*entry->instance);
    entry->Destroy();
  }
  initialComplete.clear();
  container = nullptr;
  loader.reset();
}

void PoolEntry::Abort() {
  if (!isValid()) m_abort = true;
}

}  // namespace Brask
