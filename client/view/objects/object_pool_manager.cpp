/*
 * Hands out pooled scene objects by asset path. A take finds or creates the PoolEntry of its path,
 * dequeues an instance, registers it with SceneObjectIdManager under the object's id and notes in
 * m_poolInstanceEntryMap which pool it came from; RecycleSceneObject follows that id back.
 * Initialize comes first, since an entry picks its container when it is created and does not
 * follow a later change of the roots.
 */
#include "client/view/objects/object_pool_manager.h"

#include <algorithm>

#include "client/view/objects/scene_object_id_manager.h"

namespace Brask {

void ObjectPoolManager::Initialize(Ptr<Engine::Transform> cacheGoRoot, Ptr<Engine::Transform> cacheUIGoRoot) {
  ReleaseAll();
  m_cacheGoRoot = cacheGoRoot;
  m_cacheUIGoRoot = cacheUIGoRoot;
}

// A synchronous load fills the pool inside this call; an asynchronous one leaves it empty until
// its request completes.
Shared<PoolEntry> ObjectPoolManager::CreateObjectPoolEntry(const std::string& path, ResType resType, bool isAsync,
                                                           int32_t defaultNum) {
  if (m_entryPool.contains(path)) throw ArgumentError("A pool with the same key has already been added: " + path);
  const auto entry = MakeShared<PoolEntry>();
  entry->resType = resType;
  entry->path = path;
  entry->container = resType == ResType::RT_UI || resType == ResType::RT_HealthBar ? m_cacheUIGoRoot : m_cacheGoRoot;
  entry->loader = Vessa::VessaLoadManager::Instance().GetOrCreateLoader(
      path, Engine::ObjectType::Of<Engine::SceneObject>(), isAsync);
  entry->loader->lastIdleTime = -1;
  // Set before OnLoadComplete can run, which reads it as the target: with 3 here and no instances
  // yet, it makes 3.
  entry->number = defaultNum;

  const Shared<Vessa::AssetRequest> request = entry->loader->request;
  if (!entry->loader->async || request->isDone()) {
    entry->OnLoadComplete(*request);
  } else {
    // Weakly, since the pool holds the request and may be released before it completes.
    request->completed.push_back([weak = std::weak_ptr(entry.shared())](Vessa::AssetRequest& done) {
      if (const auto waiting = weak.lock()) waiting->OnLoadComplete(done);
    });
  }
  m_entryPool[path] = entry;
  return entry;
}

// A pool that is still loading is not waited for and gives kNoInstance. `resType` matters only
// when the pool is created here.
int32_t ObjectPoolManager::InstantiateSceneObject(const std::string& path, ResType resType) {
  const auto entry = GetPoolEntryByPath(path);
  return InstantiateSceneObjectFromEntry(entry ? entry : CreateObjectPoolEntry(path, resType, /*isAsync=*/false, 1));
}

void ObjectPoolManager::InstantiateSceneObjectAsync(const std::string& path, ResType resType,
                                                    std::function<void(int32_t)> complete) {
  Shared<PoolEntry> entry = GetPoolEntryByPath(path);
  if (!entry) entry = CreateObjectPoolEntry(path, resType, /*isAsync=*/true, 1);

  // The entry may store this callback in its own initialComplete, so a strong pointer would make
  // it keep itself alive.
  auto take = [this, weak = std::weak_ptr(entry.shared()), complete = std::move(complete)] {
    const int32_t id = InstantiateSceneObjectFromEntry(weak.lock());
    if (complete) complete(id);
  };
  // An aborted pool answers at once with kNoInstance, since a queued take would not be called.
  if (entry->isValid() || entry->isAborted()) return take();
  entry->initialComplete.emplace_back(std::move(take));
}

int32_t ObjectPoolManager::InstantiateSceneObjectFromEntry(const Shared<PoolEntry>& entry) {
  if (!entry || entry->isAborted() || !entry->isValid()) return kNoInstance;
  const Shared<PoolEntryInstance> taken = entry->DequeueInstance();
  if (!taken) return kNoInstance;
  SceneObjectIdManager::Instance().AddSceneObject(*taken->instance);
  SceneObjectIdManager::Instance().AddComponentManager(taken->id, taken->componentManager);
  m_poolInstanceEntryMap[taken->id] = entry;
  return taken->id;
}

void ObjectPoolManager::RecycleSceneObject(int32_t id) {
  // Before Unregister, because the group is looked up in the registry by this id.
  SceneObjectIdManager::Instance().ResetComponentManger(id);
  SceneObjectIdManager::Instance().Unregister(id);
  // Extracting forgets the id, so a second recycle finds no pool.
  if (const auto handedOut = m_poolInstanceEntryMap.extract(id)) handedOut.mapped()->EnqueueInstanceById(id);
}

void ObjectPoolManager::PreloadSceneObject(const std::string& path, ResType resType, int32_t num) {
  const auto entry = GetPoolEntryByPath(path);
  const auto isAlive = [](const Shared<PoolEntryInstance>& pooled) { return static_cast<bool>(pooled->instance); };
  if (entry && std::any_of(entry->instances.begin(), entry->instances.end(), isAlive)) {
    return entry->PreloadInstance(num);
  }
  ReleaseSceneObjectPool(path);
  CreateObjectPoolEntry(path, resType, /*isAsync=*/false, num);
}

void ObjectPoolManager::PreloadSceneObjectAsync(const std::string& path, ResType resType, int32_t num) {
  if (const auto entry = GetPoolEntryByPath(path)) return entry->PreloadInstance(num);
  CreateObjectPoolEntry(path, resType, /*isAsync=*/true, num);
}

void ObjectPoolManager::ReleaseIdleSceneObject(const std::string& path, int32_t releaseNum) const {
  // A loading pool is left alone: trimming sets its `number` to the instances that exist and would
  // lose those yet to be made.
  if (HasSceneObjectPooled(path)) GetPoolEntryByPath(path)->ReleaseIdleInstances(releaseNum);
}

void ObjectPoolManager::ReleaseSceneObjectPool(const std::string& path) {
  const auto entry = GetPoolEntryByPath(path);
  if (!entry) return;
  // Before Release drops the loader. If something still holds the entry when its load ends, the
  // mark makes OnLoadComplete create nothing.
  entry->Abort();
  std::erase_if(m_poolInstanceEntryMap, [&entry](const auto& handedOut) {
    if (handedOut.second != entry) return false;
    SceneObjectIdManager::Instance().Unregister(handedOut.first);
    return true;
  });
  entry->Release();
  m_entryPool.erase(path);
}

void ObjectPoolManager::ReleaseAll() {
  // Over a copy, because ReleaseSceneObjectPool erases from m_entryPool and still uses `path`
  // while doing so.
  for (const auto& [path, entry] : std::map(m_entryPool)) ReleaseSceneObjectPool(path);
  m_poolInstanceEntryMap.clear();
}

bool ObjectPoolManager::HasSceneObjectPooled(const std::string& path) const {
  const auto entry = GetPoolEntryByPath(path);
  // True once the template's request is done, even if no instance exists.
  return entry && entry->isValid();
}

Shared<PoolEntry> ObjectPoolManager::GetPoolEntryByPath(const std::string& path) const {
  const auto found = m_entryPool.find(path);
  return found == m_entryPool.end() ? nullptr : found->second;
}

}  // namespace Brask
