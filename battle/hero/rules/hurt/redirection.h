// Moving part of a hit to other creatures: soul-chain partners, bearers and transfer receivers.
#pragma once

#include "battle/damage/state/damage_records.h"
#include "battle/fwd.h"

namespace Brask::BattleHeroSvc {

// The first chain that holds the target, or none.
Shared<SoulChainData> GetTargetChain(const BattleHero& target, const BattleObj& battle);

// Whether the chain splits what shields and limits leave of a hit, and not the hit as it arrives.
inline bool SplitsAfterShields(Ptr<const SoulChainData> chain) { return chain && chain->dmgType == 1; }

// Leaves the target's share in the record, and deals and emits those of its partners.
void DoSoulChainHurt(Ptr<SoulChainData> chain, BattleHero& target, BattleHero& caster, BattleObj& battle,
                     HurtDataOne& hurt, int32_t hitIdx);

// Both lower the record's damage and give shares that are yet to be dealt.
std::vector<HurtHeroDmgInfo> GetHurtBearList(BattleObj& battle, BattleHero& caster, BattleHero& target,
                                             HurtDataOne& hurt);
std::vector<HurtHeroDmgInfo> GetHurtTransList(BattleObj& battle, BattleHero& caster, BattleHero& target,
                                              HurtDataOne& hurt);

}  // namespace Brask::BattleHeroSvc
