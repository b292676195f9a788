// The two calls that the battle makes around each logic frame.
#pragma once

namespace Brask {

class GameApp;

namespace GameAppUpdate {

// Advances the frame counter.
void UpdateBegin(GameApp& game);
// Steps navigation, then physics, then settles every actor's position.
void UpdateEnd(GameApp& game);
void SyncAllMapActorPosition(GameApp& game);

}  // namespace GameAppUpdate
}  // namespace Brask
