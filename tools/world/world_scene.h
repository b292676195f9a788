// The test scene of the tile-map world.
#pragma once

namespace Brask::World {

// A player on a small map, moved by the axes. Keys: 1 walks a path, 2 walks back to the start, 3 knocks back and
// 4 teleports to the chest. Each change of tile or mode is logged.
void BuildTileWorldScene();

}  // namespace Brask::World
