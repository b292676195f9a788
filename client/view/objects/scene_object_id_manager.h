// The registry through which the scripts address view objects by number.
#pragma once

#include <map>

#include "client/framework/util/singleton.h"
#include "client/view/objects/component_manager.h"

namespace Brask {

// An id is the object's own. Objects and controller groups are registered independently, and the getters give none for
// what is unknown or destroyed.
class SceneObjectIdManager : public Singleton<SceneObjectIdManager> {
 public:
  int32_t AddSceneObject(Engine::SceneObject& object);
  void RemoveSceneObject(const Engine::SceneObject& object) { RemoveSceneObjectById(object.id()); }
  void RemoveSceneObjectById(int32_t id) { m_sceneObjectPool.erase(id); }
  Ptr<Engine::SceneObject> GetSceneObjectById(int32_t id) const;

  void AddComponentManager(int32_t id, Ptr<ComponentManager> manager) { m_componentManagerPool[id] = manager; }
  void RemoveComponentManager(int32_t id) { m_componentManagerPool.erase(id); }
  Ptr<ComponentManager> GetComponentManagerById(int32_t id) const;
  void ResetComponentManger(int32_t id) const;
  void StartComponentManager(int32_t id) const;

  // Both the object and its group.
  void Unregister(int32_t id);
  void ClearAll();
  void ClearNullSceneObject();

 private:
  std::map<int32_t, Engine::Handle<Engine::SceneObject>> m_sceneObjectPool;
  std::map<int32_t, Engine::Handle<ComponentManager>> m_componentManagerPool;
};

}  // namespace Brask
