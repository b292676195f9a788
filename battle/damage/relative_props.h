// Properties and rates as they count between two creatures: what the formulas read from the influence lists.
// None of these is a pure query. They restart cooldowns, and a node's condition may draw.
#pragma once

#include <map>

#include "battle/fwd.h"

namespace Brask {

// Whose property or list is read.
enum class PropSide { Caster = 0, Target = 1 };

namespace BattleDamageCalc {

// The property with the influences that apply to this pair.
int64_t GetRelativeProp(BattleObj& battle, BattleHero& caster, BattleHero& target, Ptr<SpellCastParam> castParam,
                        PropSide side, CSPropIDType propId);

// What is added to the property: for normal attacks, and for the spells that a node names.
int64_t GetNorSpellExtraProp(BattleObj& battle, BattleHero& caster, BattleHero& target, SpellCastParam& castParam,
                             PropSide side, CSPropIDType propId);
int64_t GetExtraProp(BattleObj& battle, BattleHero& caster, BattleHero& target, SpellCastParam& castParam,
                     PropSide side, CSPropIDType propId);

// The value of the first distance node that applies.
int64_t GetDmgDebuffs(BattleHero& caster, BattleHero& target, PropSide side);

// The first value that an attack-speed node gives. That uses up the node, and a layer of the caster's buff.
int64_t GetDmgBuffs(BattleObj& battle, BattleHero& caster, BattleHero& target, PropSide side,
                    const SpellCastParam& castParam);
int64_t GetRealDmgBuffs(BattleObj& battle, BattleHero& caster, BattleHero& target, PropSide side,
                        const SpellCastParam& castParam);

// The block rates by block type. Each node's rate grows at every call.
std::map<int64_t, int64_t> GetTotalBlock(BattleHero& caster, BattleHero& target, PropSide side);
// The value when its block type covers the damage, otherwise 0.
int64_t GetBlockByType(int64_t blockInfoValue, bool isRealDmg, int64_t blockType);

}  // namespace BattleDamageCalc
}  // namespace Brask
