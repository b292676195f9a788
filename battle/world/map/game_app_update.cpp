/*
 * Brackets a logic frame: the clock moves first, so the frame's timed work sees the new time, and
 * the closing steps run in a fixed order.
 */
#include "battle/world/map/game_app_update.h"

#include "battle/world/map/ai_map_actor.h"
#include "battle/world/map/game_app.h"
#include "battle/world/map/game_map_services.h"
#include "battle/world/map/map_vision.h"
#include "battle/world/physics/physics_world.h"

namespace Brask::GameAppUpdate {

void UpdateBegin(GameApp& game) { game._gameTime.UpdateOneFrame(); }

void UpdateEnd(GameApp& game) {
  game._gameMapservices->FixedUpdate(GameTime::LogicTimeOneFrameFixed64);
  game._physicsWorld->Update();
  // Comes last so that actors sync after this frame's physics step.
  SyncAllMapActorPosition(game);
}

void SyncAllMapActorPosition(GameApp& game) {
  for (const auto& [id, actor] : game._mapGridFieldData->allMapActor) actor->SyncPhysicsPosition();
}

}  // namespace Brask::GameAppUpdate
