// Requests about the creatures of a running battle and their spells.
#pragma once

#include "battle/fwd.h"
#include "core/record/payload.h"

namespace Brask {

struct AddSpellInput;
struct GetHeroPropInput;
struct GetHeroSpellInput;
struct HeroDebugInfoOne;
struct HeroSpellDebugInfo;

namespace BattleIOSvc {

void HandleGetHeroProp(BattleObj& battle, const GetHeroPropInput& input);
void OnGetStatistics(BattleObj& battle);

// Answers even while outputs are off.
void HandleGetHeroDebugInfo(BattleObj& battle);
HeroDebugInfoOne GetHeroDebugInfo(const BattleObj& battle, uint32_t heroId);
int32_t HeroSpellDebugInfoCompare(const HeroSpellDebugInfo& h1, const HeroSpellDebugInfo& h2);

// Gives the spell to all of side A. The answer describes it for the last of them, and is an empty text if that one
// could not take it.
Payload HandleAddSpell(BattleObj& battle, const AddSpellInput& input);
Payload GetHeroSpellList(const GetHeroSpellInput& input);

// Gives the creature a spell that it casts by itself, whatever the spell's row says. None if it cannot be added.
Ptr<BattleSpell> AddActiveSpell(BattleHero& hero, int32_t spellId, int32_t level);

}  // namespace BattleIOSvc
}  // namespace Brask
