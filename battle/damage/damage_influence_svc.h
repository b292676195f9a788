// Registering the nodes through which buffs change a creature's damage, and the rules of single nodes.
#pragma once

#include "battle/fwd.h"

namespace Brask {

struct DamageInfluenceFactor;

// A node is found again by the object id of its buff and the index of its effect.
namespace BattleDamageInfluenceSvc {

inline constexpr int32_t MaxNodesPerType = 10;

bool IsValidDmgInfluenceType(DamageInfluenceType infType);

// None for an invalid type.
Ptr<DamageInfluenceFactor> GetDmgInfluenceFactor(BattleHero& hero, DamageInfluenceType infType);

// False for an invalid type, a full list or a key that is already there.
bool AddDamageInfluence(BattleHero& hero, DamageInfluenceType infType, const Shared<DamageInfluenceNode>& node);
void RemoveDamageInfluence(BattleHero& hero, DamageInfluenceType infType, uint32_t buffObjId, int32_t effectIdx);
Shared<DamageInfluenceNode> GetDamageInfluence(BattleHero& hero, DamageInfluenceType infType, uint32_t buffObjId,
                                               int32_t effectIdx);

// A reader checks first, and restarts the cooldown only when the node applies.
bool CheckNodeCDTime(const BattleObj& battle, const DamageInfluenceNode& node);
void UpdateNodeCDTime(const BattleObj& battle, DamageInfluenceNode& node);

// Either of its two conditions will do. A node with neither never applies.
bool CheckSpellCondition(BattleObj& battle, BattleHero& caster, BattleHero& target, Ptr<SpellCastParam> castParam,
                         const DamageInfluenceNode& node);

// The shield with the creature's gains, which add up and do not compound.
int64_t CalcShieldGain(BattleHero& hero, int64_t preShield);
int64_t CalcShieldSubHpRate(const BattleHero& hero, int64_t shield, const DamageInfluenceNode& node);

}  // namespace BattleDamageInfluenceSvc

// Nodes whose value, per mille, grows in steps.
namespace DmgDebuffsSvc {

// By the distance of a ranged attacker.
bool CheckDmgDebuffsCond(const BattleHero& caster, const BattleHero& target, const DamageInfluenceNode& node);
int64_t GetDmgDebuffsEffectiveType(const BattleHero& caster, const BattleHero& target, const DamageInfluenceNode& node);

// By the attacker's attack speed.
bool CheckCond(const DamageInfluenceNode& node, const SpellCastParam& castParam, const BattleHero& caster);
int64_t GetDmgBuffsEffectiveType(const BattleHero& caster, const BattleHero& target, const DamageInfluenceNode& node,
                                 const SpellCastParam& castParam);

}  // namespace DmgDebuffsSvc
}  // namespace Brask
