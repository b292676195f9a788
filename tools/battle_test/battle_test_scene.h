// The battle test scene. It needs a game's tables and grids among the packaged files.
#pragma once

namespace Brask {

void BuildBattleTestScene();

}  // namespace Brask
