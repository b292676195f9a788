// Finding a creature's spells, and how far they reach. Lengths are thousandths of a map unit.
#pragma once

#include <array>

#include "battle/fwd.h"
#include "battle/host/record/vocabulary.h"

namespace Brask::BattleSpellSvc {

Ptr<BattleSpell> GetHeroSpell(const BattleHero& hero, int32_t descId);

// 0 without the spell.
int32_t GetSpellLevel(const BattleHero& caster, int32_t spellId);

// A missing spell is added at the highest level up to `level` that has a row. None when no level has one.
Ptr<BattleSpell> GetOrCreateValidHeroSpell(BattleObj& battle, BattleHero& hero, int32_t spellId, int32_t level);

// The spell that is credited with the damage of `spell`: its father, when the caster has that.
Ptr<BattleSpell> DmgGetSrcSpell(const BattleHero& caster, Ptr<BattleSpell> spell);

// At least one map unit beyond the body. A test cast reaches further by the spell's `castTargetAddDistance`.
int32_t GetSpellMaxDist(const BattleHero& hero, const BattleSpell& spell, bool isTestCast);
int32_t GetSpellMaxDist(int32_t spellMaxDist, SpellRangeType spellRangeType, int32_t modelRadius,
                        int32_t addRemoteSpellMaxDistRate, int32_t addRemoteSpellMaxDist, int32_t extraMaxDist,
                        int32_t testCastAddDist);

// Whether a test cast reaches the target's body.
bool TargetInSpellRange(const BattleHero& caster, const BattleHero& target, const BattleSpell& spell);
bool TargetPosInSpellRange(const BattleHero& caster, int32_t posX, int32_t posZ, const BattleSpell& spell);

// A time at normal speed, at the speed with which the creature casts this spell. A speed of 0 gives 0.
int32_t ScaleBySpeed(const BattleHero& hero, const BattleSpell& spell, int32_t timeMs);

// Gives the intervals of the spell's row (id, level) to `interval`; nothing without the row.
void InitEveryHitInterval(std::array<int32_t, 4>& interval, int32_t descId, int32_t level);
// Restores the intervals from the row when an effect has changed them during the cast.
void DefaultClearToBattleSpellDesc(BattleSpell& spell);

// The records of whom a spell's casts have hurt. Creating an eleventh drops the oldest.
Shared<OneSeqSpellHurtInfo> GetSpellDmgTargetBySeq(const BattleSpell& spell, int32_t castSeq);
Shared<OneSeqSpellHurtInfo> CreateSpellDmgTargetBySeq(BattleSpell& spell, int32_t castSeq);

}  // namespace Brask::BattleSpellSvc
