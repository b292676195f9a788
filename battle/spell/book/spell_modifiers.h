// What buffs change about spells: effect rows, critical rates and per-hit property bonuses.
#pragma once

#include "battle/fwd.h"

namespace Brask {

// The column of an effect row that a modification changes.
enum class SpellEffectDescModifyType : int32_t {
  None = 0,
  Effect_param1 = 1,
  Effect_param2 = 2,
  Effect_param3 = 3,
  Effect_param4 = 4,
  Effect_param5 = 5,
  Effect_param6 = 6,
  Effect_areaParam1 = 7,
  Effect_areaParam2 = 8,
};

namespace BattleSpellModify {

// Whether a row changes other rows. Its spell or buff then needs a clone of the group.
bool SpellEffectHasModifyEffect(const SpellEffectGroup& group);

// Adds `value` to one column of a cloned row, up to `maxValue` when that is above 0, and gives the change made.
int32_t ModifySpellEffect(BattleObj& battle, int32_t spellId, SpellEffectGroup& group, int32_t effectIndex,
                          SpellEffectDescModifyType type, int32_t value, int32_t maxValue);

// The critical rate that the caster's buffs add to this hit, per mille.
int32_t GetSpellCriModifyRate(BattleObj& battle, BattleHero& caster, SpellCastParam& castParam, BattleHero& target);

}  // namespace BattleSpellModify

namespace SpellExtraEffectSvc {

// The filter is a spell id, or 0 any, 1 normal, 2 manual, 3 auto, 4 manual or auto. `BattleSpellSvc::CheckSpell`
// gives the same numbers other meanings.
bool CheckSpell(int32_t filter, const ISpellObj& spellObj);

// Whether the node adds to this property for this spell.
bool CheckParam(const DamageInfluenceNode& node, const ISpellObj& spellObj, CSPropIDType propId);

// What the node adds for a hit of `caster` on `target`.
int64_t GetExtraValue(BattleObj& battle, BattleHero& caster, BattleHero& target, const DamageInfluenceNode& node);

}  // namespace SpellExtraEffectSvc
}  // namespace Brask
