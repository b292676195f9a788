/*
 * Maps object ids to handles of objects and of their controller groups, in two independent maps.
 * ObjectPoolManager fills both on a take and calls Unregister on recycling or release; an object
 * destroyed elsewhere leaves its entry behind until that is removed.
 */
#include "client/view/objects/scene_object_id_manager.h"

namespace Brask {
namespace {

template <class T>
Ptr<T> Find(const std::map<int32_t, Engine::Handle<T>>& pool, int32_t id) {
  const auto found = pool.find(id);
  return found == pool.end() ? nullptr : found->second.ptr();
}

}  // namespace

int32_t SceneObjectIdManager::AddSceneObject(Engine::SceneObject& object) {
  // The first registration of an id stays, whereas AddComponentManager overwrites.
  m_sceneObjectPool.try_emplace(object.id(), object);
  return object.id();
}

Ptr<Engine::SceneObject> SceneObjectIdManager::GetSceneObjectById(int32_t id) const {
  return Find(m_sceneObjectPool, id);
}

Ptr<ComponentManager> SceneObjectIdManager::GetComponentManagerById(int32_t id) const {
  return Find(m_componentManagerPool, id);
}

void SceneObjectIdManager::ResetComponentManger(int32_t id) const {
  if (const auto group = GetComponentManagerById(id)) group->ResetAll();
}

void SceneObjectIdManager::StartComponentManager(int32_t id) const {
  if (const auto group = GetComponentManagerById(id)) group->StartAll();
}

void SceneObjectIdManager::Unregister(int32_t id) {
  RemoveComponentManager(id);
  RemoveSceneObjectById(id);
}

void SceneObjectIdManager::ClearAll() {
  m_sceneObjectPool.clear();
  m_componentManagerPool.clear();
}

void SceneObjectIdManager::ClearNullSceneObject() {
  // Over a copy, since Unregister erases from the map. A group whose id has no object entry is not
  // reached.
  for (const auto& [id, object] : std::map(m_sceneObjectPool)) {
    if (!object) Unregister(id);
  }
}

}  // namespace Brask
