// Object ids, and the registry of the objects that live in a map world.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "core/base/checked.h"

namespace Brask {

class GameApp;

// Takes the map world's next id and registers itself under it.
class AIObject {
 public:
  AIObject(GameApp& game, int32_t type);
  AIObject(const AIObject&) = delete;
  AIObject& operator=(const AIObject&) = delete;
  virtual ~AIObject() = default;

  virtual void Release(GameApp& game);

  uint32_t ObjId() const { return _objId; }
  int32_t ObjType() const { return _objType; }

  int32_t _objType;  // For a map actor, its creature's hero type.
  uint32_t _objId;
  Ptr<GameApp> _game;
};

// Ids start at 1 and are never reused. Actors, bullets, buffs and group model units share the one sequence.
class AIObjectMgr {
 public:
  uint32_t GenNextObjId() { return ++_lastObjId; }

  void Add(AIObject& obj);
  void Remove(const AIObject& obj);
  Ptr<AIObject> GetObject(uint32_t objId) const;

 private:
  uint32_t _lastObjId = 0;
  std::unordered_map<uint32_t, AIObject*> _objMap;  // Only looked up, never walked.
};

}  // namespace Brask
