/*
 * Ties an object's life in the registry to its constructor, which draws an id and then adds
 * itself, so the map world's Init must have made the registry first. Release only takes the entry
 * out; the object itself lives on.
 */
#include "battle/world/map/ai_object.h"

#include "battle/world/map/game_app.h"
#include "core/log/trace_log.h"

namespace Brask {

AIObject::AIObject(GameApp& game, int32_t type)
    : _objType(type), _objId(game._aiOjbectMgr->GenNextObjId()), _game(&game) {
  game._aiOjbectMgr->Add(*this);
}

void AIObject::Release(GameApp& game) { game._aiOjbectMgr->Remove(*this); }

void AIObjectMgr::Add(AIObject& obj) {
  // On a duplicate id, emplace keeps the earlier object.
  if (!_objMap.emplace(obj.ObjId(), &obj).second) {
    TraceLog::Error("AIObjectMgr.Add id {0} type {1} already in map", obj.ObjId(), obj.ObjType());
  }
}

void AIObjectMgr::Remove(const AIObject& obj) {
  if (_objMap.erase(obj.ObjId()) == 0) {
    TraceLog::Error("AIObjectMgr.Remove id {0} type {1} not in map", obj.ObjId(), obj.ObjType());
  }
}

Ptr<AIObject> AIObjectMgr::GetObject(uint32_t objId) const {
  const auto found = _objMap.find(objId);
  return found == _objMap.end() ? nullptr : found->second;
}

}  // namespace Brask
