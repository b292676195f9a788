// The player's super spell: target tests, which pause the battle, then a cast or a cancellation.
#pragma once

#include <string_view>

#include "battle/fwd.h"
#include "battle/host/record/input_records.h"

namespace Brask::BattleIOSvc {

// 0 when the spell can be cast; the battle is then paused. Otherwise -1.
int32_t HandleHeroCastSpellSelectTest(BattleObj& battle, HeroCastSpellSelectTestInput input);

// The same test, after which a changed `randomSeed` is set back and reported by `seedChangedLine`, whose
// placeholders are the old seed and the new one.
int32_t HandleSelectTestKeepingSeed(BattleObj& battle, const HeroCastSpellSelectTestInput& input,
                                    std::string_view seedChangedLine);

// A spell that needs a creature goes to the target of the last successful test, whichever the input names.
void HandleHeroCastSpell(BattleObj& battle, HeroCastSpellInput input);

void HandleCancelCastSpell(BattleObj& battle, uint32_t casterId);

// A living creature, or else a commander.
Ptr<BattleHero> GetSpellCasterByObjId(const BattleObj& battle, uint32_t objId);

// The candidate nearest to the position, or the first if the spell ignores positions.
Ptr<BattleHero> AutoSelectSingleCastTarget(BattleObj& battle, BattleHero& caster, BattleSpell& spell, int32_t posX,
                                           int32_t posZ);

// Start and end the time for which a super spell holds the other creatures still.
void DealMunualSpellFreezeTime(BattleHero& hero, Ptr<BattleSpell> spell);
void DealHeroManualCastFail(BattleObj& battle, BattleHero& caster);

// Makes a creature that has a manual spell stop what it is doing.
void DealSymbiontCastSpellSelectTest(BattleHero& caster);

}  // namespace Brask::BattleIOSvc
