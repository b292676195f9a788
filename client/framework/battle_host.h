// Ties the battle host to the client's assets, folders and console.
#pragma once

namespace Brask {

// For as long as the engine runs. Start-up calls it; a scene without GameStarter calls it before it makes a host.
void ConnectBattleHost();

}  // namespace Brask
