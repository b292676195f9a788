// Running the effect rows of a hit or of a buff activation. Hits are counted from 1.
#pragma once

#include "battle/fwd.h"

namespace Brask::BattleSpellSvc {

// One hit of a spell. Bit n of `activeFlag` admits effect n, and 0 admits all.
void DoSpellEffect(BattleObj& battle, BattleSpell& spell, SpellCastParam& castParam, int32_t hitIndex,
                   uint32_t activeFlag);

// One activation of a buff. Bit n of `activeFlag` admits effect n, and 0 admits none.
void DoSpellBuffEffect(BattleObj& battle, SpellCastParam& castParam, int32_t hitIndex, uint32_t activeFlag);

// One row on its targets. A row that counts body units may empty or extend the list.
void DoSpellEffect(BattleObj& battle, SpellCastParam& castParam, EffectTargetList& targets, int32_t hitIdx,
                   const NewSpellEffectDesc& desc);

bool CheckNeedDoEffectByIndex(const NewSpellEffectDesc& desc, int32_t hitIndex);

// Rolls a chance per mille, weighed by spell hit against spell resistance unless `ignoreHit`. A certainty draws
// nothing.
bool CheckSpellHit(BattleObj& battle, const BattleHero& caster, Ptr<const BattleHero> target, int32_t rate,
                   bool ignoreHit);

Shared<EffectTrigger> CreateEffectTrigger(Ptr<BattleHero> caster, Ptr<BattleHero> target, SpellCastParam& castParam,
                                          int32_t hitIdx);

// The state of one effect row on its spell or buff, made at first use.
Shared<EffectArgs> CreateEffectArgsIfNull(BattleObj& battle, ISpellObj& spellObj, int32_t effectIdx,
                                          int32_t effectType);

// Counts one run of the row. A buff's own count is the highest of its rows.
void IncBuffExecCount(BattleObj& battle, ISpellObj& spellObj, const NewSpellEffectDesc& desc);

// Marks the cast's bullet for destruction if it is of a kind that one hit uses up.
void DestroyBulletAfterHit(BattleObj& battle, SpellCastParam& castParam);

// Whether damage between the two raises hurt events.
bool WhetherDamageTriggerEffect(const BattleHero& caster, const BattleHero& target);

}  // namespace Brask::BattleSpellSvc
