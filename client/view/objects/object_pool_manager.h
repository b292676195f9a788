// The pools of view objects, one for each asset path.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "client/view/objects/pool_entry.h"

namespace Brask {

// What is taken is registered with SceneObjectIdManager until it is recycled. Unknown paths and ids are ignored.
class ObjectPoolManager : public Singleton<ObjectPoolManager> {
 public:
  // In place of an id, when a take gives nothing.
  static constexpr int32_t kNoInstance = -1;

  // Releases every pool first.
  void Initialize(Ptr<Engine::Transform> cacheGoRoot, Ptr<Engine::Transform> cacheUIGoRoot);

  int32_t InstantiateSceneObject(const std::string& path, ResType resType);
  // When the template is loaded already, `complete` runs inside the call.
  void InstantiateSceneObjectAsync(const std::string& path, ResType resType, std::function<void(int32_t)> complete);
  int32_t InstantiateSceneObjectFromEntry(const Shared<PoolEntry>& entry);
  // An id that came from no pool is only unregistered.
  void RecycleSceneObject(int32_t id);

  // A pool without live instances is replaced, also one that is still loading.
  void PreloadSceneObject(const std::string& path, ResType resType, int32_t num);
  void PreloadSceneObjectAsync(const std::string& path, ResType resType, int32_t num);
  void ReleaseIdleSceneObject(const std::string& path, int32_t releaseNum) const;
  void ReleaseSceneObjectPool(const std::string& path);
  void ReleaseAll();

  bool HasSceneObjectPooled(const std::string& path) const;
  Shared<PoolEntry> GetPoolEntryByPath(const std::string& path) const;
  // Raises an ArgumentError when the path has a pool.
  Shared<PoolEntry> CreateObjectPoolEntry(const std::string& path, ResType resType, bool isAsync, int32_t defaultNum);

 private:
  Engine::Handle<Engine::Transform> m_cacheGoRoot;
  Engine::Handle<Engine::Transform> m_cacheUIGoRoot;
  std::map<std::string, Shared<PoolEntry>> m_entryPool;
  std::map<int32_t, Shared<PoolEntry>> m_poolInstanceEntryMap;  // By the ids that are handed out.
};

}  // namespace Brask
