// Shows a battle without the game's presentation: events as console lines, and heroes as plain objects.
#pragma once

#include <cstdint>
#include <string_view>

#include "client/framework/util/singleton.h"
#include "core/containers/slot_map.h"
#include "core/record/payload.h"
#include "platform/scene/scene_object.h"

namespace Brask {

struct ActorPosSync;
struct OneActorPos;

// The heroes' objects, by unit id.
class TestBattleGOMgr : public Singleton<TestBattleGOMgr> {
 public:
  // Raises an ArgumentError for an id that is registered already.
  void AddUnit(uint32_t unitId, Engine::SceneObject& object);
  Ptr<Engine::SceneObject> GetUnit(uint32_t unitId) const;
  // The entry of an object that was destroyed by other means stays.
  void DestroyUnit(uint32_t unitId);
  void DestroyAll();

 private:
  SlotMap<uint32_t, Engine::Handle<Engine::SceneObject>> _goMap;
};

namespace PosSyncEventProcessor {

void ProcessEventActorPosSync(const ActorPosSync& sync);
void SyncOneActorPos(const OneActorPos& actor);

}  // namespace PosSyncEventProcessor

namespace JsonIOEventProcessMgr {

// A code that is not displayed is ignored. A payload that does not decode raises the record reader's error.
void ProcessJsonIO(int32_t ioType, const Payload& dataJson);
// After the local time.
void LogEvent(std::string_view text);

}  // namespace JsonIOEventProcessMgr
}  // namespace Brask
