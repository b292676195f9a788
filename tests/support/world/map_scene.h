// A map world on a flat grid, run frame by frame as a battle runs it.
#pragma once

#include <cstdint>
#include <vector>

#include "battle/world/grid/flat_grid.h"
#include "battle/world/map/ai_map_actor.h"
#include "battle/world/map/game_app.h"

namespace Brask {

class MapScene {
 public:
  struct ActorSpec {
    Fixed64Vector3 position;
    Fixed64 radius = Fixed64::Half;
    bool physics = true;
  };

  // A grid of cells of size 1 that starts at the world's origin.
  static FlatGrid Field(int32_t sizeX, int32_t sizeZ);

  explicit MapScene(const FlatGrid& grid = Field(20, 20));

  AIMapActor& Actor(const ActorSpec& spec);
  // Steps every actor that is in the map, in order of creation.
  void Run(int32_t frames = 1);

  GameApp game;
  std::vector<AIMapActor*> actors;
};

}  // namespace Brask
