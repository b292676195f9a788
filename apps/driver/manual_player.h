// A player who never hesitates, for battles with manual inputs.
#pragma once

namespace Brask {

class BattleDriver;

// As `PlayOptions::player`: tests and casts the manual spell of the first hero of side A that is ready and has an enemy
// in reach. It only reads the battle, so the recorded inputs are all that a re-run needs.
void CastReadySpell(BattleDriver& driver);

}  // namespace Brask
