// One pool: the instances of one template.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "client/framework/asset/load_manager.h"
#include "client/lua/value.h"
#include "client/view/objects/component_manager.h"

namespace Brask {

// One pooled object.
struct PoolEntryInstance {
  void Destroy();

  int32_t id = 0;
  Engine::Handle<Engine::SceneObject> instance;
  bool used = false;
  float idleStartTime = -1;  // The game time of its return; -1 while new or in use.
  float usedCount = 0;
  Engine::Handle<ComponentManager> componentManager;
  bool isInstanceNull = false;  // Only the scripts use it.
};

// Idle instances stay active, under the container. The one returned last is handed out first.
class PoolEntry {
 public:
  // False while the template loads, and for good once the pool is aborted or released.
  bool isValid() const { return loader && loader->request->isDone(); }
  bool isAborted() const { return m_abort || !loader; }

  void OnLoadComplete(Vessa::AssetRequest& request);
  // These two give none when the template is missing.
  Shared<PoolEntryInstance> CreateInstance();
  Shared<PoolEntryInstance> DequeueInstance();
  void EnqueueInstance(const Engine::SceneObject& object) { EnqueueInstanceById(object.id()); }
  void EnqueueInstanceById(int32_t instanceId);
  // A pool that is still loading makes them when the load completes.
  void PreloadInstance(int32_t num);
  // Nothing is released unless at least one instance, idle or not, would remain.
  void ReleaseIdleInstances(int32_t releaseNum);
  // Destroys the instances in use too.
  void Release();
  // Gives up a load that is under way; takes that already wait for it are never answered.
  void Abort();

  int32_t id = 0;  // The template's.
  std::string path;
  Engine::Handle<Engine::Transform> container;
  Shared<Vessa::AssetLoader> loader;
  ResType resType = ResType::RT_Unknown;
  int32_t number = 0;  // Its instances, with those that are yet to be made.
  int32_t active = 0;  // Those handed out.
  std::vector<Shared<PoolEntryInstance>> instances;
  std::vector<std::function<void()>> initialComplete;

  // Only the scripts use these.
  std::string name;
  Lua::Value type;
  int32_t keepCount = 0;
  int32_t recycleCount = 0;
  bool keepInMemory = false;

 private:
  void SweepDestroyed();

  bool m_abort = false;
};

}  // namespace Brask
