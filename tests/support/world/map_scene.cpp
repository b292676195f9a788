/*
 * Builds a map world around a flat grid and steps its actors between the begin and the end of each
 * frame's update. The random seed is fixed, so a scene draws the same numbers in each run. The
 * list of actors holds plain pointers to what the game has created.
 */
#include "tests/support/world/map_scene.h"

#include "battle/world/map/ai_map_svc.h"
#include "battle/world/map/game_app_update.h"
#include "core/log/trace_log.h"

namespace Brask {

FlatGrid MapScene::Field(int32_t sizeX, int32_t sizeZ) {
  // The origin is the middle of the grid: 20 by 20 gives (10, 0, 10), which puts the low corner at
  // zero.
  return {.sizeX = sizeX, .sizeZ = sizeZ, .origin = Fixed64Vector3(sizeX, 0, sizeZ) / 2};
}

MapScene::MapScene(const FlatGrid& grid) {
  constexpr int32_t kVisionCellLength = 80;
  TraceLog::SetNoSeparateLogFile();
  game.Init(AppTime());
  game.InitRandomSeed(1);
  game._gridMap = MakeFlatGrid(game, grid);
  game.InitMapTileGrid(kVisionCellLength);
}

AIMapActor& MapScene::Actor(const ActorSpec& spec) {
  AIMapActor& actor = *actors.emplace_back(&game.CreateMapActor(0));
  actor._name = "actor";
  actor._side = 1;
  actor._radius = spec.radius;
  actor.CreateSteerableUnit(spec.physics, Vec3Ref(spec.position), 0);
  AIMapSvc::ChangePosition(actor, *actor.WorldPos());
  return actor;
}

void MapScene::Run(int32_t frames) {
  for (int32_t frame = 0; frame < frames; ++frame) {
    GameAppUpdate::UpdateBegin(game);
    for (AIMapActor* actor : actors) {
      // An actor outside the map stays in the list and is skipped for this frame only.
      if (actor->IsInMap()) actor->UpdateOneFrame();
    }
    GameAppUpdate::UpdateEnd(game);
  }
}

}  // namespace Brask
